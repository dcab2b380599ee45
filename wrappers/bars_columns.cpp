// The bars commands that read an object's bars in price units: its scale,
// and one of its columns.
#include "kernels/price_units.h"
#include "wrappers/bars.h"
#include "wrappers/range_options.h"

#include <vector>

int Bars_Scale(Tcl_Interp* interp, const BarsCall& call) {
    TSIC* self = nullptr;
    std::int64_t scale = 0;
    if (ParseSelf(interp, call.words[0], &self) != TCL_OK) return TCL_ERROR;
    if (call.count == 2) {
        if (Bars_GetScale(interp, call.words[1], "scale", scale) != TCL_OK) return TCL_ERROR;
        self->set_scale(scale);
    }
    Tcl_SetObjResult(interp, Tcl_NewWideIntObj(self->scale()));
    return TCL_OK;
}

namespace {

// The bars that -from and -to name.
int ResolveBars(Tcl_Interp* interp, const BarsCall& call, const TSIC& self, RangeBars& bars) {
    RangeOptions options;
    options.has_from = call.options[0] != nullptr;
    options.has_to = call.options[1] != nullptr;
    if ((options.has_from && Bind_GetInt32(interp, call.options[0], &options.from) != TCL_OK) ||
        (options.has_to && Bind_GetInt32(interp, call.options[1], &options.to) != TCL_OK)) {
        return TCL_ERROR;
    }
    int size = 0;
    self.size(size);
    return Range_ResolveBars(interp, size, options, &bars);
}

}  // namespace

int Bars_Column(Tcl_Interp* interp, const BarsCall& call) {
    TSIC* self = nullptr;
    char type = 0;
    RangeBars bars;
    if (ParseSelf(interp, call.words[0], &self) != TCL_OK ||
        Param_Type(interp, call.words[1], &type) != TCL_OK ||
        ResolveBars(interp, call, *self, bars) != TCL_OK) {
        return TCL_ERROR;
    }
    const Series& series = self->series(type);
    const std::int64_t scale = self->scale();
    std::vector<Tcl_Obj*> elements;
    elements.reserve(
        static_cast<std::size_t>(bars.last >= bars.first ? bars.last - bars.first + 1 : 0));
    for (std::int64_t i = bars.first; i <= bars.last; ++i) {
        const std::int32_t ticks = series[static_cast<std::size_t>(i)];
        elements.push_back(type == 'v' ? Tcl_NewIntObj(ticks)
                                       : Tcl_NewDoubleObj(kernels::PriceOfTicks(ticks, scale)));
    }
    Tcl_SetObjResult(interp,
                     Tcl_NewListObj(static_cast<Tcl_Size>(elements.size()), elements.data()));
    return TCL_OK;
}
