// The words of a ta call: its sources, its parameters and its options, as
// the function's row says; the usage text is made from the same row.
#include "wrappers/ta.h"

#include "runtime/series_value.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <string>

namespace wrappers {

namespace {

// Turns the words of one call into a TaCall, guided by the function's row. Ta_Parse splits the
// words at the first exact option name, checks how many stand before it, then reads options,
// parameters and sources in that order. Options come before sources because the null and NaN texts
// decide how list elements are read. A source becomes either a vector of values with a count of
// leading blanks, or a pointer to a live store with its serial. Failures leave a message and an
// error code in the interpreter and return TCL_ERROR.
enum OptionId { kPrice, kCandle, kRange, kDict };

// An option: its name, the word its usage text shows for its value (none for
// a flag) and what it sets.
struct OptionRow {
    // Must stay the first field: Tcl_GetIndexFromObjStruct reads a string pointer at the start of
    // each row, steps by sizeof(OptionRow) and stops at a null name.
    const char* name;
    const char* value;
    // Options with the kRange id share one parser, which tells them apart by their own words.
    OptionId id;
};

// The options of each kind of function, in the order of the usage texts; the
// last row ends the table.
constexpr OptionRow kRealOptions[] = {
    {"-price", "LETTER", kPrice}, {"-from", "P", kRange},         {"-to", "P", kRange},
    {"-at", "P", kRange},         {"-nullvalue", "TEXT", kRange}, {"-nanvalue", "TEXT", kRange},
    {"-dict", nullptr, kDict},    {nullptr, nullptr, kDict},
};
constexpr OptionRow kPriceOptions[] = {
    {"-from", "P", kRange},         {"-to", "P", kRange},          {"-at", "P", kRange},
    {"-nullvalue", "TEXT", kRange}, {"-nanvalue", "TEXT", kRange}, {"-dict", nullptr, kDict},
    {nullptr, nullptr, kDict},
};
constexpr OptionRow kPatternOptions[] = {
    {"-candle", "SETTINGS", kCandle},
    {"-from", "P", kRange},
    {"-to", "P", kRange},
    {"-at", "P", kRange},
    {"-nullvalue", "TEXT", kRange},
    {"-dict", nullptr, kDict},
    {nullptr, nullptr, kDict},
};

const OptionRow* options_of(const ta::Function& row) {
    if (is_ta_pattern(row)) return kPatternOptions;
    return row.inputs & (ta::kReal | ta::kReal2) ? kRealOptions : kPriceOptions;
}

constexpr unsigned kPrices = ta::kOpen | ta::kHigh | ta::kLow | ta::kClose | ta::kVolume;

int source_count(const ta::Function& row) { return row.inputs & ta::kReal2 ? 2 : 1; }

int fail(Tcl_Interp* interp, const char* kind) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

// An option's name typed as a word; a value made by a command (a list, a
// number) has no text yet and is never one, so that asking costs nothing.
// Whether a word is the option of the row's choice, -NAME.
bool is_choice(Tcl_Obj* word, const ta::Function& row) {
    return row.choice.name && word->bytes && word->bytes[0] == '-' &&
           std::strcmp(word->bytes + 1, row.choice.name) == 0;
}

bool is_option(Tcl_Obj* word, const OptionRow* options, const ta::Function& row) {
    if (!word->bytes) return false;
    for (const OptionRow* o = options; o->name; ++o) {
        if (std::strcmp(word->bytes, o->name) == 0) return true;
    }
    return is_choice(word, row);
}

// The shortest text of a bound that reads back as it, integers as integers.
std::string bound(const ta::Param& p, double value) {
    char text[32];
    auto end = p.type == ta::ParamType::kReal
                   ? std::to_chars(text, text + sizeof text, value).ptr
                   : std::to_chars(text, text + sizeof text, static_cast<long long>(value)).ptr;
    return std::string(text, end);
}

// The sources of a call: a store for a function of its prices, or a list of
// each series named by info.
std::string sources(const ta::Function& row) {
    if (!(row.inputs & kPrices)) return source_count(row) == 2 ? "source source2" : "source";
    std::string words = "store|";
    unsigned bits[kTaMaxSources];
    const int n = ta_inputs(row, bits);
    for (int k = 0; k < n; ++k) {
        words += k ? " " : "";
        words += ta_input_name(bits[k]);
    }
    return words;
}

std::string usage(const ta::Function& row) {
    std::string usage = sources(row);
    for (int k = 0; k < row.param_count(); ++k) {
        usage += " ?";
        usage += row.params[k].name;
        usage += '?';
    }
    if (row.choice.name) {
        usage += " ?-";
        usage += row.choice.name;
        usage += " NAME?";
    }
    for (const OptionRow* o = options_of(row); o->name; ++o) {
        usage += " ?";
        usage += o->name;
        if (o->value) {
            usage += ' ';
            usage += o->value;
        }
        usage += '?';
    }
    return usage;
}

int wrong_args(Tcl_Interp* interp, const ta::Function& row, Tcl_Obj* const objv[]) {
    Tcl_WrongNumArgs(interp, 1, objv, usage(row).c_str());
    return fail(interp, "ARGS");
}

int bad_option(Tcl_Interp* interp, const OptionRow* options, Tcl_Obj* word) {
    int index = 0;
    Tcl_GetIndexFromObjStruct(interp, word, options, sizeof(OptionRow), "option", TCL_EXACT,
                              &index);
    return fail(interp, "ARGS");
}

// One option and its value, if it takes one; the range options are parsed
// as every command that answers a range parses them.
int parse_option(Tcl_Interp* interp, const OptionRow* options, int i, int objc,
                 Tcl_Obj* const objv[], TaOptions* out, int* used) {
    int index = 0;
    if (Tcl_GetIndexFromObjStruct(interp, objv[i], options, sizeof(OptionRow), "option", TCL_EXACT,
                                  &index) != TCL_OK) {
        return fail(interp, "ARGS");
    }
    const OptionRow& option = options[index];
    *used = option.value ? 2 : 1;
    switch (option.id) {
    case kDict: out->dict = true; return TCL_OK;
    case kRange: return parse_range_options(interp, std::min(i + 2, objc), objv, i, &out->range);
    default: break;
    }
    if (i + 1 == objc) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("value for \"%s\" missing", option.name));
        return fail(interp, "ARGS");
    }
    if (option.id == kCandle) {
        out->candle = objv[i + 1];
        return TCL_OK;
    }
    return param_type(interp, objv[i + 1], &out->price);
}

