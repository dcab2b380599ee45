// The range options and the checks of parameter words, shared by the
// commands of the child namespaces.
#include "wrappers/range_options.h"

#include <cmath>
#include <cstring>
#include <string>

namespace wrappers {

namespace {

// The order must match enum Option, since the index found here drives the switch in
// parse_range_options. The closing null ends both Tcl's lookup and the loop in
// is_range_option_name.
const char* const kOptionNames[] = {"-from", "-to", "-at", "-nullvalue", "-nanvalue", nullptr};
enum Option { kFrom, kTo, kAt, kNullValue, kNanValue };

// Each long name begins with its series letter, which param_type relies on: "volume" is found at
// index 9 and gives 'v'.
const char* const kTypeWords[] = {"o",    "h",   "l",     "c",      "v",    "open",
                                  "high", "low", "close", "volume", nullptr};

// Adds the error code and leaves the interpreter result alone, so the message must be set before
// the call.
int fail(Tcl_Interp* interp, const char* kind) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

bool is_number(Tcl_Obj* word) {
    double value = 0.0;
    return Tcl_GetDoubleFromObj(nullptr, word, &value) == TCL_OK;
}

// The series index of the bar that pos value p names, or -1.
std::int64_t bar_index(std::int64_t size, int p) {
    // With 5 bars, p = 0 gives 4, p = -4 gives 0 and p = -5 gives -1. A positive p is refused
    // separately because its index would lie past the newest bar. The sum is 64-bit, so an extreme
    // p cannot overflow it.
    const std::int64_t index = size - 1 + p;
    return p <= 0 && index >= 0 ? index : -1;
}

int no_such_bar(Tcl_Interp* interp, const char* option, int p, std::int64_t size) {
    if (size == 0) {
        // An empty store needs its own wording, as the range below would read "1 to 0".
        Tcl_SetObjResult(interp,
                         Tcl_ObjPrintf("bad %s \"%d\": the store holds no bars", option, p));
    } else {
        // The count is 64-bit, so the bound is formatted as a string and not through %d; 5 bars
        // give "-4 to 0".
        const std::string oldest = std::to_string(1 - size);
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad %s \"%d\": the store holds bars %s to 0",
                                               option, p, oldest.c_str()));
    }
    return fail(interp, "LISTLENGTH");
}

int bad_param(Tcl_Interp* interp, const char* name, Tcl_Obj* word, const std::string& rule) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad %s \"%s\": must be %s", name, Tcl_GetString(word),
                                           rule.c_str()));
    return fail(interp, "PARAM");
}

}  // namespace

constinit const char kRangeUsage[] = "?-from P? ?-to P? ?-at P? ?-nullvalue TEXT? ?-nanvalue TEXT?";

bool is_range_option_name(Tcl_Obj* word) {
    const char* text = Tcl_GetString(word);
    for (const char* const* name = kOptionNames; *name; ++name) {
        if (std::strcmp(text, *name) == 0) return true;
    }
    return false;
}

// "-form" qualifies, while "-5" is a number and a lone "-" is too short, so both can still be
// reported as ordinary words.
bool looks_like_range_option(Tcl_Obj* word) {
    Tcl_Size length = 0;
    const char* text = Tcl_GetStringFromObj(word, &length);
    return length > 1 && text[0] == '-' && !is_number(word);
}

// The lookup is made for the message it leaves, so the word must not be a valid option name.
int bad_range_option(Tcl_Interp* interp, Tcl_Obj* word) {
    int index = 0;
    Tcl_GetIndexFromObj(interp, word, kOptionNames, "option", TCL_EXACT, &index);
    return fail(interp, "ARGS");
}

