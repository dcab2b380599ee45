// The commands that create, destroy and configure objects, the list
// commands, and the translation of statuses into messages.
#include "wrappers/store_commands.h"

#include <memory>
#include <utility>

namespace {

// Parses self where the null object is allowed and means "do nothing".
int ParseSelfOrNull(Tcl_Interp* interp, Tcl_Obj* self, TSIC** out) {
    void* address = nullptr;
    if (Bind_ParseHandle(interp, Tcl_GetString(self), &address, &kTSICType, 1) != TCL_OK) {
        return TCL_ERROR;
    }
    *out = static_cast<TSIC*>(address);
    return TCL_OK;
}

// The elements of a list argument.  A Tcl 9 list may hold more elements than
// the store's 32-bit lengths count: such a list is too long for it.
int ListElements(Tcl_Interp* interp, Tcl_Obj* list, int* count, Tcl_Obj*** elements) {
    Tcl_Size size = 0;
    if (Tcl_ListObjGetElements(interp, list, &size, elements) != TCL_OK) return TCL_ERROR;
    // Tested before the cast, which would turn 2147483648 elements into a negative count.
    if (!std::in_range<int>(size)) return StatusError(interp, TSIC_LISTLENGTH_ERROR);
    *count = static_cast<int>(size);
    return TCL_OK;
}

}  // namespace

// Any status without a case of its own gets the unknown error, TSIC_OK included, so callers must
// test for success first.
int StatusError(Tcl_Interp* interp, int status) {
    switch (status) {
    case TSIC_CALC_ERROR: return Bind_Fail(interp, "calc error!!", "CALC");
    case TSIC_LISTLENGTH_ERROR: return Bind_Fail(interp, "list length error!!", "LISTLENGTH");
    default: return Bind_Fail(interp, "Unknown Error!!", "UNKNOWN");
    }
}

// The message promises an unchanged store, so it fits only a failure that left the store as it
// was.
int MemoryError(Tcl_Interp* interp) {
    return Bind_Fail(interp, "not enough memory: nothing was changed", "MEMORY");
}

// Adds the refusal of the null object to ParseSelfOrNull. After TCL_OK the caller may use the
// pointer without testing it.
int ParseSelf(Tcl_Interp* interp, Tcl_Obj* self, TSIC** out) {
    if (ParseSelfOrNull(interp, self, out) != TCL_OK) return TCL_ERROR;
    if (!*out) return Bind_Fail(interp, "Type error. Expected _p_TSIC", "TYPE");
    return TCL_OK;
}

// The address leaves the live and owned records before the memory is freed. An entry left behind
// could be taken for a later object that the allocator puts at the same address.
void DestroyTSIC(void* address) {
    if (!address) return;
    Bind_RemoveLive(address);
    Bind_Disown(address);
    delete static_cast<TSIC*>(address);
}

// Runs under Guarded because `new` can throw, and an exception must not unwind through Tcl's C
// code. The object is recorded as live before its instance is made and answered.
int NewTSIC(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return Guarded(interp, [&] {
        if (Bind_ParseArgs(interp, objc, objv, ":tickmetrics::new_TSIC") != TCL_OK)
            return TCL_ERROR;
        auto* object = new TSIC;
        Bind_AddLive(object, &kTSICType);
        Tcl_SetObjResult(interp, Bind_NewInstance(interp, object, &kTSICType));
        return TCL_OK;
    });
}

int DeleteTSIC(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    TSIC* self = nullptr;
    // The word count is checked first, so objv[1] is read only when it exists. The command's name
    // and the usage words stand in the format with nothing between them: "self " begins right
    // after the name.
    if (Bind_ParseArgs(interp, objc, objv, "o:tickmetrics::delete_TSICself ", nullptr) != TCL_OK ||
        ParseSelfOrNull(interp, objv[1], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    DestroyTSIC(self);
    return TCL_OK;
}

int PosSet(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    TSIC* self = nullptr;
    int pos = 0;
    if (Bind_ParseArgs(interp, objc, objv, "oi:tickmetrics::TSIC_pos_setself pos ", nullptr,
                       &pos) != TCL_OK ||
        ParseSelfOrNull(interp, objv[1], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    // A null handle is accepted and the value dropped, while PosGet refuses null because it has a
    // value to read.
    if (self) self->pos = pos;
    return TCL_OK;
}

int PosGet(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    TSIC* self = nullptr;
    if (Bind_ParseArgs(interp, objc, objv, "o:tickmetrics::TSIC_pos_getself ", nullptr) != TCL_OK ||
        ParseSelf(interp, objv[1], &self) != TCL_OK) {
        return TCL_ERROR;
    }
    SetResult(interp, self->pos);
    return TCL_OK;
}

int SetlistCommand(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return Guarded(interp, [&] {
        TSIC* self = nullptr;
        if (Bind_ParseArgs(interp, objc, objv, "oo:tickmetrics::TSIC_setlistself list ?len? ",
                           nullptr, nullptr) != TCL_OK ||
            ParseSelf(interp, objv[1], &self) != TCL_OK) {
            return TCL_ERROR;
        }
        int count = 0;
        Tcl_Obj** elements = nullptr;
        if (ListElements(interp, objv[2], &count, &elements) != TCL_OK) return TCL_ERROR;
        // Each element goes straight into the store: no copy of the list.
        int status = self->setlist_read(count, [&](int i, int& value) {
            return Bind_GetInt32(interp, elements[i], &value) == TCL_OK;
        });
        // The conversion has already left its message in the interpreter, so StatusError must not
        // replace it.
        if (status == TSIC_READ_ERROR) return TCL_ERROR;
        if (status != TSIC_OK) return StatusError(interp, status);
        SetResult(interp, TSIC_OK);
        return TCL_OK;
    });
}

// Holds the body shared by all ListCommand instances, which differ only in format and operation.
// Unlike SetlistCommand it converts the whole list before the store is touched.
int RunListCommand(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format,
                   int (TSIC::*op)(const int*, int)) {
    return Guarded(interp, [&] {
        TSIC* self = nullptr;
        if (Bind_ParseArgs(interp, objc, objv, format, nullptr, nullptr) != TCL_OK ||
            ParseSelf(interp, objv[1], &self) != TCL_OK) {
            return TCL_ERROR;
        }
        int count = 0;
        Tcl_Obj** elements = nullptr;
        if (ListElements(interp, objv[2], &count, &elements) != TCL_OK) return TCL_ERROR;
        // One bar, the common case of streaming, needs no allocation.
        int small[5];
        std::unique_ptr<int[]> large;
        int* values = small;
        // Five values fit the array on the stack; a sixth moves them all to the heap, where
        // `large` frees them on every way out.
        if (count > 5) {
            // The memory starts uninitialized, which holds only because the loop below fills all
            // `count` values before the operation reads them.
            large = std::make_unique_for_overwrite<int[]>(static_cast<std::size_t>(count));
            values = large.get();
        }
        for (int i = 0; i < count; ++i) {
            // For {1 2 x} this returns at the third element and the operation is never called.
            if (Bind_GetInt32(interp, elements[i], &values[i]) != TCL_OK) return TCL_ERROR;
        }
        int status = (self->*op)(values, count);
        if (status != TSIC_OK) return StatusError(interp, status);
        SetResult(interp, TSIC_OK);
        return TCL_OK;
    });
}
