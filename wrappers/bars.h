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

namespace wrappers {

// The words of one call, checked against its row.
struct BarsCall {
    static constexpr int kMaxOptions = 6;
    Tcl_Obj* const* words = nullptr;     // the words, after the name
    int count = 0;                       // how many words there are
    Tcl_Obj* options[kMaxOptions] = {};  // by the option's place in its row, or null
};

// A command's row: it takes `words` words and up to `optional` more (only a
// command without options has optional words), then its options.
struct BarsRow {
    const char* name;
    int (*run)(Tcl_Interp* interp, const BarsCall& call);
    int words;
    int optional;
    const char* const* options;  // null-terminated
    const char* usage;
};

// The operations.
int bars_load(Tcl_Interp* interp, const BarsCall& call);
int bars_resample(Tcl_Interp* interp, const BarsCall& call);
int bars_write(Tcl_Interp* interp, const BarsCall& call);
int bars_info(Tcl_Interp* interp, const BarsCall& call);
int bars_scale(Tcl_Interp* interp, const BarsCall& call);
int bars_column(Tcl_Interp* interp, const BarsCall& call);
int bars_align(Tcl_Interp* interp, const BarsCall& call);
int bars_heikin_ashi(Tcl_Interp* interp, const BarsCall& call);
int bars_renko(Tcl_Interp* interp, const BarsCall& call);
int bars_vwap(Tcl_Interp* interp, const BarsCall& call);

// Shared by the operations: an error with a message of its own and the code
// {TICKMETRICS kind}, and the list of times in ISO form.
int bars_fail(Tcl_Interp* interp, Tcl_Obj* message, const char* kind);
Tcl_Obj* bars_time_list(const std::vector<std::int64_t>& times, bars::Clock clock);
// A scale word (of the option or word `name`): a whole number from 1 to
// 10^9, else {TICKMETRICS PARAM}.  Nothing is read from a null word.
int bars_get_scale(Tcl_Interp* interp, Tcl_Obj* word, const char* name, std::int64_t& out);

// How a list of times must run: the times of bars ascend (a bad time or one
// out of order is {TICKMETRICS FORMAT}); the times to align ascend or repeat
// and are all dates alone or all times of day (else {TICKMETRICS PARAM}).
enum class TimeOrder { kBars, kAligned };
// The times of a list word, named `name` in messages, in seconds; a date
// alone stands for its midnight.
int bars_read_times(Tcl_Interp* interp, Tcl_Obj* list, const char* name, TimeOrder order,
                    std::vector<std::int64_t>& out);
// The times of a TIMES word, one per bar of a source of `bars` bars
// ({TICKMETRICS LISTLENGTH} else), ascending.
int bars_read_bar_times(Tcl_Interp* interp, Tcl_Obj* list, int bars,
                        std::vector<std::int64_t>& out);

// The option names of each operation, in the order of BarsCall::options.
namespace bars_options {
inline constexpr const char* kLoad[] = {"-scale", "-volumescale", "-columns", "-separator",
                                        nullptr};
inline constexpr const char* kResample[] = {"-by", "-label", nullptr};
inline constexpr const char* kWrite[] = {"-header", "-separator", "-scale", "-volumescale",
                                         "-format", "-store",     nullptr};
inline constexpr const char* kColumn[] = {"-from", "-to", nullptr};
inline constexpr const char* kAlign[] = {"-mode", "-nullvalue", nullptr};
inline constexpr const char* kRenko[] = {"-box", nullptr};
inline constexpr const char* kVwap[] = {"-anchor", "-bands", nullptr};
inline constexpr const char* kNone[] = {nullptr};
}  // namespace bars_options

// The usage text of resample, which it also gives when -by is missing.
inline constexpr char kResampleUsage[] = "source target times -by SPAN ?-label first|start?";

extern constinit const runtime::BindNamespace kBarsNamespace;

}  // namespace wrappers
