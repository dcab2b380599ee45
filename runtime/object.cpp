// Class and object commands, and the ownership set that decides which object
// command destroys its object.
#include "runtime/bind.h"

#include <cstring>
#include <memory>

namespace runtime {

namespace {

struct BindInstance {
    Tcl_Obj* handle;  // names the object; a reference is held
    void* address;
    const BindClass* cls;
    int owned;
    Tcl_Command command;
    // The object this command was made for: a later object at the same
    // address has another serial number, so a stale command never reaches it.
    std::uint64_t serial;
    // The method called last: a loop calling one method finds it at once.
    const BindMethod* last_method;
};

// Per thread, like the live objects it refers to.
thread_local BindThreadTable owned_objects = {false, {}, TCL_ONE_WORD_KEYS, nullptr};

bool alive(const BindInstance* inst) {
    return inst->serial != 0 && Bind_LiveSerial(inst->address, inst->cls->type) == inst->serial;
}

int stale_error(Tcl_Interp* interp, const BindInstance* inst) {
    Tcl_SetResult(interp, const_cast<char*>("Type error. Expected "), TCL_STATIC);
    Tcl_AppendElement(interp, inst->cls->type->name);
    Tcl_SetErrorCode(interp, "TICKMETRICS", "TYPE", nullptr);
    return TCL_ERROR;
}

// The words of a call with one word replaced by the handle value.  The
// interpreter's own word vector is never written.
class Words {
public:
    Words(int objc, Tcl_Obj* const objv[], int replaced, Tcl_Obj* handle)
        : handle_(handle), words_(objc <= kInline ? inline_ : new Tcl_Obj*[objc]) {
        std::memcpy(words_, objv, sizeof(Tcl_Obj*) * objc);
        words_[replaced] = handle;
        Tcl_IncrRefCount(handle_);
    }
    ~Words() {
        Tcl_DecrRefCount(handle_);
        if (words_ != inline_) delete[] words_;
    }
    Words(const Words&) = delete;
    Words& operator=(const Words&) = delete;
    Tcl_Obj* const* get() const { return words_; }

private:
    static constexpr int kInline = 16;
    Tcl_Obj* handle_;
    Tcl_Obj* inline_[kInline];
    Tcl_Obj** words_;
};

int call_accessor(Tcl_ObjCmdProc* proc, BindInstance* inst, Tcl_Interp* interp, int objc,
                  Tcl_Obj* const objv[], int first, int replaced) {
    try {
        Words words(objc, objv + first, replaced, inst->handle);
        return proc(inst, interp, objc, words.get());
    } catch (...) {
        return Bind_Fail(interp, "not enough memory: nothing was changed", "MEMORY");
    }
}

// The class and its bases, depth first (a base's own bases before the next).
template <typename Visit>
bool for_each_class(const BindClass* cls, Visit&& visit) {
    if (visit(cls)) return true;
    for (std::size_t i = 0; i < cls->base_count; ++i) {
        if (for_each_class(cls->bases[i], visit)) return true;
    }
    return false;
}

const BindMethod* find_method(const BindClass* cls, const char* name) {
    const BindMethod* found = nullptr;
    for_each_class(cls, [&](const BindClass* c) {
        for (std::size_t i = 0; i < c->method_count && !found; ++i) {
            // The first letters settle most comparisons without a call.
            const char* candidate = c->methods[i].name;
            if (candidate[0] == name[0] && std::strcmp(candidate, name) == 0)
                found = &c->methods[i];
        }
        return found != nullptr;
    });
    return found;
}

int invalid_method(Tcl_Interp* interp, const BindClass* cls) {
    Tcl_SetResult(interp,
                  const_cast<char*>(
                      "Invalid method. Must be one of: configure cget -acquire -disown -delete"),
                  TCL_STATIC);
    auto append = [&](const BindClass* c) {
        for (std::size_t i = 0; i < c->method_count; ++i) {
            const char* listed = std::strchr(Tcl_GetStringResult(interp), ':');
            if (!std::strstr(listed, c->methods[i].name))
                Tcl_AppendElement(interp, c->methods[i].name);
        }
    };
    append(cls);
    for (std::size_t i = 0; i < cls->base_count; ++i) append(cls->bases[i]);
    Tcl_SetErrorCode(interp, "TICKMETRICS", "OBJECT", nullptr);
    return TCL_ERROR;
}

int cget(BindInstance* inst, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 3) return Bind_Fail(interp, "wrong # args.", "ARGS");
    const char* name = Tcl_GetString(objv[2]);
    const BindAttribute* attribute = nullptr;
    for_each_class(inst->cls, [&](const BindClass* c) {
        for (std::size_t i = 0; i < c->attribute_count && !attribute; ++i) {
            const BindAttribute& row = c->attributes[i];
            if (row.getter && std::strcmp(row.name, name) == 0) attribute = &row;
        }
        return attribute != nullptr;
    });
    if (attribute) {
        if (!alive(inst)) return stale_error(interp, inst);
        return call_accessor(attribute->getter, inst, interp, 2, objv, 0, 1);
    }
    if (std::strcmp(name, "-this") == 0) {
        Tcl_SetObjResult(interp, Tcl_DuplicateObj(inst->handle));
        return TCL_OK;
    }
    if (std::strcmp(name, "-thisown") == 0) {
        bool owned = alive(inst) && Bind_IsOwned(inst->address);
        Tcl_SetObjResult(interp, Tcl_NewStringObj(owned ? "1" : "0", 1));
        return TCL_OK;
    }
    return Bind_Fail(interp, "Invalid attribute name.", "OBJECT");
}

int configure(BindInstance* inst, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    if (objc < 4) return Bind_Fail(interp, "wrong # args.", "ARGS");
    int consumed = 2;
    int rc = TCL_OK;
    // A setter may run a script (the handle value can name a command) that
    // deletes this very command: the record stays readable until the loop is
    // done, and then counts as stale.
    Tcl_Preserve(inst);
    for_each_class(inst->cls, [&](const BindClass* c) {
        for (int i = 2; i < objc && rc == TCL_OK; i += 2) {
            const char* name = Tcl_GetString(objv[i]);
            for (std::size_t a = 0; a < c->attribute_count && rc == TCL_OK; ++a) {
                const BindAttribute& row = c->attributes[a];
                if (!row.setter || std::strcmp(row.name, name) != 0) continue;
                if (i + 1 >= objc) {
                    rc = Bind_Fail(interp, "wrong # args.", "ARGS");
                } else if (!alive(inst)) {
                    rc = stale_error(interp, inst);
                } else {
                    rc = call_accessor(row.setter, inst, interp, 3, objv, i - 1, 1);
                    consumed += 2;
                }
            }
        }
        return rc != TCL_OK;
    });
    Tcl_Release(inst);
    if (rc != TCL_OK) return rc;
    if (consumed >= objc) return TCL_OK;
    return Bind_Fail(interp, "Invalid attribute name.", "OBJECT");
}

// The block that Tcl hands to a Tcl_FreeProc: void* from Tcl 9 on, char*
// before.
#if TCL_MAJOR_VERSION >= 9
using FreedBlock = void*;
#else
using FreedBlock = char*;
#endif

// Frees a record once no command procedure holds it any more.
void free_record(FreedBlock data) {
    auto* inst = reinterpret_cast<BindInstance*>(data);
    Tcl_DecrRefCount(inst->handle);
    delete inst;
}

BindInstance* new_record(Tcl_Obj* handle, void* address, const BindClass* cls, int owned) {
    auto* inst = new BindInstance{
        handle, address, cls, owned, nullptr, Bind_LiveSerial(address, cls->type), nullptr};
    Tcl_IncrRefCount(handle);
    if (owned) Bind_Acquire(address);
    return inst;
}

void create_command(Tcl_Interp* interp, const char* name, BindInstance* inst) {
    inst->command =
        Tcl_CreateObjCommand(interp, name, Bind_ObjectCommand, inst, Bind_ObjectDeleted);
}

}  // namespace

