// The command procedure pattern: parse the arguments, turn the handle back
// into the TSIC, call one operation, and turn its status and output into the
// interpreter result.  One template serves every operation whose arguments
// are type letters and integers; the list commands have their own.
#pragma once

#include "runtime/bind.h"
#include "store/tsic.h"

#include <cstdint>
#include <tuple>
#include <type_traits>
#include <utility>
#include <vector>

extern const BindType kTSICType;

// The status message of a failed operation.
int StatusError(Tcl_Interp* interp, int status);
// The error of a command that could not get memory; the store is unchanged.
int MemoryError(Tcl_Interp* interp);
// The TSIC named by a handle or object command; "NULL" is no TSIC.
int ParseSelf(Tcl_Interp* interp, Tcl_Obj* self, TSIC** out);

inline Tcl_Obj* NewValue(int value) { return Tcl_NewIntObj(value); }
inline Tcl_Obj* NewValue(std::int64_t value) { return Tcl_NewWideIntObj(value); }
inline Tcl_Obj* NewValue(double value) { return Tcl_NewDoubleObj(value); }

template <typename T>
void SetResult(Tcl_Interp* interp, const T& value) {
    Tcl_SetObjResult(interp, NewValue(value));
}

template <typename T>
void SetResult(Tcl_Interp* interp, const std::vector<T>& values) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const T& value : values) Tcl_ListObjAppendElement(nullptr, list, NewValue(value));
    Tcl_SetObjResult(interp, list);
}

template <typename A, typename B>
void SetResult(Tcl_Interp* interp, const std::pair<A, B>& values) {
    Tcl_Obj* both[] = {NewValue(values.first), NewValue(values.second)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, both));
}

// Picks one variant of an overloaded operation.
template <typename... A>
constexpr auto Variant(int (TSIC::*op)(A...) const) {
    return op;
}

// The cheap tests of the overload dispatchers, which leave no message.
inline bool IsInteger(Tcl_Obj* obj) {
    Tcl_WideInt value = 0;
    return Tcl_GetWideIntFromObj(nullptr, obj, &value) == TCL_OK;
}

inline bool IsLetter(Tcl_Obj* obj) {
    Tcl_Size length = 0;
    Tcl_GetStringFromObj(obj, &length);
    return length == 1;
}

// Runs a command body; memory that cannot be had fails the command instead of
// unwinding into the interpreter.
template <typename Body>
int Guarded(Tcl_Interp* interp, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return MemoryError(interp);
    }
}

namespace detail {

// The last argument of an operation is its output when it is a non-const
// reference; the arguments before it come from the command's words.
template <typename... A>
constexpr bool HasOutput() {
    if constexpr (sizeof...(A) == 0) {
        return false;
    } else {
        using Last = std::tuple_element_t<sizeof...(A) - 1, std::tuple<A...>>;
        return std::is_lvalue_reference_v<Last> && !std::is_const_v<std::remove_reference_t<Last>>;
    }
}

// The words of an operation parsed into its arguments, and the TSIC that
// the handle names.
template <const char* Format, typename... A>
struct Call {
    static constexpr bool has_output = HasOutput<A...>();
    static constexpr std::size_t inputs = has_output ? sizeof...(A) - 1 : sizeof...(A);
    // The handle, then the operation's inputs.
    template <std::size_t... I>
    static constexpr bool fits(std::index_sequence<I...>) {
        return Bind_FormatFits<Tcl_Obj*,
                               std::remove_cvref_t<std::tuple_element_t<I, std::tuple<A...>>>...>(
            Format);
    }
    static_assert(fits(std::make_index_sequence<inputs>{}),
                  "the format's letters do not match the operation's parameters");

    std::tuple<std::remove_cvref_t<A>...> args{};
    TSIC* self = nullptr;

    int parse(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        auto targets = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return Bind_ParseArgs(interp, objc, objv, Format, static_cast<void*>(nullptr),
                                  static_cast<void*>(&std::get<I>(args))...);
        };
        if (targets(std::make_index_sequence<inputs>{}) != TCL_OK) return TCL_ERROR;
        return ParseSelf(interp, objv[1], &self);
    }

    template <auto Op>
    int invoke() {
        return std::apply([&](auto&... values) { return (self->*Op)(values...); }, args);
    }

    auto& output() { return std::get<inputs>(args); }
};

template <auto Op, const char* Format, typename... A>
int Run(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    Call<Format, A...> call;
    if (call.parse(interp, objc, objv) != TCL_OK) return TCL_ERROR;
    int status = call.template invoke<Op>();
    if (status != TSIC_OK) return StatusError(interp, status);
    if constexpr (Call<Format, A...>::has_output) {
        SetResult(interp, call.output());
    } else {
        SetResult(interp, TSIC_OK);
    }
    return TCL_OK;
}

template <auto Op, const char* Format, typename... A>
int Dispatch(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int (TSIC::*)(A...) const) {
    return Run<Op, Format, A...>(interp, objc, objv);
}

template <auto Op, const char* Format, typename... A>
int Dispatch(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int (TSIC::*)(A...)) {
    return Run<Op, Format, A...>(interp, objc, objv);
}

}  // namespace detail

// The command procedure of one TSIC operation with the given format string.
template <auto Op, const char* Format>
int Command(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return Guarded(interp, [&] { return detail::Dispatch<Op, Format>(interp, objc, objv, Op); });
}

// The dispatcher of an operation with two variants, one without and one with
// a type letter: the arguments are tested cheaply, without messages, and the
// call goes unchanged to the variant that fits.
template <Tcl_ObjCmdProc* Plain, Tcl_ObjCmdProc* Typed, const char* Message>
int Overloaded(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto is_self = [&] {
        void* address = nullptr;
        return Bind_ParseHandle(interp, Tcl_GetString(objv[1]), &address, &kTSICType, 0) == TCL_OK;
    };
    if (objc == 3 && is_self() && IsInteger(objv[2])) return Plain(data, interp, objc, objv);
    if (objc == 4 && is_self() && IsLetter(objv[2]) && IsInteger(objv[3])) {
        return Typed(data, interp, objc, objv);
    }
    return Bind_Fail(interp, Message, "OVERLOAD");
}