int parse_range_options(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int start,
                        RangeOptions* options) {
    for (int i = start; i < objc; i += 2) {
        int index = 0;
        if (Tcl_GetIndexFromObj(interp, objv[i], kOptionNames, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return fail(interp, "ARGS");
        }
        // An odd word count leaves the last name without a value. This comes after the name
        // lookup, so an unknown last word is reported as a bad option instead.
        if (i + 1 == objc) {
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("value for \"%s\" missing", Tcl_GetString(objv[i])));
            return fail(interp, "ARGS");
        }
        Tcl_Obj* value = objv[i + 1];
        int status = TCL_OK;
        switch (index) {
        case kFrom:
            options->has_from = true;
            status = runtime::Bind_GetInt32(interp, value, &options->from);
            break;
        case kTo:
            options->has_to = true;
            status = runtime::Bind_GetInt32(interp, value, &options->to);
            break;
        case kAt:
            options->has_at = true;
            status = runtime::Bind_GetInt32(interp, value, &options->at);
            break;
        // The word is stored as a bare pointer with no reference taken, so the options must not
        // outlive the command's arguments.
        case kNullValue: options->null = value; break;
        default: options->nan = value; break;
        }
        if (status != TCL_OK) return TCL_ERROR;
    }
    // Tested after the loop so that the conflict is found whichever option comes first.
    if (options->has_at && (options->has_from || options->has_to)) {
        Tcl_SetObjResult(interp, Tcl_NewStringObj("-at cannot be combined with -from or -to", -1));
        return fail(interp, "ARGS");
    }
    return TCL_OK;
}

int resolve_range_bars(Tcl_Interp* interp, std::int64_t size, const RangeOptions& options,
                       RangeBars* bars) {
    if (options.has_at) {
        bars->single = true;
        bars->first = bars->last = bar_index(size, options.at);
        return bars->first < 0 ? no_such_bar(interp, "-at", options.at, size) : TCL_OK;
    }
    // Without options 5 bars give 0 to 4, and an empty store gives 0 to -1, an empty range and no
    // error. A -from later than -to also succeeds, leaving last below first for the caller to
    // treat as empty.
    bars->first = options.has_from ? bar_index(size, options.from) : 0;
    bars->last = options.has_to ? bar_index(size, options.to) : size - 1;
    if (options.has_from && bars->first < 0) {
        return no_such_bar(interp, "-from", options.from, size);
    }
    // The has_to test matters because last is legitimately -1 for an empty store when no -to is
    // given.
    if (options.has_to && bars->last < 0) return no_such_bar(interp, "-to", options.to, size);
    return TCL_OK;
}

int param_type(Tcl_Interp* interp, Tcl_Obj* word, char* letter) {
    int index = 0;
    // The null interpreter suppresses Tcl's own message so that bad_param can report the word with
    // the PARAM code. The letter is written on success alone.
    if (Tcl_GetIndexFromObj(nullptr, word, kTypeWords, "type", TCL_EXACT, &index) != TCL_OK) {
        return bad_param(interp, "type", word, "o, h, l, c, v, open, high, low, close or volume");
    }
    *letter = kTypeWords[index][0];
    return TCL_OK;
}

int param_at_least(Tcl_Interp* interp, const char* name, Tcl_Obj* word, int least) {
    Tcl_WideInt value = 0;
    if (Tcl_GetWideIntFromObj(interp, word, &value) != TCL_OK) return TCL_ERROR;
    // The comparison uses the 64-bit value, so a large word is not wrapped into a small one; no
    // upper limit is checked here.
    if (value >= least) return TCL_OK;
    return bad_param(interp, name, word, "at least " + std::to_string(least));
}

int param_positive(Tcl_Interp* interp, const char* name, Tcl_Obj* word) {
    double value = 0.0;
    if (runtime::Bind_GetDouble(interp, word, &value) != TCL_OK) return TCL_ERROR;
    // The finite test is needed because infinity is also above 0.
    if (std::isfinite(value) && value > 0.0) return TCL_OK;
    return bad_param(interp, name, word, "a finite number above 0");
}

int param_at_most(Tcl_Interp* interp, const char* name, Tcl_Obj* word, const char* bound_name,
                  Tcl_Obj* bound) {
    double value = 0.0, most = 0.0;
    if (runtime::Bind_GetDouble(interp, word, &value) != TCL_OK ||
        runtime::Bind_GetDouble(interp, bound, &most) != TCL_OK) {
        return TCL_ERROR;
    }
    // Equal values pass, and a NaN on either side fails the comparison and is rejected. The
    // message quotes the bound as it was typed, as in "at most the max 0.2".
    if (value <= most) return TCL_OK;
    return bad_param(interp, name, word,
                     std::string("at most the ") + bound_name + " " + Tcl_GetString(bound));
}

}  // namespace wrappers
