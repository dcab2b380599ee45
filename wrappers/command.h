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

namespace wrappers {

extern const runtime::BindType kTSICType;

// The status message of a failed operation.
int status_error(Tcl_Interp* interp, int status);
// The error of a command that could not get memory; the store is unchanged.
int memory_error(Tcl_Interp* interp);
// The TSIC named by a handle or object command; "NULL" is no TSIC.
int parse_self(Tcl_Interp* interp, Tcl_Obj* self, store::TSIC** out);

inline Tcl_Obj* new_value(int value) { return Tcl_NewIntObj(value); }
inline Tcl_Obj* new_value(std::int64_t value) { return Tcl_NewWideIntObj(value); }
inline Tcl_Obj* new_value(double value) { return Tcl_NewDoubleObj(value); }

template <typename T>
void set_result(Tcl_Interp* interp, const T& value) {
    Tcl_SetObjResult(interp, new_value(value));
}

template <typename T>
void set_result(Tcl_Interp* interp, const std::vector<T>& values) {
    Tcl_Obj* list = Tcl_NewListObj(0, nullptr);
    for (const T& value : values) Tcl_ListObjAppendElement(nullptr, list, new_value(value));
    Tcl_SetObjResult(interp, list);
}

template <typename A, typename B>
void set_result(Tcl_Interp* interp, const std::pair<A, B>& values) {
    Tcl_Obj* both[] = {new_value(values.first), new_value(values.second)};
    Tcl_SetObjResult(interp, Tcl_NewListObj(2, both));
}

// Picks one variant of an overloaded operation.
template <typename... A>
constexpr auto variant(int (store::TSIC::*op)(A...) const) {
    return op;
}

// The cheap tests of the overload dispatchers, which leave no message.
inline bool is_integer(Tcl_Obj* obj) {
    Tcl_WideInt value = 0;
    return Tcl_GetWideIntFromObj(nullptr, obj, &value) == TCL_OK;
}

inline bool is_letter(Tcl_Obj* obj) {
    Tcl_Size length = 0;
    Tcl_GetStringFromObj(obj, &length);
    return length == 1;
}

// Runs a command body; memory that cannot be had fails the command instead of
// unwinding into the interpreter.
template <typename Body>
int guarded(Tcl_Interp* interp, Body&& body) noexcept {
    try {
        return body();
    } catch (...) {
        return memory_error(interp);
    }
}

namespace detail {

// The last argument of an operation is its output when it is a non-const
// reference; the arguments before it come from the command's words.
template <typename... A>
constexpr bool ends_in_output() {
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
    static constexpr bool has_output = ends_in_output<A...>();
    static constexpr std::size_t inputs = has_output ? sizeof...(A) - 1 : sizeof...(A);
    // The handle, then the operation's inputs.
    template <std::size_t... I>
    static constexpr bool fits(std::index_sequence<I...>) {
        return runtime::Bind_FormatFits<
            Tcl_Obj*, std::remove_cvref_t<std::tuple_element_t<I, std::tuple<A...>>>...>(Format);
    }
    static_assert(fits(std::make_index_sequence<inputs>{}),
                  "the format's letters do not match the operation's parameters");

    std::tuple<std::remove_cvref_t<A>...> args{};
    store::TSIC* self = nullptr;

    int parse(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
        auto targets = [&]<std::size_t... I>(std::index_sequence<I...>) {
            return runtime::Bind_ParseArgs(interp, objc, objv, Format, static_cast<void*>(nullptr),
                                           static_cast<void*>(&std::get<I>(args))...);
        };
        if (targets(std::make_index_sequence<inputs>{}) != TCL_OK) return TCL_ERROR;
        return parse_self(interp, objv[1], &self);
    }

    template <auto Op>
    int invoke() {
        return std::apply([&](auto&... values) { return (self->*Op)(values...); }, args);
    }

    auto& output() { return std::get<inputs>(args); }
};

template <auto Op, const char* Format, typename... A>
int run(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    Call<Format, A...> call;
    if (call.parse(interp, objc, objv) != TCL_OK) return TCL_ERROR;
    int status = call.template invoke<Op>();
    if (status != store::TSIC_OK) return status_error(interp, status);
    if constexpr (Call<Format, A...>::has_output) {
        set_result(interp, call.output());
    } else {
        set_result(interp, store::TSIC_OK);
    }
    return TCL_OK;
}

template <auto Op, const char* Format, typename... A>
int dispatch(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[],
             int (store::TSIC::*)(A...) const) {
    return run<Op, Format, A...>(interp, objc, objv);
}

template <auto Op, const char* Format, typename... A>
int dispatch(Tcl_Interp* interp, int objc, Tcl_Obj* const objv[], int (store::TSIC::*)(A...)) {
    return run<Op, Format, A...>(interp, objc, objv);
}

}  // namespace detail

// The command procedure of one TSIC operation with the given format string.
template <auto Op, const char* Format>
int command_proc(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    return guarded(interp, [&] { return detail::dispatch<Op, Format>(interp, objc, objv, Op); });
}

// The dispatcher of an operation with two variants, one without and one with
// a type letter: the arguments are tested cheaply, without messages, and the
// call goes unchanged to the variant that fits.
template <Tcl_ObjCmdProc* Plain, Tcl_ObjCmdProc* Typed, const char* Message>
int overloaded(ClientData data, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]) {
    auto is_self = [&] {
        void* address = nullptr;
        return runtime::Bind_ParseHandle(interp, Tcl_GetString(objv[1]), &address, &kTSICType, 0) ==
               TCL_OK;
    };
    if (objc == 3 && is_self() && is_integer(objv[2])) return Plain(data, interp, objc, objv);
    if (objc == 4 && is_self() && is_letter(objv[2]) && is_integer(objv[3])) {
        return Typed(data, interp, objc, objv);
    }
    return runtime::Bind_Fail(interp, Message, "OVERLOAD");
}

}  // namespace wrappers
