// The bars namespace: price files read into objects and written from
// answers, bars grouped into longer periods, and a summary of an object.
//
// Every command is one row of a table: its name, its fixed words, its
// options and its usage text; one dispatcher checks the words against the
// row and hands the operation the words and the options' values.
#pragma once

#include "bars/times.h"
#include "wrappers/command.h"

#include <cstdint>
#include <vector>

// The words of one call, checked against its row.
struct BarsCall {
    static constexpr int kMaxOptions = 4;
    Tcl_Obj* const* words = nullptr;     // the fixed words, after the name
    Tcl_Obj* options[kMaxOptions] = {};  // by the option's place in its row, or null
};

struct BarsRow {
    const char* name;
    int (*run)(Tcl_Interp* interp, const BarsCall& call);
    int words;
    const char* const* options;  // null-terminated
    const char* usage;
};

// The operations.
int Bars_Load(Tcl_Interp* interp, const BarsCall& call);
int Bars_Resample(Tcl_Interp* interp, const BarsCall& call);
int Bars_Write(Tcl_Interp* interp, const BarsCall& call);
int Bars_Info(Tcl_Interp* interp, const BarsCall& call);

// Shared by the operations: an error with a message of its own and the code
// {TICKMETRICS kind}, and the list of times in ISO form.
int Bars_Fail(Tcl_Interp* interp, Tcl_Obj* message, const char* kind);
Tcl_Obj* Bars_TimeList(const std::vector<std::int64_t>& times, bars::Clock clock);

// The option names of each operation, in the order of BarsCall::options.
namespace bars_options {
inline constexpr const char* load[] = {"-scale", "-volumescale", "-columns", "-separator", nullptr};
inline constexpr const char* resample[] = {"-by", nullptr};
inline constexpr const char* write[] = {"-header", "-separator", "-scale", "-volumescale", nullptr};
inline constexpr const char* none[] = {nullptr};
}  // namespace bars_options

extern const BindNamespace kBarsNamespace;
