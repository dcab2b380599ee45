// The bars namespace as data, and the dispatcher that checks a call's words
// against its row.
#include "wrappers/bars.h"

#include <array>
#include <iterator>
#include <utility>

namespace {

int Fail(Tcl_Interp* interp) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
    return TCL_ERROR;
}

int Dispatch(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const auto* row = static_cast<const BarsRow*>(data);
    const int given = objc - 1;
    const bool fits = row->options[0] ? given >= row->words
                                      : given >= row->words && given <= row->words + row->optional;
    if (!fits) {
        Tcl_WrongNumArgs(interp, 1, objv, row->usage);
        return Fail(interp);
    }
    BarsCall call;
    call.words = objv + 1;
    call.count = row->options[0] ? row->words : given;
    for (int i = 1 + call.count; i < objc; i += 2) {
        int index = 0;
        if (Tcl_GetIndexFromObj(interp, objv[i], row->options, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return Fail(interp);
        }
        if (i + 1 >= objc) {
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("value for \"%s\" missing", Tcl_GetString(objv[i])));
            return Fail(interp);
        }
        call.options[index] = objv[i + 1];
    }
    return Guarded(interp, [&] { return row->run(interp, call); });
}

constexpr BarsRow kRows[] = {
    {"tickmetrics::bars::load", Bars_Load, 2, 0, bars_options::load,
     "object file ?-scale N? ?-volumescale N? ?-columns LIST? ?-separator C?"},
    {"tickmetrics::bars::resample", Bars_Resample, 3, 0, bars_options::resample, kResampleUsage},
    {"tickmetrics::bars::write", Bars_Write, 3, 0, bars_options::write,
     "file times columns ?-header NAMES? ?-separator C? ?-scale N? ?-store OBJECT? "
     "?-volumescale N? ?-format SPECIFIERS?"},
    {"tickmetrics::bars::info", Bars_Info, 1, 0, bars_options::none, "object"},
    {"tickmetrics::bars::scale", Bars_Scale, 1, 1, bars_options::none, "object ?N?"},
    {"tickmetrics::bars::column", Bars_Column, 2, 0, bars_options::column,
     "object type ?-from P? ?-to P?"},
    {"tickmetrics::bars::align", Bars_Align, 3, 0, bars_options::align,
     "values times onto ?-mode asof|closed? ?-nullvalue TEXT?"},
    {"tickmetrics::bars::heikinashi", Bars_HeikinAshi, 2, 0, bars_options::none, "source target"},
    {"tickmetrics::bars::renko", Bars_Renko, 3, 0, bars_options::renko,
     "source target times -box N"},
    {"tickmetrics::bars::vwap", Bars_Vwap, 2, 0, bars_options::vwap,
     "source times ?-anchor day|week|month|year? ?-bands MULTIPLIERS?"},
};

template <std::size_t... I>
constexpr auto Commands(std::index_sequence<I...>) {
    return std::array<BindCommand, sizeof...(I)>{
        BindCommand{kRows[I].name, Dispatch, const_cast<BarsRow*>(&kRows[I])}...};
}

constexpr auto kCommands = Commands(std::make_index_sequence<std::size(kRows)>{});

}  // namespace

constinit const BindNamespace kBarsNamespace = {"tickmetrics::bars", kCommands.data(),
                                                kCommands.size()};
