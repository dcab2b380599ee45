// The commands that create, destroy and configure objects, the list
// commands, and the translation of statuses into messages.
#include "wrappers/store_commands.h"

#include <memory>
#include <utility>

namespace wrappers {

namespace {

// Parses self where the null object is allowed and means "do nothing".
int parse_self_or_null(Tcl_Interp* interp, Tcl_Obj* self, store::TSIC** out) {
    // The parser writes a void*, so the address goes through a local of that type. *out is set
    // only on success.
    void* address = nullptr;
    if (runtime::Bind_ParseHandle(interp, Tcl_GetString(self), &address, &kTSICType, 1) != TCL_OK) {
        return TCL_ERROR;
    }
    *out = static_cast<store::TSIC*>(address);
    return TCL_OK;
}

// The elements of a list argument.  A Tcl 9 list may hold more elements than
// the store's 32-bit lengths count: such a list is too long for it.
int list_elements(Tcl_Interp* interp, Tcl_Obj* list, int* count, Tcl_Obj*** elements) {
    Tcl_Size size = 0;
    if (Tcl_ListObjGetElements(interp, list, &size, elements) != TCL_OK) return TCL_ERROR;
    // Tested before the cast, which would cut the size down: 4294967299 elements would become 3.
    // The elements still belong to the list and are not copied.
    if (!std::in_range<int>(size)) return status_error(interp, store::TSIC_LISTLENGTH_ERROR);
    *count = static_cast<int>(size);
    return TCL_OK;
}

}  // namespace

// For failures only: TSIC_OK would fall to the default and be reported as an unknown error.
int status_error(Tcl_Interp* interp, int status) {
    switch (status) {
    case store::TSIC_CALC_ERROR: return runtime::Bind_Fail(interp, "calc error!!", "CALC");
    case store::TSIC_LISTLENGTH_ERROR:
        return runtime::Bind_Fail(interp, "list length error!!", "LISTLENGTH");
    default: return runtime::Bind_Fail(interp, "Unknown Error!!", "UNKNOWN");
    }
}

int memory_error(Tcl_Interp* interp) {
    // The text makes a promise, so a caller may use this only where the store is still as it was.
    return runtime::Bind_Fail(interp, "not enough memory: nothing was changed", "MEMORY");
}

int parse_self(Tcl_Interp* interp, Tcl_Obj* self, store::TSIC** out) {
    if (parse_self_or_null(interp, self, out) != TCL_OK) return TCL_ERROR;
    // Refusing null here lets callers use *out without a test of their own.
    if (!*out) return runtime::Bind_Fail(interp, "Type error. Expected _p_TSIC", "TYPE");
    return TCL_OK;
}

void destroy_tsic(void* address) {
    if (!address) return;
    // The address leaves both records before the memory is freed; afterwards the allocator may
    // give the same address to a new object, whose entries would then be the ones removed.
    runtime::Bind_RemoveLive(address);
    runtime::Bind_Disown(address);
    delete static_cast<store::TSIC*>(address);
}

int new_tsic(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        if (runtime::Bind_ParseArgs(interp, objc, objv, ":tickmetrics::new_TSIC") != TCL_OK)
            return TCL_ERROR;
        auto* object = new store::TSIC;
        // Registered before the handle is made, so a script cannot hold a handle to an object not
        // yet recorded.
        runtime::Bind_AddLive(object, &kTSICType);
        Tcl_SetObjResult(interp, runtime::Bind_NewInstance(interp, object, &kTSICType));
        return TCL_OK;
    });
}

int delete_tsic(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    store::TSIC* self = nullptr;
    // The format's tail runs the command name and its usage together: "delete_TSIC", then "self ".
    // The words are counted first, and the || keeps objv[1] from being read when that fails.
    if (runtime::Bind_ParseArgs(interp, objc, objv, "o:tickmetrics::delete_TSICself ", nullptr) !=
            TCL_OK ||
        parse_self_or_null(interp, objv[1], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    destroy_tsic(self);
    return TCL_OK;
}

int pos_set(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    store::TSIC* self = nullptr;
    int pos = 0;
    if (runtime::Bind_ParseArgs(interp, objc, objv, "oi:tickmetrics::TSIC_pos_setself pos ",
                                nullptr, &pos) != TCL_OK ||
        parse_self_or_null(interp, objv[1], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    // With the null object the number is still parsed, then dropped, and the command succeeds.
    // pos_get refuses null instead, since it has a value to answer.
    if (self) self->pos = pos;
    return TCL_OK;
}

int pos_get(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    store::TSIC* self = nullptr;
    if (runtime::Bind_ParseArgs(interp, objc, objv, "o:tickmetrics::TSIC_pos_getself ", nullptr) !=
            TCL_OK ||
        parse_self(interp, objv[1], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    set_result(interp, self->pos);
    return TCL_OK;
}

int setlist_command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] {
        store::TSIC* self = nullptr;
        if (runtime::Bind_ParseArgs(interp, objc, objv,
                                    "oo:tickmetrics::TSIC_setlistself list ?len? ", nullptr,
                                    nullptr) != TCL_OK ||
            parse_self(interp, objv[1], &self) != TCL_OK) {
            return TCL_ERROR;
        }
        int count = 0;
        Tcl_Obj** elements = nullptr;
        if (list_elements(interp, objv[2], &count, &elements) != TCL_OK) return TCL_ERROR;
        // Each element goes straight into the store: no copy of the list.
        int status = self->setlist_read(count, [&](int i, int& value) {
            // Passing the interpreter lets the conversion report which element is bad; false tells
            // the store to stop reading.
            return runtime::Bind_GetInt32(interp, elements[i], &value) == TCL_OK;
        });
        // Kept apart from the other statuses so that status_error does not write over the message
        // of the failed conversion.
        if (status == store::TSIC_READ_ERROR) return TCL_ERROR;
        if (status != store::TSIC_OK) return status_error(interp, status);
        set_result(interp, store::TSIC_OK);
        return TCL_OK;
    });
}

// Converts the whole list before the operation runs, so a bad element leaves the store untouched.
// The list_command templates share this body and differ in format and operation.
int run_list_command(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                     int (store::TSIC::*op)(const int*, int)) {
    return guarded(interp, [&] {
        store::TSIC* self = nullptr;
        if (runtime::Bind_ParseArgs(interp, objc, objv, format, nullptr, nullptr) != TCL_OK ||
            parse_self(interp, objv[1], &self) != TCL_OK) {
            return TCL_ERROR;
        }
        int count = 0;
        Tcl_Obj** elements = nullptr;
        if (list_elements(interp, objv[2], &count, &elements) != TCL_OK) return TCL_ERROR;
        // One bar, the common case of streaming, needs no allocation.
        int small[5];
        // Declared outside the if so that the buffer lives until the operation has read it; it is
        // freed on every way out.
        std::unique_ptr<int[]> large;
        int* values = small;
        if (count > 5) {
            // Five elements still fit in the array above; six come here. The new integers are left
            // unset, which is fine because the loop below fills them all before they are read.
            large = std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(count));
            values = large.get();
        }
        for (int i = 0; i < count; ++i) {
            if (runtime::Bind_GetInt32(interp, elements[i], &values[i]) != TCL_OK) return TCL_ERROR;
        }
        // An empty list also gets here, with a count of 0, and the operation decides what that
        // means.
        int status = (self->*op)(values, count);
        if (status != store::TSIC_OK) return status_error(interp, status);
        set_result(interp, store::TSIC_OK);
        return TCL_OK;
    });
}

}  // namespace wrappers
