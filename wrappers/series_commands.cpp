// The parts of the series commands that do not depend on the indicator: the
// options, the bars they name, and the lists of the answer.
#include "wrappers/series.h"

#include <cstring>
#include <string>

namespace {

const char* const kOptionNames[] = {"-from", "-to", "-at", "-nullvalue", nullptr};
enum Option { kFrom, kTo, kAt, kNullValue };

bool IsOptionName(Tcl_Obj* word) {
    const char* text = Tcl_GetString(word);
    for (const char* const* name = kOptionNames; *name; ++name) {
        if (std::strcmp(text, *name) == 0) return true;
    }
    return false;
}

// A word that can only have been meant as an option: a dash and more, and no
// integer (a type letter is a single character).
bool LooksLikeOption(Tcl_Obj* word) {
    Tcl_Size length = 0;
    const char* text = Tcl_GetStringFromObj(word, &length);
    return length > 1 && text[0] == '-' && !IsInteger(word);
}

int Fail(Tcl_Interp* interp, const char* kind) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

// The number of words of a point format, its handle not counted.
int WordCount(const char* format) {
    int letters = 0;
    while (format[letters] && format[letters] != ':') ++letters;
    return letters - 1;
}

int WrongArgs(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* format, bool optional_type) {
    // The usage text of a point format ends in "self WORDS ".
    const char* self = std::strstr(format, "self");
    std::string usage = "handle ";
    if (optional_type) usage += "?type? ";
    if (self) usage += self + 5;
    usage += "?-from P? ?-to P? ?-at P? ?-nullvalue TEXT?";
    Tcl_WrongNumArgs(interp, 1, objv, usage.c_str());
    return Fail(interp, "ARGS");
}

int BadOption(Tcl_Interp* interp, Tcl_Obj* word) {
    int index = 0;
    Tcl_GetIndexFromObj(interp, word, kOptionNames, "option", TCL_EXACT, &index);
    return Fail(interp, "ARGS");
}

int ParseOption(Tcl_Interp* interp, Tcl_Obj* name, Tcl_Obj* value, SeriesOptions* options) {
    int index = 0;
    if (Tcl_GetIndexFromObj(interp, name, kOptionNames, "option", TCL_EXACT, &index) != TCL_OK) {
        return Fail(interp, "ARGS");
    }
    if (!value) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("value for \"%s\" missing", Tcl_GetString(name)));
        return Fail(interp, "ARGS");
    }
    switch (index) {
    case kFrom: options->has_from = true; return Bind_GetInt32(interp, value, &options->from);
    case kTo: options->has_to = true; return Bind_GetInt32(interp, value, &options->to);
    case kAt: options->has_at = true; return Bind_GetInt32(interp, value, &options->at);
    default: options->null = value; return TCL_OK;
    }
}

// The series index of the bar that pos value p names, or -1.
std::int64_t BarIndex(std::int64_t size, int p) {
    const std::int64_t index = size - 1 + p;
    return p <= 0 && index >= 0 ? index : -1;
}

}  // namespace

int Series_ParseOptions(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                        bool optional_type, int* words, SeriesOptions* options) {
    const int fewest = WordCount(format);
    const int most = fewest + (optional_type ? 1 : 0);
    if (objc < 2) return WrongArgs(interp, objv, format, optional_type);
    int start = 2;
    while (start < objc && !IsOptionName(objv[start])) ++start;
    *words = start - 2;
    if (*words < fewest || *words > most) {
        // Extra words that can only be options are reported as such.
        const bool extra = *words > most;
        for (int i = 2 + fewest; extra && i < start; ++i) {
            if (LooksLikeOption(objv[i])) return BadOption(interp, objv[i]);
        }
        return WrongArgs(interp, objv, format, optional_type);
    }
    for (int i = start; i < objc; i += 2) {
        if (ParseOption(interp, objv[i], i + 1 < objc ? objv[i + 1] : nullptr, options) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return Series_CheckRange(interp, *options);
}

int Series_CheckRange(Tcl_Interp* interp, const SeriesOptions& options) {
    if (options.has_at && (options.has_from || options.has_to)) {
        Tcl_SetResult(interp, const_cast<char*>("-at cannot be combined with -from or -to"),
                      TCL_STATIC);
        return Fail(interp, "ARGS");
    }
    return TCL_OK;
}

int Series_ResolveBars(Tcl_Interp* interp, const TSIC& self, const SeriesOptions& options,
                       SeriesBars* bars) {
    int size = 0;
    self.size(size);
    return Series_ResolveRange(interp, size, options, bars);
}

int Series_ResolveRange(Tcl_Interp* interp, std::int64_t size, const SeriesOptions& options,
                        SeriesBars* bars) {
    if (options.has_at) {
        bars->single = true;
        bars->first = bars->last = BarIndex(size, options.at);
        return bars->first < 0 ? StatusError(interp, TSIC_LISTLENGTH_ERROR) : TCL_OK;
    }
    bars->first = options.has_from ? BarIndex(size, options.from) : 0;
    bars->last = options.has_to ? BarIndex(size, options.to) : size - 1;
    if ((options.has_from && bars->first < 0) || (options.has_to && bars->last < 0)) {
        return StatusError(interp, TSIC_LISTLENGTH_ERROR);
    }
    return TCL_OK;
}

SeriesColumns::SeriesColumns(int outputs, std::int64_t bars)
    : bars_(static_cast<std::size_t>(bars > 0 ? bars : 0)),
      kinds_(static_cast<std::size_t>(outputs), kDouble),
      computed_(bars_),
      cells_(static_cast<std::size_t>(outputs) * bars_) {}

Tcl_Obj* SeriesColumns::column(int output, Tcl_Obj* null, std::vector<Tcl_Obj*>& elements) const {
    const Cell* cells = cells_.data() + static_cast<std::size_t>(output) * bars_;
    const Kind kind = kinds_[output];
    for (std::size_t bar = 0; bar < bars_; ++bar) {
        if (!computed_[bar]) {
            elements[bar] = null;
        } else if (kind == kDouble) {
            elements[bar] = NewValue(cells[bar].real);
        } else if (kind == kWide) {
            elements[bar] = NewValue(cells[bar].integer);
        } else {
            elements[bar] = NewValue(static_cast<int>(cells[bar].integer));
        }
    }
    return Tcl_NewListObj(static_cast<Tcl_Size>(bars_), elements.data());
}

int SeriesColumns::answer(Tcl_Interp* interp, Tcl_Obj* null) const {
    // Every memory this needs is had before the first Tcl value is made.
    std::vector<Tcl_Obj*> elements(bars_);
    std::vector<Tcl_Obj*> lists(kinds_.size());
    Tcl_Obj* empty = null ? nullptr : Tcl_NewObj();
    Tcl_Obj* shared = null ? null : empty;
    Tcl_IncrRefCount(shared);
    for (std::size_t k = 0; k < lists.size(); ++k) {
        lists[k] = column(static_cast<int>(k), shared, elements);
    }
    Tcl_SetObjResult(interp, lists.size() == 1 ? lists[0]
                                               : Tcl_NewListObj(static_cast<Tcl_Size>(lists.size()),
                                                                lists.data()));
    Tcl_DecrRefCount(shared);
    return TCL_OK;
}
