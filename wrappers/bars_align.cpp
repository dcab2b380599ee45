// The bars command that puts values at their times onto other times.
#include "bars/align.h"
#include "runtime/series_value.h"
#include "wrappers/bars.h"

#include <vector>

namespace wrappers {

namespace {

// Puts values onto other times in three steps. The mode and both lists of times are read first,
// then the values, as a series value or a plain list, with one value required per time.
// bars::align then fills index with the place of a value for each time of onto, negative for none,
// and the answer is gathered from those places, as a series where possible and otherwise as a new
// list.
int get_mode(Tcl_Interp* interp, Tcl_Obj* word, bars::AlignMode& mode) {
    static const char* const kModes[] = {"asof", "closed", nullptr};
    int index = 0;
    // Without a word index stays 0, which means asof. The null interpreter keeps Tcl from leaving
    // a message of its own.
    if (word && Tcl_GetIndexFromObj(nullptr, word, kModes, "mode", TCL_EXACT, &index) != TCL_OK) {
        return bars_fail(
            interp, Tcl_ObjPrintf("bad -mode \"%s\": must be asof or closed", Tcl_GetString(word)),
            "PARAM");
    }
    mode = index == 0 ? bars::AlignMode::kAsOf : bars::AlignMode::kClosed;
    return TCL_OK;
}

}  // namespace

int bars_align(Tcl_Interp* interp, const BarsCall& call) {
    bars::AlignMode mode = bars::AlignMode::kAsOf;
    Tcl_Size count = 0;
    Tcl_Obj** values = nullptr;
    std::vector<std::int64_t> times, onto;
    if (get_mode(interp, call.options[0], mode) != TCL_OK ||
        bars_read_times(interp, call.words[1], "times", TimeOrder::kAligned, times) != TCL_OK ||
        bars_read_times(interp, call.words[2], "onto", TimeOrder::kAligned, onto) != TCL_OK) {
        return TCL_ERROR;
    }
    runtime::SeriesReader series;
    const bool is_series = runtime::SeriesReader::of(call.words[0], &series);
    if (is_series) {
        count = static_cast<Tcl_Size>(series.size());
    } else if (Tcl_ListObjGetElements(interp, call.words[0], &count, &values) != TCL_OK) {
        // Tcl's own message stays as the result; this adds just the error code.
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    if (static_cast<std::size_t>(count) != times.size()) {
        return bars_fail(interp,
                         Tcl_ObjPrintf("values holds %d values where times holds %d times",
                                       static_cast<int>(count), static_cast<int>(times.size())),
                         "LISTLENGTH");
    }
    std::vector<std::int64_t> index;
    bars::align(times, onto, mode, index);
    // A series value's numbers are gathered as they are, when its nulls show
    // the text of the null value asked for.
    if (is_series) {
        if (Tcl_Obj* gathered =
                runtime::gather_series(series, index.data(), index.size(), call.options[1])) {
            Tcl_SetObjResult(interp, gathered);
            return TCL_OK;
        }
        // No series could be gathered, so the elements are needed after all and the code below
        // treats both kinds of values alike.
        Tcl_ListObjGetElements(nullptr, call.words[0], &count, &values);
    }
    Tcl_Obj* null = call.options[1] ? call.options[1] : Tcl_NewObj();
    std::vector<Tcl_Obj*> elements(index.size());
    for (std::size_t k = 0; k < index.size(); ++k) {
        // With values a b c and index -1 0 2 the answer is the null value, a, c.
        elements[k] = index[k] < 0 ? null : values[index[k]];
    }
    // The list holds each element it is given, the null value too.
    Tcl_IncrRefCount(null);
    Tcl_SetObjResult(interp,
                     Tcl_NewListObj(static_cast<Tcl_Size>(elements.size()), elements.data()));
    // Frees a new null value that no gap used, and leaves one the caller passed in place.
    Tcl_DecrRefCount(null);
    return TCL_OK;
}

}  // namespace wrappers
