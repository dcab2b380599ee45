// Commands of the store: creating, destroying and configuring objects, and
// the list commands.
#pragma once

#include "wrappers/command.h"

// Destroys a TSIC made by new_TSIC; the null address is ignored.
void DestroyTSIC(void* address);

int NewTSIC(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int DeleteTSIC(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int PosSet(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int PosGet(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

int SetlistCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

int RunListCommand(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                   int (TSIC::*op)(const int*, int));

// The command procedure of a store operation that takes a list of integers.
template <int (TSIC::*Op)(const int*, int), const char* Format>
int ListCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    static_assert(Bind_FormatFits<Tcl_Obj*, Tcl_Obj*>(Format),
                  "a list command takes a handle and a list");
    return RunListCommand(interp, objc, objv, Format, Op);
}