// The value of the row's choice: the index of its name, else
// {TICKMETRICS PARAM} listing the names.
int parse_choice(Tcl_Interp* interp, const ta::Choice& choice, Tcl_Obj* word, double* out) {
    int index = 0;
    if (Tcl_GetIndexFromObj(nullptr, word, choice.values, choice.name, TCL_EXACT, &index) ==
        TCL_OK) {
        *out = index;
        return TCL_OK;
    }
    std::string names;
    for (const char* const* v = choice.values; *v; ++v) {
        if (v != choice.values) names += v[1] ? ", " : " or ";
        names += *v;
    }
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad %s \"%s\": must be %s", choice.name,
                                           Tcl_GetString(word), names.c_str()));
    return fail(interp, "PARAM");
}

int parse_options(Tcl_Interp* interp, const ta::Function& row, int first, int objc,
                  Tcl_Obj* const objv[], TaCall* call) {
    const OptionRow* options = options_of(row);
    for (int i = first; i < objc;) {
        int used = 2;
        if (is_choice(objv[i], row)) {
            if (i + 1 == objc) {
                Tcl_SetObjResult(interp,
                                 Tcl_ObjPrintf("value for \"-%s\" missing", row.choice.name));
                return fail(interp, "ARGS");
            }
            if (parse_choice(interp, row.choice, objv[i + 1], &call->params[row.param_count()]) !=
                TCL_OK) {
                return TCL_ERROR;
            }
        } else if (parse_option(interp, options, i, objc, objv, &call->options, &used) != TCL_OK) {
            return TCL_ERROR;
        }
        i += used;
    }
    return TCL_OK;
}

// --- parameters ---------------------------------------------------------

