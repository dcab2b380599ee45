// Pointer types, the live-object registry and the handle text of objects.
#include "runtime/bind.h"

#include <atomic>
#include <cstring>
#include <mutex>

namespace runtime {

namespace {

// How many times a name is followed through object commands before the text
// counts as no handle (a command answering with its own name would loop).
constexpr int kMaxCommandHops = 8;

struct LiveEntry {
    std::uint64_t serial;
    const BindType* type;
};

void release_entry(ClientData record) { Tcl_Free(static_cast<char*>(record)); }

// Objects a script never destroyed are the script's, but their entries are
// ours and go with the thread.
thread_local BindThreadTable live = {false, {}, TCL_ONE_WORD_KEYS, release_entry};
std::atomic<std::uint64_t> last_serial{0};

const BindType* const* registered_types = nullptr;
std::size_t registered_type_count = 0;
std::once_flag types_once;

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Decodes the address digits after the leading "_"; returns the text after
// them, or nullptr when they are not all lower-case hex digits.
const char* decode_address(const char* digits, void** address) {
    unsigned char bytes[sizeof(void*)];
    for (std::size_t i = 0; i < sizeof(void*); ++i) {
        int high = hex_value(digits[2 * i]);
        if (high < 0) return nullptr;
        int low = hex_value(digits[2 * i + 1]);
        if (low < 0) return nullptr;
        bytes[i] = static_cast<unsigned char>(high << 4 | low);
    }
    std::memcpy(address, bytes, sizeof(void*));
    return digits + 2 * sizeof(void*);
}

int type_error(Tcl_Interp* interp, const BindType* expected, int report) {
    if (!interp) return TCL_ERROR;
    if (!report) {
        Tcl_ResetResult(interp);
        return TCL_ERROR;
    }
    Tcl_SetResult(interp, const_cast<char*>("Type error. Expected "), TCL_STATIC);
    Tcl_AppendElement(interp, expected->name);
    Tcl_SetErrorCode(interp, "TICKMETRICS", "TYPE", nullptr);
    return TCL_ERROR;
}

int pointer_error(Tcl_Interp* interp, int report) {
    if (!interp) return TCL_ERROR;
    Tcl_ResetResult(interp);
    return report ? Bind_Fail(interp, "Type error. Expected a pointer", "TYPE") : TCL_ERROR;
}

// A command asked for its handle may itself convert names, so that it is
// asked again from within its own answer.  The asks nested under one
// outermost ask share one allowance: otherwise every level would ask up to
// kMaxCommandHops times and such a script would run for exponential time.
constexpr int kMaxNestedAsks = 64;
thread_local int asks_open = 0;
thread_local int asks_left = 0;

enum class Asked { kAnswered, kStale, kNoAnswer };

// Asks the object command of that name for its handle: the command is looked
// up first, so the text is never evaluated as a script and never reaches the
// interpreter's unknown-command handler.  One of our own object commands
// answers from its record, and one whose object is gone does not answer, so
// that its name never reaches another object living at the same address;
// any other command is invoked with the words cget -this.
Asked ask_object_command(Tcl_Interp* interp, const char* name) {
    Tcl_CmdInfo info;
    if (!interp || !Tcl_GetCommandInfo(interp, name, &info)) return Asked::kNoAnswer;
    if (info.objProc == Bind_ObjectCommand && info.deleteProc == Bind_ObjectDeleted) {
        Tcl_Obj* handle = Bind_InstanceHandle(info.objClientData);
        if (!handle) return Asked::kStale;
        Tcl_SetObjResult(interp, Tcl_DuplicateObj(handle));
        return Asked::kAnswered;
    }
    if (asks_open == 0) asks_left = kMaxNestedAsks;
    if (asks_left == 0) return Asked::kNoAnswer;
    --asks_left;
    ++asks_open;
    Tcl_Obj* words[3] = {Tcl_NewStringObj(name, -1), Tcl_NewStringObj("cget", 4),
                         Tcl_NewStringObj("-this", 5)};
    for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
    int rc = Tcl_EvalObjv(interp, 3, words, 0);
    --asks_open;
    for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
    return rc == TCL_OK ? Asked::kAnswered : Asked::kNoAnswer;
}

}  // namespace

void Bind_RegisterTypes(const BindType* const* types, std::size_t count) {
    std::call_once(types_once, [&] {
        registered_types = types;
        registered_type_count = count;
    });
}

std::uint64_t Bind_AddLive(void* address, const BindType* type) {
    int created = 0;
    Tcl_HashEntry* entry =
        Tcl_CreateHashEntry(&Bind_Table(live), static_cast<const char*>(address), &created);
    auto* record = created ? reinterpret_cast<LiveEntry*>(Tcl_Alloc(sizeof(LiveEntry)))
                           : static_cast<LiveEntry*>(Tcl_GetHashValue(entry));
    record->serial = ++last_serial;
    record->type = type;
    Tcl_SetHashValue(entry, record);
    return record->serial;
}

void Bind_RemoveLive(void* address) {
    Tcl_HashEntry* entry = Bind_Find(live, address);
    if (!entry) return;
    Tcl_Free(static_cast<char*>(Tcl_GetHashValue(entry)));
    Tcl_DeleteHashEntry(entry);
}

std::uint64_t Bind_LiveSerial(const void* address, const BindType* type) {
    Tcl_HashEntry* entry = address ? Bind_Find(live, address) : nullptr;
    if (!entry) return 0;
    auto* record = static_cast<const LiveEntry*>(Tcl_GetHashValue(entry));
    return record->type == type ? record->serial : 0;
}

void Bind_FormatHandle(char* buffer, std::size_t size, const void* address, const BindType* type) {
    static const char digits[] = "0123456789abcdef";
    if (!address) {
        std::snprintf(buffer, size, "NULL");
        return;
    }
    unsigned char bytes[sizeof(void*)];
    std::memcpy(bytes, &address, sizeof(void*));
    char hex[2 * sizeof(void*) + 1];
    for (std::size_t i = 0; i < sizeof(void*); ++i) {
        hex[2 * i] = digits[bytes[i] >> 4];
        hex[2 * i + 1] = digits[bytes[i] & 15];
    }
    hex[2 * sizeof(void*)] = '\0';
    std::snprintf(buffer, size, "_%s%s", hex, type->name);
}

int Bind_ParseHandle(Tcl_Interp* interp, const char* text, void** out, const BindType* expected,
                     int report) {
    Tcl_Obj* answer = nullptr;  // keeps an object command's answer alive
    auto finish = [&](int rc) {
        if (answer) Tcl_DecrRefCount(answer);
        return rc;
    };
    for (int hops = 0; text[0] != '_'; ++hops) {
        *out = nullptr;
        if (std::strcmp(text, "NULL") == 0) return finish(TCL_OK);
        Asked asked = hops == kMaxCommandHops ? Asked::kNoAnswer : ask_object_command(interp, text);
        if (asked == Asked::kStale) return finish(type_error(interp, expected, report));
        if (asked == Asked::kNoAnswer) return finish(pointer_error(interp, report));
        Tcl_Obj* next = Tcl_GetObjResult(interp);
        Tcl_IncrRefCount(next);
        if (answer) Tcl_DecrRefCount(answer);
        answer = next;
        text = Tcl_GetString(answer);
    }
    void* address = nullptr;
    const char* type_name = decode_address(text + 1, &address);
    if (!type_name || std::strcmp(type_name, expected->name) != 0 ||
        Bind_LiveSerial(address, expected) == 0) {
        return finish(type_error(interp, expected, report));
    }
    *out = address;
    return finish(TCL_OK);
}

Tcl_Obj* Bind_NewInstance(Tcl_Interp* interp, void* address, const BindType* type) {
    char handle[kHandleSize];
    Bind_FormatHandle(handle, sizeof handle, address, type);
    if (type->cls && interp) Bind_NewObjectCommand(interp, handle, address, type->cls);
    return Tcl_NewStringObj(handle, -1);
}

int Bind_Fail(Tcl_Interp* interp, const char* message, const char* kind) {
    Tcl_SetResult(interp, const_cast<char*>(message), TCL_STATIC);
    Tcl_SetErrorCode(interp, "TICKMETRICS", kind, nullptr);
    return TCL_ERROR;
}

}  // namespace runtime