Tcl_Obj* Bind_InstanceHandle(ClientData data) {
    auto* inst = static_cast<BindInstance*>(data);
    return !inst->address || alive(inst) ? inst->handle : nullptr;
}

void Bind_Acquire(void* address) {
    int created = 0;
    Tcl_CreateHashEntry(&Bind_Table(owned_objects), static_cast<const char*>(address), &created);
}

int Bind_Disown(void* address) {
    Tcl_HashEntry* entry = Bind_Find(owned_objects, address);
    if (!entry) return 0;
    Tcl_DeleteHashEntry(entry);
    return 1;
}

int Bind_IsOwned(void* address) { return Bind_Find(owned_objects, address) != nullptr; }

void Bind_NewObjectCommand(Tcl_Interp* interp, const char* name, void* address,
                           const BindClass* cls) {
    Tcl_CmdInfo info;
    if (!Tcl_GetCommandInfo(interp, name, &info)) {
        create_command(interp, name, new_record(Tcl_NewStringObj(name, -1), address, cls, 0));
        return;
    }
    // A command of ours left behind by a destroyed object at this address
    // now stands for the new object, whose handle is its name.
    if (info.objProc != Bind_ObjectCommand || info.deleteProc != Bind_ObjectDeleted) return;
    auto* inst = static_cast<BindInstance*>(info.objClientData);
    if (alive(inst) || inst->cls != cls) return;
    inst->address = address;
    inst->owned = 0;
    inst->serial = Bind_LiveSerial(address, cls->type);
}