int bad_param(Tcl_Interp* interp, const ta::Param& p, Tcl_Obj* word) {
    const char* text = Tcl_GetString(word);
    if (p.type == ta::ParamType::kMaType) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("bad %s \"%s\": must be sma, ema, wma, dema, "
                                               "tema, trima, kama, mama, t3 or 0 to 8",
                                               p.name, text));
    } else {
        const char* kind = p.type == ta::ParamType::kInteger ? "an integer" : "a number";
        Tcl_SetObjResult(
            interp, Tcl_ObjPrintf("bad %s \"%s\": must be %s from %s to %s", p.name, text, kind,
                                  bound(p, p.min).c_str(), bound(p, p.max).c_str()));
    }
    return fail(interp, "PARAM");
}

int parse_param(Tcl_Interp* interp, const ta::Param& p, Tcl_Obj* word, double* out) {
    if (!word) {
        *out = p.fallback;
        return TCL_OK;
    }
    Tcl_WideInt whole = 0;
    double value = 0.0;
    if (p.type == ta::ParamType::kReal) {
        if (Tcl_GetDoubleFromObj(nullptr, word, &value) != TCL_OK)
            return bad_param(interp, p, word);
    } else if (Tcl_GetWideIntFromObj(nullptr, word, &whole) == TCL_OK) {
        // Beyond the range, a wide integer is refused whatever its rounding.
        value = whole < -(Tcl_WideInt{1} << 53) || whole > (Tcl_WideInt{1} << 53)
                    ? std::copysign(HUGE_VAL, static_cast<double>(whole))
                    : static_cast<double>(whole);
    } else {
        int index = 0;
        if (p.type != ta::ParamType::kMaType ||
            Tcl_GetIndexFromObj(nullptr, word, kTaMaTypeNames, "matype", TCL_EXACT, &index) !=
                TCL_OK) {
            return bad_param(interp, p, word);
        }
        value = index;
    }
    if (!(value >= p.min && value <= p.max)) return bad_param(interp, p, word);
    *out = value;
    return TCL_OK;
}

// --- sources -------------------------------------------------------------

bool same_text(Tcl_Obj* element, Tcl_Obj* text) {
    if (!text) return false;
    Tcl_Size a = 0, b = 0;
    const char* x = Tcl_GetStringFromObj(element, &a);
    const char* y = Tcl_GetStringFromObj(text, &b);
    return a == b && std::memcmp(x, y, static_cast<std::size_t>(a)) == 0;
}

// NaN as this package writes it ("NaN", "-NaN").
bool is_nan(Tcl_Obj* element) {
    const char* text = Tcl_GetString(element);
    if (*text == '-' || *text == '+') ++text;
    return (text[0] == 'n' || text[0] == 'N') && (text[1] == 'a' || text[1] == 'A') &&
           (text[2] == 'n' || text[2] == 'N') && (text[3] == '\0' || text[3] == '(');
}

// Appends a number read, noting whether the source still holds only whole
// numbers of 32 bits.
void keep(double value, TaSource* source) {
    source->whole =
        source->whole && value >= -0x1p31 && value < 0x1p31 && value == std::trunc(value);
    source->values.push_back(value);
}

// Reads one element of a list; false when it is no number.
bool read_element(Tcl_Obj* element, const TaOptions& options, TaSource* source) {
    double value = 0.0;
    const bool leading = source->warm == static_cast<std::int64_t>(source->values.size());
    if (leading) {
        Tcl_Size length = 0;
        Tcl_GetStringFromObj(element, &length);
        if (length == 0 || same_text(element, options.range.null)) {
            source->values.push_back(0.0);
            ++source->warm;
            return true;
        }
    }
    // The -nanvalue text is NaN even where it reads as a number.
    if (same_text(element, options.range.nan)) {
        value = std::nan("");
    } else if (Tcl_GetDoubleFromObj(nullptr, element, &value) != TCL_OK) {
        if (!is_nan(element)) return false;
        value = std::nan("");
    }
    keep(value, source);
    return true;
}

