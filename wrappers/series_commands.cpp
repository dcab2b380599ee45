// The parts of the series commands that do not depend on the indicator: the
// options, the bars they name, and the lists of the answer.
#include "wrappers/series.h"

#include <cstring>
#include <string>

namespace {

int Fail(Tcl_Interp* interp, const char* kind) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

// The number of words of a point format, its handle not counted.
int WordCount(const char* format) {
    // The count runs over the letters before the colon, and the first letter is the handle's. A
    // format starting "oid:" has three letters and so two words.
    int letters = 0;
    while (format[letters] && format[letters] != ':') ++letters;
    return letters - 1;
}

// Composes the text after the command name: the handle, the type where one may be given, the
// format's own words, then the options. Tcl_WrongNumArgs leaves the message and Fail only replaces
// the error code, so it must come second.
int WrongArgs(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* format, bool optional_type) {
    // The usage text of a point format ends in "self WORDS ".
    const char* self = std::strstr(format, "self");
    std::string usage = "handle ";
    if (optional_type) usage += "?type? ";
    // Skips the four letters of "self" and its space. The space that ends the format's text keeps
    // its last word apart from the range usage.
    if (self) usage += self + 5;
    usage += kRangeUsage;
    Tcl_WrongNumArgs(interp, 1, objv, usage.c_str());
    return Fail(interp, "ARGS");
}

}  // namespace

int Series_ParseOptions(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                        bool optional_type, int* words, SeriesOptions* options) {
    const int fewest = WordCount(format);
    const int most = fewest + (optional_type ? 1 : 0);
    // Without this test a call with no handle would count as one with 0 words, which a format of
    // no words accepts.
    if (objc < 2) return WrongArgs(interp, objv, format, optional_type);
    int start = 2;
    while (start < objc && !Range_IsOptionName(objv[start])) ++start;
    *words = start - 2;
    if (*words < fewest || *words > most) {
        // Extra words that can only be options are reported as such.
        const bool extra = *words > most;
        // The scan starts just past the required words, so where a type is allowed its place is
        // looked at too. With one required word and a type, three words given make it test objv[3]
        // and objv[4].
        for (int i = 2 + fewest; extra && i < start; ++i) {
            if (Range_LooksLikeOption(objv[i])) return Range_BadOption(interp, objv[i]);
        }
        return WrongArgs(interp, objv, format, optional_type);
    }
    return Range_ParseOptions(interp, objc, objv, start, options);
}

// Walks the format's letters and the call's words side by side and stops at the first bad word,
// whose check has the interpreter to report to. The word count must have been settled by
// Series_ParseOptions, since nothing here tests for the end of objv.
int Series_CheckWords(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* format,
                      const SeriesLimits& limits) {
    int integers = 0, reals = 0;
    Tcl_Obj* real_words[2] = {nullptr, nullptr};
    for (int j = 1; format[j] && format[j] != ':'; ++j) {
        // Letter 0 is the handle at objv[1], so letter 1 is the word at objv[2].
        Tcl_Obj* word = objv[1 + j];
        int status = TCL_OK;
        char letter = 0;
        switch (format[j]) {
        case 'c': status = Param_Type(interp, word, &letter); break;
        // Only an integer letter uses up a minimum. A type letter in front leaves the period at
        // least[0], so the plain and typed formats can share one set of limits.
        case 'i': status = Param_AtLeast(interp, "period", word, limits.least[integers++]); break;
        case 'd':
            real_words[reals] = word;
            status = Param_Positive(interp, limits.reals[reals++], word);
            break;
        default: break;
        }
        if (status != TCL_OK) return TCL_ERROR;
    }
    if (!limits.bounded) return TCL_OK;
    // Reads both real words, so limits may be bounded only for a format with two 'd' letters.
    return Param_AtMost(interp, limits.reals[0], real_words[0], limits.reals[1], real_words[1]);
}

int Series_ResolveBars(Tcl_Interp* interp, const TSIC& self, const SeriesOptions& options,
                       SeriesBars* bars) {
    int size = 0;
    self.size(size);
    return Range_ResolveBars(interp, size, options, bars);
}

// A count below 0 becomes 0 before it can turn into a huge unsigned size. The later members are
// sized from bars_, which must therefore be declared before them. Cells lie output by output: with
// 10 bars, bar 4 of output 2 is cell 24.
SeriesColumns::SeriesColumns(int outputs, std::int64_t bars)
    : bars_(static_cast<std::size_t>(bars > 0 ? bars : 0)),
      kinds_(static_cast<std::size_t>(outputs), kDouble),
      computed_(bars_),
      cells_(static_cast<std::size_t>(outputs) * bars_) {}

// The caller lends `elements`, at least bars_ long, and it can be refilled for the next output
// because the new list copies the pointers. One computed flag per bar serves all outputs.
Tcl_Obj* SeriesColumns::column(int output, Tcl_Obj* null, Tcl_Obj* nan,
                               std::vector<Tcl_Obj*>& elements) const {
    const Cell* cells = cells_.data() + static_cast<std::size_t>(output) * bars_;
    const Kind kind = kinds_[output];
    for (std::size_t bar = 0; bar < bars_; ++bar) {
        if (!computed_[bar]) {
            elements[bar] = null;
        } else if (kind == kDouble) {
            elements[bar] = Range_NewReal(cells[bar].real, nan);
        } else if (kind == kWide) {
            elements[bar] = NewValue(cells[bar].integer);
        } else {
            elements[bar] = NewValue(static_cast<int>(cells[bar].integer));
        }
    }
    return Tcl_NewListObj(static_cast<Tcl_Size>(bars_), elements.data());
}

int SeriesColumns::answer(Tcl_Interp* interp, const SeriesOptions& options) const {
    Tcl_Obj* null = options.null;
    // Every memory this needs is had before the first Tcl value is made.
    std::vector<Tcl_Obj*> elements(bars_);
    std::vector<Tcl_Obj*> lists(kinds_.size());
    Tcl_Obj* empty = null ? nullptr : Tcl_NewObj();
    Tcl_Obj* shared = null ? null : empty;
    // This reference keeps the shared value alive while the lists take theirs. It also lets the
    // release below free a new empty value that no bar used.
    Tcl_IncrRefCount(shared);
    for (std::size_t k = 0; k < lists.size(); ++k) {
        lists[k] = column(static_cast<int>(k), shared, options.nan, elements);
    }
    // One output is answered as its bare list, several as a list of lists in output order.
    Tcl_SetObjResult(interp, lists.size() == 1 ? lists[0]
                                               : Tcl_NewListObj(static_cast<Tcl_Size>(lists.size()),
                                                                lists.data()));
    Tcl_DecrRefCount(shared);
    return TCL_OK;
}
