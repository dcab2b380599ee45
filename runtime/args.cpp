// The argument parser and the status constants.
#include "runtime/bind.h"

#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace runtime {

namespace {

void release_value(ClientData value) { Tcl_DecrRefCount(static_cast<Tcl_Obj*>(value)); }

// Per thread, like every Tcl value: a value may not be shared between the
// interpreters of two threads.
thread_local BindThreadTable constants = {false, {}, TCL_STRING_KEYS, release_value};

// The bignum type is not registered by name, so it is told by its name.
bool is_bignum(const Tcl_Obj* obj) {
    return obj->typePtr && std::strcmp(obj->typePtr->name, "bignum") == 0;
}

// The interpreter's own integer and double types, each read off a value of
// it: Tcl 9 no longer registers the integer type by name.
const Tcl_ObjType* type_of(Tcl_Obj* value) {
    Tcl_IncrRefCount(value);
    const Tcl_ObjType* type = value->typePtr;
    Tcl_DecrRefCount(value);
    return type;
}
const Tcl_ObjType* int_obj_type() { return type_of(Tcl_NewIntObj(0)); }
const Tcl_ObjType* double_obj_type() { return type_of(Tcl_NewDoubleObj(0.0)); }

int too_large(Tcl_Interp* interp) {
    if (interp) {
        static const char message[] = "integer value too large to represent";
        Tcl_SetObjResult(interp, Tcl_NewStringObj(message, -1));
        Tcl_SetErrorCode(interp, "ARITH", "IOVERFLOW", message, nullptr);
    }
    return TCL_ERROR;
}

// Appends the usage text and the argument's position to the message.
int argument_error(Tcl_Interp* interp, const char* usage, int position) {
    char number[16];
    std::snprintf(number, sizeof number, "%d", position);
    Tcl_AppendResult(interp, usage, " argument ", number, nullptr);
    return TCL_ERROR;
}

int count_error(Tcl_Interp* interp, const char* message, const char* usage, int position) {
    Bind_Fail(interp, message, "ARGS");
    return argument_error(interp, usage, position);
}

const char* usage_text(const char* format) {
    if (const char* colon = std::strchr(format, ':')) return colon;
    if (const char* semicolon = std::strchr(format, ';')) return semicolon;
    return "";
}

float narrow_to_float(double value) {
    if (value > FLT_MAX) return HUGE_VALF;
    if (value < -FLT_MAX) return -HUGE_VALF;
    return static_cast<float>(value);
}

// Converts one argument for one letter; target may be null (counted only).
int convert(Tcl_Interp* interp, char letter, Tcl_Obj* arg, void* target) {
    long wide = 0;
    double real = 0.0;
    switch (letter) {
    case 'i': return target ? Bind_GetInt32(interp, arg, static_cast<int*>(target)) : TCL_OK;
    case 'l':
    case 'h':
    case 'b':
        if (!target) return TCL_OK;
        if (Tcl_GetLongFromObj(interp, arg, &wide) != TCL_OK) return TCL_ERROR;
        if (letter == 'l') *static_cast<long*>(target) = wide;
        if (letter == 'h') *static_cast<short*>(target) = static_cast<short>(wide);
        if (letter == 'b') *static_cast<unsigned char*>(target) = static_cast<unsigned char>(wide);
        return TCL_OK;
    case 'd':
    case 'f':
        if (!target) return TCL_OK;
        if (Bind_GetDouble(interp, arg, &real) != TCL_OK) return TCL_ERROR;
        if (letter == 'd') *static_cast<double*>(target) = real;
        if (letter == 'f') *static_cast<float*>(target) = narrow_to_float(real);
        return TCL_OK;
    case 'c':
        if (target) *static_cast<char*>(target) = Tcl_GetString(arg)[0];
        return TCL_OK;
    case 'o':
        if (target) *static_cast<Tcl_Obj**>(target) = arg;
        return TCL_OK;
    default: return TCL_OK;
    }
}

}  // namespace

int Bind_GetInt32(Tcl_Interp* interp, Tcl_Obj* obj, int* out) {
    Tcl_WideInt value = 0;
    if (Tcl_GetWideIntFromObj(interp, obj, &value) != TCL_OK) return TCL_ERROR;
    // A value beyond 64 bits may read as a wrapped wide integer: its bignum
    // representation tells it apart.  A value of the interpreter's own
    // integer type is no bignum, which spares the common case that test.
    static const Tcl_ObjType* const int_type = int_obj_type();
    if (value < INT32_MIN || value > INT32_MAX || (obj->typePtr != int_type && is_bignum(obj))) {
        return too_large(interp);
    }
    *out = static_cast<int>(value);
    return TCL_OK;
}