// Reads element i of a series value as read_element reads it, from the
// value's numbers: only an element that shows a text is made.
bool read_series_element(const runtime::SeriesReader& series, std::size_t i,
                         const TaOptions& options, TaSource* source) {
    double real = 0.0;
    std::int64_t integer = 0;
    const runtime::SeriesShown shown = series.shown(i, &real, &integer);
    if (shown == runtime::SeriesShown::kText) {
        Tcl_Obj* element = series.element(i);
        Tcl_IncrRefCount(element);
        const bool read = read_element(element, options, source);
        Tcl_DecrRefCount(element);
        return read;
    }
    const double value =
        shown == runtime::SeriesShown::kInteger ? static_cast<double>(integer) : real;
    keep(std::isnan(value) ? std::nan("") : value, source);
    return true;
}

// Reads the elements of a list, or of a series value from its numbers, up
// to the first that is no number; answers how many were read.
Tcl_Size read_elements(const runtime::SeriesReader* series, Tcl_Size count,
                       Tcl_Obj* const elements[], const TaOptions& options, TaSource* source) {
    source->values.reserve(static_cast<std::size_t>(count));
    Tcl_Size i = 0;
    if (series) {
        while (i < count &&
               read_series_element(*series, static_cast<std::size_t>(i), options, source)) {
            ++i;
        }
    } else {
        while (i < count && read_element(elements[i], options, source)) ++i;
    }
    return i;
}

int no_source(Tcl_Interp* interp, Tcl_Obj* word) {
    Tcl_SetObjResult(interp, Tcl_ObjPrintf("expected a handle, an object command or a list of "
                                           "numbers but got \"%s\"",
                                           Tcl_GetString(word)));
    return fail(interp, "TYPE");
}

int parse_source(Tcl_Interp* interp, Tcl_Obj* word, const TaOptions& options, TaSource* source) {
    Tcl_Size count = 0;
    Tcl_Obj** elements = nullptr;
    runtime::SeriesReader series;
    const bool is_series = runtime::SeriesReader::of(word, &series);
    if (is_series) count = static_cast<Tcl_Size>(series.size());
    if (is_series || Tcl_ListObjGetElements(nullptr, word, &count, &elements) == TCL_OK) {
        const Tcl_Size i =
            read_elements(is_series ? &series : nullptr, count, elements, options, source);
        if (i == count) {
            source->size = count;
            return TCL_OK;
        }
        if (count > 1) {
            Tcl_Obj* bad = nullptr;
            Tcl_ListObjIndex(nullptr, word, i, &bad);
            Tcl_IncrRefCount(bad);
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("expected a number but got \"%s\" at index "
                                           "%" TCL_LL_MODIFIER "d of the list",
                                           Tcl_GetString(bad), static_cast<Tcl_WideInt>(i)));
            Tcl_DecrRefCount(bad);
            return fail(interp, "TYPE");
        }
        source->values.clear();
        source->warm = 0;
    }
    void* address = nullptr;
    if (runtime::Bind_ParseHandle(interp, Tcl_GetString(word), &address, &kTSICType, 0) != TCL_OK ||
        !address) {
        return no_source(interp, word);
    }
    source->store = static_cast<store::TSIC*>(address);
    source->serial = runtime::Bind_LiveSerial(address, &kTSICType);
    return TCL_OK;
}

// The lists of a function of a store's prices: the words after the first
// list, each a list too, all of one length.
int parse_lists(Tcl_Interp* interp, const ta::Function& row, Tcl_Obj* const objv[], TaCall* call) {
    unsigned bits[kTaMaxSources];
    ta_inputs(row, bits);
    for (int s = 1; s < call->source_count; ++s) {
        TaSource& source = call->sources[s];
        if (parse_source(interp, objv[1 + s], call->options, &source) != TCL_OK) return TCL_ERROR;
        if (source.store) {
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("a store and lists do not mix: expected a list "
                                           "of %s but got the store \"%s\"",
                                           ta_input_name(bits[s]), Tcl_GetString(objv[1 + s])));
            return fail(interp, "ARGS");
        }
    }
    for (int s = 1; s < call->source_count; ++s) {
        if (call->sources[s].size == call->sources[0].size) continue;
        Tcl_Obj* message = Tcl_NewStringObj("the lists must be of one length, but", -1);
        for (int k = 0; k < call->source_count; ++k) {
            Tcl_AppendPrintfToObj(message, "%s %s has %" TCL_LL_MODIFIER "d",
                                  k == 0                        ? ""
                                  : k + 1 == call->source_count ? " and"
                                                                : ",",
                                  ta_input_name(bits[k]),
                                  static_cast<Tcl_WideInt>(call->sources[k].size));
        }
        Tcl_SetObjResult(interp, message);
        return fail(interp, "LISTLENGTH");
    }
    return TCL_OK;
}

