// Package entry: the two functions that the interpreter's load calls, and the
// one place where the package's tables meet the runtime.
#include "runtime/bind.h"
#include "wrappers/tables.h"

#include <cstring>

namespace runtime {

namespace {

int create_namespace(Tcl_Interp* interp, const BindNamespace& space) {
    // Evaluating an empty body creates the namespace if it is absent and leaves an existing one as
    // it is. The lookup that follows decides whether this step succeeded.
    Tcl_Obj* script = Tcl_ObjPrintf("namespace eval %s { }", space.name);
    Tcl_IncrRefCount(script);
    Tcl_EvalObjEx(interp, script, 0);
    Tcl_DecrRefCount(script);
    Tcl_Namespace* ns = Tcl_FindNamespace(interp, space.name, nullptr, TCL_LEAVE_ERR_MSG);
    if (!ns) return TCL_ERROR;
    for (std::size_t i = 0; i < space.command_count; ++i) {
        const BindCommand& row = space.commands[i];
        Tcl_CreateObjCommand(interp, row.name, row.proc, row.client_data, nullptr);
        // Tcl_Export refuses a pattern with namespace qualifiers, so only the part after the last
        // colon is passed: "::a::b" gives "b", and a name without a colon is used whole.
        const char* short_name = std::strrchr(row.name, ':');
        short_name = short_name ? short_name + 1 : row.name;
        // The command already exists at this point and can be called by its qualified name; only
        // namespace import passes it over.
        if (space.unexported && std::strcmp(short_name, space.unexported) == 0) continue;
        Tcl_Export(interp, ns, short_name, 0);
    }
    return TCL_OK;
}

}  // namespace

int Bind_InitPackage(Tcl_Interp* interp, const BindTables& tables) {
    if (!interp) return TCL_ERROR;
    // With stubs, other Tcl calls go through the table filled here, so this comes first. The
    // trailing dash leaves the version range open, so Tcl 9 is accepted too.
    if (!Tcl_InitStubs(interp, "8.1-", 0)) return TCL_ERROR;
    Tcl_PkgProvide(interp, "tickmetrics", "0.0.2");
    Bind_RegisterTypes(tables.types, tables.type_count);
    for (std::size_t n = 0; n < tables.namespace_count; ++n) {
        if (create_namespace(interp, *tables.namespaces[n]) != TCL_OK) return TCL_ERROR;
    }
    Bind_DefineConstants(interp, tables.constants, tables.constant_count);
    return TCL_OK;
}

}  // namespace runtime

extern "C" __attribute__((visibility("default"))) int Tickmetrics_Init(Tcl_Interp* interp) {
    return runtime::Bind_InitPackage(interp, wrappers::kTickmetricsTables);
}

// Tcl's load calls this entry instead of Tickmetrics_Init when the target is a safe interpreter,
// which gets the same tables.
extern "C" __attribute__((visibility("default"))) int Tickmetrics_SafeInit(Tcl_Interp* interp) {
    return runtime::Bind_InitPackage(interp, wrappers::kTickmetricsTables);
}