int Bind_GetDouble(Tcl_Interp* interp, Tcl_Obj* obj, double* out) {
    if (Tcl_GetDoubleFromObj(nullptr, obj, out) == TCL_OK) return TCL_OK;
    // Tcl refuses a NaN only once it has read the value as a double.
    static const Tcl_ObjType* const double_type = double_obj_type();
    if (obj->typePtr == double_type) {
        *out = std::nan("");
        return TCL_OK;
    }
    return Tcl_GetDoubleFromObj(interp, obj, out);
}

int Bind_ParseArgs(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format, ...) {
    const char* usage = usage_text(format);
    std::va_list targets;
    va_start(targets, format);
    int rc = TCL_OK;
    int position = 1;
    bool optional = false;
    const char* letter = format;
    for (; *letter && *letter != ':' && *letter != ';'; ++letter) {
        if (*letter == '|') {
            optional = true;
            continue;
        }
        if (position >= objc) {
            if (!optional) rc = count_error(interp, "Wrong # args. ", usage, position);
            va_end(targets);
            return rc;
        }
        Tcl_Obj* arg = objv[position];
        char kind = *letter;
        if (std::isupper(static_cast<unsigned char>(kind))) {
            kind = static_cast<char>(std::tolower(static_cast<unsigned char>(kind)));
            Tcl_Obj* constant = Bind_LookupConstant(Tcl_GetString(arg));
            if (constant && kind != 'o') arg = constant;
        }
        void* target = va_arg(targets, void*);
        if (kind == 's') {
            Tcl_Size length = 0;
            const char* text = Tcl_GetStringFromObj(arg, &length);
            if (target) *static_cast<const char**>(target) = text;
            if (letter[1] == '#') {
                ++letter;
                if (Tcl_Size* size = va_arg(targets, Tcl_Size*)) *size = length;
            }
        } else if (kind == 'p') {
            auto* type = va_arg(targets, const BindType*);
            if (target) {
                rc = Bind_ParseHandle(interp, Tcl_GetString(arg), static_cast<void**>(target), type,
                                      1);
            }
        } else {
            rc = convert(interp, kind, arg, target);
        }
        if (rc != TCL_OK) {
            va_end(targets);
            return argument_error(interp, usage, position);
        }
        ++position;
    }
    va_end(targets);
    if (*letter != ';' && position < objc) {
        return count_error(interp, "Wrong # args.", usage, position);
    }
    return TCL_OK;
}

void Bind_DefineConstants(Tcl_Interp* interp, const BindConstant* rows, std::size_t count) {
    Tcl_HashTable& table = Bind_Table(constants);
    for (std::size_t i = 0; i < count; ++i) {
        Tcl_Obj* value = Tcl_NewIntObj(rows[i].value);
        // This reference becomes the table's own. Taken before the variable is set, it keeps the
        // value alive whatever becomes of the variable.
        Tcl_IncrRefCount(value);
        Tcl_Obj* name = Tcl_NewStringObj(rows[i].name, -1);
        Tcl_IncrRefCount(name);
        Tcl_ObjSetVar2(interp, name, nullptr, value, TCL_GLOBAL_ONLY);
        Tcl_DecrRefCount(name);
        int created = 0;
        Tcl_HashEntry* entry = Tcl_CreateHashEntry(&table, rows[i].name, &created);
        // A name defined again in this thread still holds its earlier value, whose reference must
        // go before the entry is overwritten.
        if (!created) Tcl_DecrRefCount(static_cast<Tcl_Obj*>(Tcl_GetHashValue(entry)));
        Tcl_SetHashValue(entry, value);
    }
}

// The result is borrowed from the calling thread's table. A caller that keeps it past a
// redefinition of the name needs a reference of its own.
Tcl_Obj* Bind_LookupConstant(const char* name) {
    if (!constants.ready) return nullptr;
    if (Tcl_HashEntry* entry = Bind_Find(constants, name)) {
        return static_cast<Tcl_Obj*>(Tcl_GetHashValue(entry));
    }
    std::printf("Searching %s\n", name);
    std::fflush(stdout);
    return nullptr;
}

}  // namespace runtime
