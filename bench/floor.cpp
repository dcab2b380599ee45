// The floors that the Tcl benchmark measures the package's commands against,
// in a module of their own: a command that does nothing with its words, and
// one that only walks a list converting every element to an integer.
#include "runtime/bind.h"  // Tcl_Size on Tcl 8.6 headers too

namespace {

int Nothing(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) { return TCL_OK; }

int ConvertList(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc != 2) {
        Tcl_WrongNumArgs(interp, 1, objv, "list");
        return TCL_ERROR;
    }
    Tcl_Size count = 0;
    Tcl_Obj** elements = nullptr;
    if (Tcl_ListObjGetElements(interp, objv[1], &count, &elements) != TCL_OK) return TCL_ERROR;
    for (Tcl_Size i = 0; i < count; ++i) {
        int value = 0;
        if (Tcl_GetIntFromObj(interp, elements[i], &value) != TCL_OK) return TCL_ERROR;
    }
    return TCL_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int Benchfloor_Init(Tcl_Interp* interp) {
    if (!Tcl_InitStubs(interp, "8.1-", 0)) return TCL_ERROR;
    Tcl_CreateObjCommand(interp, "benchfloor::nothing", Nothing, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "benchfloor::convert_list", ConvertList, nullptr, nullptr);
    return TCL_OK;
}
