// The parts of the series commands that do not depend on the indicator: the
// options, the bars they name, and the lists of the answer.
#include "wrappers/series.h"

#include <cstring>
#include <memory>
#include <string>

namespace wrappers {

namespace {

int fail(Tcl_Interp* interp, const char* kind) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

// The number of words of a point format, its handle not counted.
int word_count(const char* format) {
    // Counts the letters up to the colon and takes off the handle's: "oid:" has three letters, so
    // it gives 2.
    int letters = 0;
    while (format[letters] && format[letters] != ':') ++letters;
    return letters - 1;
}

int wrong_args(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* format, bool optional_type) {
    // The usage text of a point format ends in "self WORDS ".
    const char* self = std::strstr(format, "self");
    // The pointer skips "self " with its space, five characters, so a format that contains "self"
    // must have at least one character after it.
    std::string usage = "handle ";
    if (optional_type) usage += "?type? ";
    if (self) usage += self + 5;
    usage += kRangeUsage;
    // This comes before the error code is set, because Tcl_WrongNumArgs sets a code of its own
    // that would replace "ARGS".
    Tcl_WrongNumArgs(interp, 1, objv, usage.c_str());
    return fail(interp, "ARGS");
}

}  // namespace

// The words end at the first option name, however many there are. *words then tells the caller
// whether the optional type was given; it stays unset when the handle is missing.
int parse_series_options(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                         bool optional_type, int* words, SeriesOptions* options) {
    const int fewest = word_count(format);
    const int most = fewest + (optional_type ? 1 : 0);
    if (objc < 2) return wrong_args(interp, objv, format, optional_type);
    int start = 2;
    while (start < objc && !is_range_option_name(objv[start])) ++start;
    *words = start - 2;
    if (*words < fewest || *words > most) {
        // Extra words that can only be options are reported as such.
        const bool extra = *words > most;
        // With one word required and no type, "cmd h 14 -form 3" counts three words if -form is no
        // option name. The scan starts at index 3 and can report -form itself instead of the usage
        // text.
        for (int i = 2 + fewest; extra && i < start; ++i) {
            if (looks_like_range_option(objv[i])) return bad_range_option(interp, objv[i]);
        }
        return wrong_args(interp, objv, format, optional_type);
    }
    return parse_range_options(interp, objc, objv, start, options);
}

// No objc comes in, so objv must already hold one word for each letter of the format. format[0]
// belongs to the handle, so letter j is checked against objv[1 + j].
int check_series_words(Tcl_Interp* interp, Tcl_Obj* const objv[], const char* format,
                       const SeriesLimits& limits) {
    int integers = 0, reals = 0;
    Tcl_Obj* real_words[2] = {nullptr, nullptr};
    for (int j = 1; format[j] && format[j] != ':'; ++j) {
        Tcl_Obj* word = objv[1 + j];
        int status = TCL_OK;
        char letter = 0;
        switch (format[j]) {
        case 'c': status = param_type(interp, word, &letter); break;
        // The n-th integer takes the n-th minimum, and a lag too is called "period" here.
        case 'i': status = param_at_least(interp, "period", word, limits.least[integers++]); break;
        case 'd':
            // Kept for the comparison of the two reals below, and stored before the next line
            // advances the index.
            real_words[reals] = word;
            status = param_positive(interp, limits.reals[reals++], word);
            break;
        default: break;
        }
        if (status != TCL_OK) return TCL_ERROR;
    }
    // Bounded limits need a format with two reals, since both words are read here. Each has passed
    // its own check by now.
    if (!limits.bounded) return TCL_OK;
    return param_at_most(interp, limits.reals[0], real_words[0], limits.reals[1], real_words[1]);
}

int resolve_series_bars(Tcl_Interp* interp, const store::TSIC& self, const SeriesOptions& options,
                        SeriesBars* bars) {
    int size = 0;
    self.size(size);
    return resolve_range_bars(interp, size, options, bars);
}

namespace {

// Column k of the answer from `count` bars from bar `from` of columns.
void copy_column(const double* const* columns, runtime::SeriesKind kind, int k, int outputs,
                 std::size_t from, std::size_t count, runtime::SeriesBuilder& to) {
    const double* values = columns[k] + from;
    // An integer's bytes are kept in a double's place.
    void* into = kind == runtime::SeriesKind::kReal ? static_cast<void*>(to.reals())
                                                    : static_cast<void*>(to.integers());
    if (count) std::memcpy(into, values, count * sizeof(double));
    // One column of flags stands after the last output and serves them all: with 4 outputs it is
    // columns[4].
    const double* computed = columns[outputs] + from;
    for (std::size_t bar = 0; bar < count; ++bar) {
        if (computed[bar] == 0.0) to.set_null(bar);
    }
}

Tcl_Obj* column_element(const double* column, runtime::SeriesKind kind, std::size_t bar,
                        Tcl_Obj* nan) {
    if (kind == runtime::SeriesKind::kReal) return new_range_real(column[bar], nan);
    std::int64_t value = 0;
    // Copies the bytes, since reading a double's place through an integer pointer would break the
    // aliasing rule.
    std::memcpy(&value, column + bar, sizeof value);
    return Tcl_NewWideIntObj(value);
}

}  // namespace

int answer_columns(Tcl_Interp* interp, const SeriesOptions& options, const double* const* columns,
                   const runtime::SeriesKind* kinds, int outputs, std::size_t from,
                   std::size_t count) {
    // Every memory this needs is had before the first Tcl value is made.
    std::vector<std::unique_ptr<runtime::SeriesBuilder>> built;
    for (int k = 0; k < outputs; ++k) {
        built.push_back(
            std::make_unique<runtime::SeriesBuilder>(count, kinds[k], options.null, options.nan));
        copy_column(columns, kinds[k], k, outputs, from, count, *built.back());
    }
    // Sized before the first value() call: if this allocation threw after it, the Tcl lists
    // already made would have no owner to release them.
    std::vector<Tcl_Obj*> lists(built.size());
    for (std::size_t k = 0; k < built.size(); ++k) lists[k] = built[k]->value();
    // One output is answered as its own list, several as a list of lists: 4 outputs over 10 bars
    // give 4 lists of 10 elements.
    Tcl_SetObjResult(interp, lists.size() == 1 ? lists[0]
                                               : Tcl_NewListObj(static_cast<Tcl_Size>(lists.size()),
                                                                lists.data()));
    return TCL_OK;
}

int answer_columns_at(Tcl_Interp* interp, const SeriesOptions& options,
                      const double* const* columns, const runtime::SeriesKind* kinds, int outputs,
                      bool list, std::size_t bar) {
    // A single bar that was not computed is an error here, where answer_columns would mark it
    // null.
    if (columns[outputs][bar] == 0.0) return status_error(interp, store::TSIC_CALC_ERROR);
    if (!list) {
        Tcl_SetObjResult(interp, column_element(columns[0], kinds[0], bar, options.nan));
        return TCL_OK;
    }
    Tcl_Obj* answer = Tcl_NewListObj(0, nullptr);
    for (int k = 0; k < outputs; ++k) {
        // No interpreter is needed for a message: the list is new and unshared, so appending to it
        // cannot fail.
        Tcl_ListObjAppendElement(nullptr, answer,
                                 column_element(columns[k], kinds[k], bar, options.nan));
    }
    Tcl_SetObjResult(interp, answer);
    return TCL_OK;
}

}  // namespace wrappers
