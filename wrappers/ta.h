// The ta commands: TA-Lib's functions over a store's bars or lists of numbers.
//
//   tickmetrics::ta::NAME SOURCE ?SOURCE2? ?PARAM ...? ?-price LETTER? ?-from P?
//       ?-to P? ?-at P? ?-nullvalue TEXT? ?-nanvalue TEXT? ?-dict?
//   tickmetrics::ta::NAME LIST ... ?PARAM ...? ?option ...?
//
// One command per row of the function tables: the row drives the parsing of
// the words, the usage text and tickmetrics::ta::info.  A function that reads
// a store's prices takes one store, or one list per series it reads, in
// TA-Lib's order.  A store's prices are read in price units (its ticks over
// its scale), its volumes as they are.  The whole series is computed from the
// first bar of the source, so the options that name bars only choose which
// elements are answered.
#pragma once

#include "ta/function.h"
#include "wrappers/command.h"
#include "wrappers/range_options.h"

#include <cstdint>
#include <vector>

namespace wrappers {

// One series a function reads: a store's bars, or a list of numbers whose
// leading empty (or null-valued) elements are warm-up.
struct TaSource {
    store::TSIC* store = nullptr;
    std::uint64_t serial = 0;    // the store's, while it lives
    std::vector<double> values;  // a list's elements, warm-up ones as 0
    std::int64_t size = 0;       // bars, warm-up included
    std::int64_t warm = 0;       // the elements before the first number
    // Whether a list's numbers are all whole numbers of 32 bits, as a
    // store's ticks are: the function then computes as over a store.
    bool whole = true;
};

// The options of a call, as given.
struct TaOptions {
    RangeOptions range;
    char price = 'c';           // the store series read as the real input
    bool dict = false;          // answer a dict from the output names
    Tcl_Obj* candle = nullptr;  // the -candle word of a pattern, or null
};

// The most series a function reads.
inline constexpr int kTaMaxSources = 6;

// The series a function reads, as Input bits in TA-Lib's order (its real
// input, then the prices, then real2); answers how many.
int ta_inputs(const ta::Function& row, unsigned bits[kTaMaxSources]);
// The name of an Input bit, as info lists it.
const char* ta_input_name(unsigned bit);

// A call parsed: its sources, its parameters in the row's order and its
// options.  A function of a store's prices has one source, a store, or one
// list per series it reads, in the order of ta_inputs.
struct TaCall {
    const ta::Function* function = nullptr;
    TaSource sources[kTaMaxSources];
    int source_count = 1;
    bool lists = false;  // a function of a store's prices given lists
    double params[ta::kMaxParams] = {};
    TaOptions options;
};

// The moving-average types by name, in TA-Lib's order (0 sma ... 8 t3).
extern constinit const char* const kTaMaTypeNames[];

// Parses the words of a call of the row's function into `call`.
int parse_ta_call(Tcl_Interp* interp, const ta::Function& row, int objc, Tcl_Obj* const objv[],
                  TaCall* call);

// Whether the row is one of the candlestick patterns, which read a store's
// four prices under candle settings.
bool is_ta_pattern(const ta::Function& row);

// The candle settings of a pattern call: TA-Lib's, changed for this call
// by the -candle word when one is given (word may be null).
int ta_candle_settings(Tcl_Interp* interp, Tcl_Obj* word, ta::CandleSettings* out);
// tickmetrics::ta::info candle: the settings a pattern call starts from.
int ta_candle_info(Tcl_Interp* interp);

// The command procedure of every function; the client data is its row.
int ta_command(ClientData row, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// tickmetrics::ta::info ?NAME?
int ta_info(ClientData, Tcl_Interp* interp, int objc, Tcl_Obj* const objv[]);
// The row of a function name, or null.
const ta::Function* find_ta_function(const char* name);

// The namespace's commands: info and one per row of the function tables.
extern const runtime::BindNamespace kTaNamespace;

}  // namespace wrappers
