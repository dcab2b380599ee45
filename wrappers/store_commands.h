// Commands of the store: creating, destroying and configuring objects, and
// the list commands.
#pragma once

#include "wrappers/command.h"

namespace wrappers {

// Destroys a TSIC made by new_TSIC; the null address is ignored.
void destroy_tsic(void* address);

int new_tsic(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int delete_tsic(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int pos_set(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int pos_get(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

int setlist_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);

int run_list_command(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                     int (store::TSIC::*op)(const int*, int));

// The command procedure of a store operation that takes a list of integers.
template <int (store::TSIC::*Op)(const int*, int), const char* Format>
int list_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    static_assert(runtime::Bind_FormatFits<Tcl_Obj*, Tcl_Obj*>(Format),
                  "a list command takes a handle and a list");
    return run_list_command(interp, objc, objv, Format, Op);
}

}  // namespace wrappers