// A word after a store where a parameter goes, given as a list of numbers or
// a store: a store and lists mixed.
bool is_source_word(Tcl_Obj* word) {
    Tcl_Size count = 0;
    if (Tcl_ListObjLength(nullptr, word, &count) == TCL_OK && count > 1) return true;
    void* address = nullptr;
    return count == 1 &&
           runtime::Bind_ParseHandle(nullptr, Tcl_GetString(word), &address, &kTSICType, 0) ==
               TCL_OK &&
           address;
}

}  // namespace

constinit const char* const kTaMaTypeNames[] = {"sma",   "ema",  "wma",  "dema", "tema",
                                                "trima", "kama", "mama", "t3",   nullptr};

bool is_ta_pattern(const ta::Function& row) {
    return std::strcmp(row.group, "Pattern Recognition") == 0;
}

int parse_ta_call(Tcl_Interp* interp, const ta::Function& row, int objc, Tcl_Obj* const objv[],
                  TaCall* call) {
    call->function = &row;
    call->source_count = source_count(row);
    const OptionRow* options = options_of(row);
    int start = 1;
    while (start < objc && !is_option(objv[start], options, row)) ++start;
    const int words = start - 1;
    if (row.choice.name) call->params[row.param_count()] = 0;
    if (parse_options(interp, row, start, objc, objv, call) != TCL_OK) return TCL_ERROR;
    // A function of a store's prices reads one store or one list per series.
    const bool prices = (row.inputs & kPrices) != 0;
    if (prices && words >= 1) {
        if (parse_source(interp, objv[1], call->options, &call->sources[0]) != TCL_OK) {
            return TCL_ERROR;
        }
        unsigned bits[kTaMaxSources];
        call->lists = !call->sources[0].store;
        call->source_count = call->lists ? ta_inputs(row, bits) : 1;
    }
    const int fewest = call->source_count;
    const int most = fewest + row.param_count();
    if (prices && !call->lists && words >= 2 && is_source_word(objv[2])) {
        Tcl_SetObjResult(interp, Tcl_ObjPrintf("a store and lists do not mix: expected a "
                                               "parameter after the store but got \"%s\"",
                                               Tcl_GetString(objv[2])));
        return fail(interp, "ARGS");
    }
    if (words < fewest || words > most) {
        // Extra words that can only be options are reported as such.
        for (int i = 1 + most; words > most && i < start; ++i) {
            if (looks_like_range_option(objv[i])) return bad_option(interp, options, objv[i]);
        }
        return wrong_args(interp, row, objv);
    }
    for (int k = 0; k < row.param_count(); ++k) {
        Tcl_Obj* word = fewest + k < words ? objv[1 + fewest + k] : nullptr;
        if (parse_param(interp, row.params[k], word, &call->params[k]) != TCL_OK) return TCL_ERROR;
    }
    if (call->lists) {
        if (parse_lists(interp, row, objv, call) != TCL_OK) return TCL_ERROR;
    } else {
        for (int s = prices ? 1 : 0; s < call->source_count; ++s) {
            if (parse_source(interp, objv[1 + s], call->options, &call->sources[s]) != TCL_OK) {
                return TCL_ERROR;
            }
        }
    }
    // Naming the second source may have run a command: the stores are taken
    // as they are now, and only while they live.
    for (int s = 0; s < call->source_count; ++s) {
        TaSource& source = call->sources[s];
        if (!source.store) continue;
        if (runtime::Bind_LiveSerial(source.store, &kTSICType) != source.serial) {
            return no_source(interp, objv[1 + s]);
        }
        int size = 0;
        source.store->size(size);
        source.size = size;
    }
    return TCL_OK;
}

}  // namespace wrappers
