// The floors that the Tcl benchmark measures the package's commands against,
// in a module of their own: a command that does nothing with its words, one
// that only walks a list converting every element to an integer, and one that
// only answers lists of doubles, as a whole series does, or of integers, as a
// pattern does.
#include "runtime/bind.h"  // Tcl_Size on Tcl 8.6 headers too

#include <vector>

namespace {

int nothing(ClientData, Tcl_Interp*, int, Tcl_Obj* const[]) { return TCL_OK; }

int convert_list(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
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

// doubles n k: k lists of n doubles each (one flat list when k is 1), every
// list built from an array of new double values.
int doubles(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    int n = 0, k = 0;
    if (objc != 3 || Tcl_GetIntFromObj(interp, objv[1], &n) != TCL_OK ||
        Tcl_GetIntFromObj(interp, objv[2], &k) != TCL_OK || n < 0 || k < 1) {
        Tcl_WrongNumArgs(interp, 1, objv, "n k");
        return TCL_ERROR;
    }
    std::vector<Tcl_Obj*> elements(static_cast<std::size_t>(n));
    std::vector<Tcl_Obj*> lists(static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) {
        for (int i = 0; i < n; ++i) elements[i] = Tcl_NewDoubleObj(0.5 * i + j);
        lists[j] = Tcl_NewListObj(n, elements.data());
    }
    Tcl_SetObjResult(interp, k == 1 ? lists[0] : Tcl_NewListObj(k, lists.data()));
    return TCL_OK;
}

// integers n: a list of n new integers, as a whole series of a pattern is.
int integers(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    int n = 0;
    if (objc != 2 || Tcl_GetIntFromObj(interp, objv[1], &n) != TCL_OK || n < 0) {
        Tcl_WrongNumArgs(interp, 1, objv, "n");
        return TCL_ERROR;
    }
    std::vector<Tcl_Obj*> elements(static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) elements[i] = Tcl_NewWideIntObj(i % 3 * 100 - 100);
    Tcl_SetObjResult(interp, Tcl_NewListObj(n, elements.data()));
    return TCL_OK;
}

}  // namespace

extern "C" __attribute__((visibility("default"))) int Benchfloor_Init(Tcl_Interp* interp) {
    if (!Tcl_InitStubs(interp, "8.1-", 0)) return TCL_ERROR;
    Tcl_CreateObjCommand(interp, "benchfloor::nothing", nothing, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "benchfloor::convert_list", convert_list, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "benchfloor::doubles", doubles, nullptr, nullptr);
    Tcl_CreateObjCommand(interp, "benchfloor::integers", integers, nullptr, nullptr);
    return TCL_OK;
}
