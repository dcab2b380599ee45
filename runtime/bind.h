// The Tcl binding runtime: registration tables, pointer types and handles,
// the live-object registry, the argument parser, the status constants, and
// the class and object commands.
#pragma once

#include <tcl.h>

#include <cstddef>
#include <cstdint>
#include <type_traits>

// Tcl 9 hands out lengths and counts as Tcl_Size; Tcl 8.6 as int.
#ifndef TCL_SIZE_MAX
typedef int Tcl_Size;
#endif

namespace runtime {

struct BindClass;

// A pointer type: handles of this type end in its name.
struct BindType {
    const char* name;
    const char* display;
    const BindClass* cls;
};

struct BindMethod {
    const char* name;
    Tcl_ObjCmdProc* proc;
};

struct BindAttribute {
    const char* name;
    Tcl_ObjCmdProc* getter;
    Tcl_ObjCmdProc* setter;
};

struct BindClass {
    const char* name;
    const BindType* type;
    Tcl_ObjCmdProc* constructor;
    void (*destructor)(void* address);
    const BindMethod* methods;
    std::size_t method_count;
    const BindAttribute* attributes;
    std::size_t attribute_count;
    const BindClass* const* bases;
    std::size_t base_count;
};

struct BindCommand {
    const char* name;
    Tcl_ObjCmdProc* proc;
    ClientData client_data;
};

struct BindConstant {
    const char* name;
    int value;
};

// The commands of one namespace: created there and exported from it, but
// for the one named `unexported` (a name such as info, which an import would
// put over Tcl's own).
struct BindNamespace {
    const char* name;
    const BindCommand* commands;
    std::size_t command_count;
    const char* unexported = nullptr;
};

// Tables that the package entry hands to the runtime.
struct BindTables {
    const BindNamespace* const* namespaces;
    std::size_t namespace_count;
    const BindType* const* types;
    std::size_t type_count;
    const BindConstant* constants;
    std::size_t constant_count;
};

// A hash table of one thread.  Trivially destructible on purpose: it stays
// usable while the thread's interpreters are torn down, whatever order the
// thread's exit runs in; a thread exit handler releases it and, through
// `release`, what its entries hold.
struct BindThreadTable {
    bool ready;
    Tcl_HashTable table;
    int key_type;
    void (*release)(ClientData value);
};

// The table, set up on first use in its thread.
Tcl_HashTable& Bind_Table(BindThreadTable& table);
// The entry of the key, or null (also when the table was never set up).
inline Tcl_HashEntry* Bind_Find(BindThreadTable& table, const void* key) {
    return table.ready ? Tcl_FindHashEntry(&table.table, static_cast<const char*>(key)) : nullptr;
}

// Package entry.
int Bind_InitPackage(Tcl_Interp* interp, const BindTables& tables);

// Type registry: registers the types once per process.
void Bind_RegisterTypes(const BindType* const* types, std::size_t count);

// Live objects of the calling thread.  Every object that a handle may name is
// entered here on creation and removed on destruction; a handle is honoured
// only while its address is live with the handle's type, and only in the
// thread that made the object.  Serial numbers are unique per object made.
std::uint64_t Bind_AddLive(void* address, const BindType* type);
void Bind_RemoveLive(void* address);
// The serial number of the live object at the address with that type, or 0.
std::uint64_t Bind_LiveSerial(const void* address, const BindType* type);

// Handles.
enum { kHandleSize = 1 + 2 * sizeof(void*) + 64 };
void Bind_FormatHandle(char* buffer, std::size_t size, const void* address, const BindType* type);
int Bind_ParseHandle(Tcl_Interp* interp, const char* text, void** out, const BindType* expected,
                     int report);
Tcl_Obj* Bind_NewInstance(Tcl_Interp* interp, void* address, const BindType* type);

// Argument parsing.  Targets follow the format string's letters; the length
// after "s#" goes to a Tcl_Size.
int Bind_ParseArgs(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], const char* format, ...);
// The letter of Bind_ParseArgs whose target is a T, 0 where none is.
template <typename T>
constexpr char Bind_LetterOf() {
    if constexpr (std::is_same_v<T, int>) return 'i';
    if constexpr (std::is_same_v<T, long>) return 'l';
    if constexpr (std::is_same_v<T, short>) return 'h';
    if constexpr (std::is_same_v<T, unsigned char>) return 'b';
    if constexpr (std::is_same_v<T, double>) return 'd';
    if constexpr (std::is_same_v<T, float>) return 'f';
    if constexpr (std::is_same_v<T, char>) return 'c';
    if constexpr (std::is_same_v<T, Tcl_Obj*>) return 'o';
    return 0;
}
// Whether the letters of a format, up to its usage text, are those of
// targets of the types A in order, one target each (an optional mark '|'
// and the capitals of constant names aside): checked as a command is
// compiled, against the parameters of what it calls.
template <typename... A>
constexpr bool Bind_FormatFits(const char* format) {
    constexpr char letters[] = {Bind_LetterOf<A>()..., 0};
    std::size_t k = 0;
    for (const char* letter = format; *letter && *letter != ':' && *letter != ';'; ++letter) {
        if (*letter == '|') continue;
        const char kind = *letter >= 'A' && *letter <= 'Z' ? *letter - 'A' + 'a' : *letter;
        if (k == sizeof...(A) || kind != letters[k]) return false;
        ++k;
    }
    return k == sizeof...(A);
}
// A 32-bit signed integer from a Tcl value; a value outside the range fails
// with "integer value too large to represent", never wraps.
int Bind_GetInt32(Tcl_Interp* interp, Tcl_Obj* obj, int* out);
// A double from a Tcl value, NaN included (Tcl's own reading refuses it):
// the command that reads the parameter refuses what it cannot take, naming
// the parameter.  Other values than numbers fail with Tcl's message.
int Bind_GetDouble(Tcl_Interp* interp, Tcl_Obj* obj, double* out);

// Constants.
void Bind_DefineConstants(Tcl_Interp* interp, const BindConstant* rows, std::size_t count);
Tcl_Obj* Bind_LookupConstant(const char* name);

// Errors: a static message and the error code {TICKMETRICS kind}.
int Bind_Fail(Tcl_Interp* interp, const char* message, const char* kind);

// Class and object commands.
int Bind_ClassCommand(ClientData cls, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
int Bind_ObjectCommand(ClientData inst, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
void Bind_ObjectDeleted(ClientData inst);
void Bind_Acquire(void* address);
int Bind_Disown(void* address);
int Bind_IsOwned(void* address);
// The handle value of one of our object commands, or null when the object it
// was made for is gone.
Tcl_Obj* Bind_InstanceHandle(ClientData inst);
// Creates an object command of the given name for the live object, not owned.
void Bind_NewObjectCommand(Tcl_Interp* interp, const char* name, void* address,
                           const BindClass* cls);

}  // namespace runtime