int Bind_ObjectCommand(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto* inst = static_cast<BindInstance*>(data);
    if (objc < 2) return Bind_Fail(interp, "wrong # args.", "ARGS");
    const char* word = Tcl_GetString(objv[1]);
    if (word[0] == '-' && std::strcmp(word, "-acquire") == 0) {
        if (alive(inst)) {
            inst->owned = 1;
            Bind_Acquire(inst->address);
        }
        return TCL_OK;
    }
    if (word[0] == '-' && std::strcmp(word, "-disown") == 0) {
        if (inst->owned && alive(inst)) Bind_Disown(inst->address);
        inst->owned = 0;
        return TCL_OK;
    }
    if (word[0] == '-' && std::strcmp(word, "-delete") == 0) {
        Tcl_DeleteCommandFromToken(interp, inst->command);
        return TCL_OK;
    }
    const BindMethod* method = inst->last_method;
    if (!method || std::strcmp(method->name, word) != 0) method = find_method(inst->cls, word);
    if (method) {
        inst->last_method = method;
        if (!alive(inst)) return stale_error(interp, inst);
        return call_accessor(method->proc, inst, interp, objc, objv, 0, 1);
    }
    if (std::strcmp(word, "cget") == 0) return cget(inst, interp, objc, objv);
    if (std::strcmp(word, "configure") == 0) return configure(inst, interp, objc, objv);
    return invalid_method(interp, inst->cls);
}

void Bind_ObjectDeleted(ClientData data) {
    auto* inst = static_cast<BindInstance*>(data);
    if (inst->owned && alive(inst) && Bind_Disown(inst->address))
        inst->cls->destructor(inst->address);
    inst->serial = 0;  // reaches no object from now on
    Tcl_EventuallyFree(inst, free_record);
}

int Bind_ClassCommand(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    const auto* cls = static_cast<const BindClass*>(data);
    if (!cls) {
        return Bind_Fail(interp, "tickmetrics: internal runtime error. No class object defined.",
                         "OBJECT");
    }
    const char* name = nullptr;
    int wrap_at = 0;          // position of the handle to wrap, or 0 to construct
    bool from_first = false;  // the constructor gets the words from objv[1] on
    const char* first = objc > 1 ? Tcl_GetString(objv[1]) : "";
    if (objc == 1) {
    } else if (std::strcmp(first, "-this") == 0) {
        wrap_at = 2;
    } else if (std::strcmp(first, "-args") == 0) {
        from_first = true;
    } else {
        name = first;
        from_first = true;
        if (objc >= 3 && std::strcmp(Tcl_GetString(objv[2]), "-this") == 0) wrap_at = 3;
    }

    Tcl_Obj* handle = nullptr;
    int owned = 0;
    if (wrap_at) {
        if (wrap_at >= objc) return Bind_Fail(interp, "wrong # args.", "ARGS");
        handle = Tcl_DuplicateObj(objv[wrap_at]);
    } else {
        if (!cls->constructor) return Bind_Fail(interp, "No constructor available.", "OBJECT");
        int rc = from_first ? cls->constructor(nullptr, interp, objc - 1, objv + 1)
                            : cls->constructor(nullptr, interp, objc, objv);
        if (rc != TCL_OK) return rc;
        handle = Tcl_DuplicateObj(Tcl_GetObjResult(interp));
        owned = 1;
    }
    Tcl_IncrRefCount(handle);
    if (!name) name = Tcl_GetString(handle);
    void* address = nullptr;
    if (Bind_ParseHandle(interp, Tcl_GetString(handle), &address, cls->type, 1) != TCL_OK) {
        Tcl_DecrRefCount(handle);
        return TCL_ERROR;
    }
    BindInstance* inst = new_record(handle, address, cls, owned);
    Tcl_DecrRefCount(handle);
    create_command(interp, name, inst);
    if (wrap_at) Tcl_ResetResult(interp);
    return TCL_OK;
}

}  // namespace runtime
