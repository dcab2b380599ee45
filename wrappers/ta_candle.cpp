// The candle settings of the pattern functions, as the ta commands take and
// show them.
#include "wrappers/ta.h"

int Ta_CandleSettings(Tcl_Interp* interp, Tcl_Obj* word, ta::CandleSettings* out) {
    *out = ta::CandleSettings{};
    if (!word) return TCL_OK;
    return Bind_Fail(interp, "no candle settings can be changed", "PARAM");
}

int Ta_CandleInfo(Tcl_Interp* interp) {
    Tcl_SetObjResult(interp, Tcl_NewObj());
    return TCL_OK;
}
