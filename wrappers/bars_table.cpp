// The bars namespace as data, and the dispatcher that checks a call's words
// against its row.
#include "wrappers/bars.h"

#include <array>
#include <iterator>
#include <utility>

namespace wrappers {

namespace {

// Sets only the error code, so the caller must have put its message in the result first.
int fail(Tcl_Interp* interp) {
    Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
    return TCL_ERROR;
}

int dispatch(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const auto* row = static_cast<const BarsRow*>(data);
    const int given = objc - 1;
    // Where a row has options, the words after the fixed ones are left to the loop below, so only
    // a lower limit applies and the row's optional count is ignored. Without options the upper
    // limit is exact: bars::scale takes one or two words.
    const bool fits = row->options[0] ? given >= row->words
                                      : given >= row->words && given <= row->words + row->optional;
    if (!fits) {
        Tcl_WrongNumArgs(interp, 1, objv, row->usage);
        return fail(interp);
    }
    BarsCall call;
    call.words = objv + 1;
    // For a row without options, count covers all the given words, so the loop below starts at
    // objc and never runs.
    call.count = row->options[0] ? row->words : given;
    for (int i = 1 + call.count; i < objc; i += 2) {
        int index = 0;
        // The index in the row's option table is also the slot in call.options. The order of names
        // there must therefore match what the commands read, such as -anchor in slot 0 and -bands
        // in slot 1 for bars_vwap.
        if (Tcl_GetIndexFromObj(interp, objv[i], row->options, "option", TCL_EXACT, &index) !=
            TCL_OK) {
            return fail(interp);
        }
        if (i + 1 >= objc) {
            Tcl_SetObjResult(interp,
                             Tcl_ObjPrintf("value for \"%s\" missing", Tcl_GetString(objv[i])));
            return fail(interp);
        }
        // A repeated option overwrites its slot, so the last value wins. For "renko s t times -box
        // 5", i is 4 at -box and objv[5] is stored.
        call.options[index] = objv[i + 1];
    }
    return guarded(interp, [&] { return row->run(interp, call); });
}

constexpr BarsRow kRows[] = {
    {"tickmetrics::bars::load", bars_load, 2, 0, bars_options::kLoad,
     "object file ?-scale N? ?-volumescale N? ?-columns LIST? ?-separator C?"},
    {"tickmetrics::bars::resample", bars_resample, 3, 0, bars_options::kResample, kResampleUsage},
    {"tickmetrics::bars::write", bars_write, 3, 0, bars_options::kWrite,
     "file times columns ?-header NAMES? ?-separator C? ?-scale N? ?-store OBJECT? "
     "?-volumescale N? ?-format SPECIFIERS?"},
    {"tickmetrics::bars::info", bars_info, 1, 0, bars_options::kNone, "object"},
    {"tickmetrics::bars::scale", bars_scale, 1, 1, bars_options::kNone, "object ?N?"},
    {"tickmetrics::bars::column", bars_column, 2, 0, bars_options::kColumn,
     "object type ?-from P? ?-to P?"},
    {"tickmetrics::bars::align", bars_align, 3, 0, bars_options::kAlign,
     "values times onto ?-mode asof|closed? ?-nullvalue TEXT?"},
    {"tickmetrics::bars::heikinashi", bars_heikin_ashi, 2, 0, bars_options::kNone, "source target"},
    {"tickmetrics::bars::renko", bars_renko, 3, 0, bars_options::kRenko,
     "source target times -box N"},
    {"tickmetrics::bars::vwap", bars_vwap, 2, 0, bars_options::kVwap,
     "source times ?-anchor day|week|month|year? ?-bands MULTIPLIERS?"},
};

// Expands to one command for each row, all sharing dispatch and told apart by the row's address as
// client data. The const_cast is needed because ClientData is a plain void pointer; dispatch reads
// the row back as const.
template <std::size_t... I>
constexpr auto commands(std::index_sequence<I...>) {
    return std::array<runtime::BindCommand, sizeof...(I)>{
        runtime::BindCommand{kRows[I].name, dispatch, const_cast<BarsRow*>(&kRows[I])}...};
}

// The size follows from kRows, so a new row there is registered without a change here.
constexpr auto kCommands = commands(std::make_index_sequence<std::size(kRows)>{});

}  // namespace

// constinit makes the compiler insist on constant initialisation, so the table is ready before any
// dynamic initialiser runs.
constinit const runtime::BindNamespace kBarsNamespace = {"tickmetrics::bars", kCommands.data(),
                                                         kCommands.size()};

}  // namespace wrappers
