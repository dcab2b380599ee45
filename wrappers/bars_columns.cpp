// The bars commands that read an object's bars in price units: its scale,
// and one of its columns.
#include "kernels/price_units.h"
#include "runtime/series_value.h"
#include "wrappers/bars.h"
#include "wrappers/range_options.h"

#include <algorithm>

namespace wrappers {

// Both commands find the object and answer from its present state. bars_scale sets the scale first
// when a second word gives one; bars_column copies one series between -from and -to and turns
// ticks into prices with the scale in force at the call, so a scale set earlier governs the
// columns read later.
int bars_scale(Tcl_Interp* interp, const BarsCall& call) {
    store::TSIC* self = nullptr;
    std::int64_t scale = 0;
    if (parse_self(interp, call.words[0], &self) != TCL_OK) return TCL_ERROR;
    if (call.count == 2) {
        if (bars_get_scale(interp, call.words[1], "scale", scale) != TCL_OK) return TCL_ERROR;
        self->set_scale(scale);
    }
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj(self->scale()));
    return TCL_OK;
}

namespace {

// The bars that -from and -to name.
int resolve_bars(Tcl_Interp* interp, const BarsCall& call, const store::TSIC& self,
                 RangeBars& bars) {
    RangeOptions options;
    // The flags tell resolve_range_bars which ends were given, since no value of an int could mark
    // a missing one.
    options.has_from = call.options[0] != nullptr;
    options.has_to = call.options[1] != nullptr;
    if ((options.has_from &&
         runtime::Bind_GetInt32(interp, call.options[0], &options.from) != TCL_OK) ||
        (options.has_to &&
         runtime::Bind_GetInt32(interp, call.options[1], &options.to) != TCL_OK)) {
        return TCL_ERROR;
    }
    int size = 0;
    self.size(size);
    return resolve_range_bars(interp, size, options, &bars);
}

}  // namespace

int bars_column(Tcl_Interp* interp, const BarsCall& call) {
    store::TSIC* self = nullptr;
    char type = 0;
    RangeBars bars;
    if (parse_self(interp, call.words[0], &self) != TCL_OK ||
        param_type(interp, call.words[1], &type) != TCL_OK ||
        resolve_bars(interp, call, *self, bars) != TCL_OK) {
        return TCL_ERROR;
    }
    const indicators::Series& series = self->series(type);
    const std::int64_t scale = self->scale();
    // Both ends count: bars 3 to 7 make 5. A last bar before the first makes an empty column, not
    // an error.
    const auto n =
        static_cast<std::size_t>(bars.last >= bars.first ? bars.last - bars.first + 1 : 0);
    const std::int32_t* ticks = n ? series.data() + bars.first : nullptr;
    // Volumes stay the whole numbers they are stored as; every other column becomes doubles in
    // price units.
    if (type == 'v') {
        runtime::SeriesBuilder column(n, runtime::SeriesKind::kInteger, nullptr, nullptr);
        std::copy_n(ticks, n, column.integers());
        Tcl_SetObjResult(interp, column.value());
    } else {
        runtime::SeriesBuilder column(n, runtime::SeriesKind::kReal, nullptr, nullptr);
        double* prices = column.reals();
        for (std::size_t i = 0; i < n; ++i) prices[i] = kernels::price_of_ticks(ticks[i], scale);
        Tcl_SetObjResult(interp, column.value());
    }
    return TCL_OK;
}

}  // namespace wrappers
