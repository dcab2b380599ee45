// TA-Lib's functions as data: each row names a function, what it reads, its
// optional inputs and its outputs, and points at the computation of its whole
// series.  Nothing here knows of Tcl: the rows drive the ta commands' parsing,
// usage texts and introspection, and the computations are plain loops.
//
// A computation reads n bars (element 0 the oldest) and writes every output
// column from its first output bar on, which it returns: the lookback, i.e.
// TA-Lib's begIndex for the whole input, or n when the input is too short
// for any output.  The warm-up elements before it are left untouched.
// Integer outputs (indices, trend modes, pattern values) are written as
// doubles holding whole numbers.  Every output at bar i depends only on the
// bars up to i, so the element at bar i over a prefix of the bars is that of
// the whole series, except the outputs that a row names as looking ahead.
#pragma once

#include "ta/wide.h"

#include <cstddef>
#include <span>

namespace ta {

// The first output bar over n bars of a function whose lookback is `lookback`:
// n when the series is too short for any.
inline std::size_t first_output_bar(std::size_t lookback, std::size_t n) {
    return lookback < n ? lookback : n;
}

// The series a function reads, as bits.  The five prices are those of a
// store; kReal is one series of numbers (a store's chosen price or a list),
// kReal2 a second one (the other series of beta, correl, add, ...; the
// periods of mavp).
enum Input : unsigned {
    kOpen = 1u << 0,
    kHigh = 1u << 1,
    kLow = 1u << 2,
    kClose = 1u << 3,
    kVolume = 1u << 4,
    kReal = 1u << 5,
    kReal2 = 1u << 6,
};

enum class ParamType { kInteger, kReal, kMaType };

// An optional input: TA-Lib's name without its optIn prefix, in lower case,
// its type, its default and the range it may take (both ends included).
struct Param {
    const char* name = nullptr;
    ParamType type = ParamType::kInteger;
    double fallback = 0.0;
    double min = 0.0;
    double max = 0.0;
};

// An index output is a bar counted from the first bar the function reads;
// the commands count it from the source's first element.
enum class OutputType { kReal, kInteger, kIndex };

// What an output measures, and so how its values change when the prices are
// in another unit: a price or a volume (moves with the unit of its inputs), a
// ratio (unchanged), an integer, or other (a square, a product, a math
// transform, a period, an angle).
enum class OutputKind { kPrice, kVolume, kRatio, kInteger, kOther };

// An output: TA-Lib's name without its outReal/outInteger prefix, in lower
// case (upperband, macdsignal, ...; "real" or "integer" for a lone output),
// and its kind: a price unless named, an integer for integer and index types.
struct Output {
    const char* name = nullptr;
    OutputType type = OutputType::kReal;
    OutputKind kind = type == OutputType::kReal ? OutputKind::kPrice : OutputKind::kInteger;

    static constexpr Output ratio(const char* name = "real") {
        return {name, OutputType::kReal, OutputKind::kRatio};
    }
    static constexpr Output volume(const char* name = "real") {
        return {name, OutputType::kReal, OutputKind::kVolume};
    }
    static constexpr Output other(const char* name = "real") {
        return {name, OutputType::kReal, OutputKind::kOther};
    }
};

// The candle settings of the pattern functions: every threshold is
// factor x the mean of a range over the period bars before the one tested
// (the bar's own range when the period is 0), halved for the shadows range.
enum class CandleRange { kRealBody, kHighLow, kShadows };
struct CandleSetting {
    CandleRange range = CandleRange::kRealBody;
    int period = 0;
    double factor = 0.0;
};
enum CandleSettingName {
    kBodyLong,
    kBodyVeryLong,
    kBodyShort,
    kBodyDoji,
    kShadowLong,
    kShadowVeryLong,
    kShadowShort,
    kShadowVeryShort,
    kNear,
    kFar,
    kEqual,
    kCandleSettingCount
};
struct CandleSettings {
    CandleSetting setting[kCandleSettingCount];
};

// The series of one call, n elements each; a pointer is null where the
// function does not read that series.  candle is never null for a pattern.
struct Inputs {
    std::size_t n = 0;
    const double* open = nullptr;
    const double* high = nullptr;
    const double* low = nullptr;
    const double* close = nullptr;
    const double* volume = nullptr;
    const double* real = nullptr;
    const double* real2 = nullptr;
    const CandleSettings* candle = nullptr;
    // Whether every series is known to hold whole numbers of 32 bits (a
    // store's prices and volumes) and need not be looked at to be summed
    // exactly.
    bool whole = false;
    // The build of the loops that go wide (wide.h).
    Build build = widest_build();
};

// The prices of a store a function may read: the input's bit, the price's
// letter and the series of Inputs it is read into.
struct PriceInput {
    unsigned bit;
    char price;
    const double* Inputs::*field;
};
inline constexpr PriceInput kPriceInputs[] = {{kOpen, 'o', &Inputs::open},
                                              {kHigh, 'h', &Inputs::high},
                                              {kLow, 'l', &Inputs::low},
                                              {kClose, 'c', &Inputs::close},
                                              {kVolume, 'v', &Inputs::volume}};

// params holds one value per Param of the row, in order, each checked
// against its range (integers and moving-average types as whole numbers);
// out holds one column of n elements per Output.
using Compute = std::size_t (*)(const Inputs& in, const double* params, double* const* out);

// For a function whose value at a bar reads no more than a fixed number of
// the bars before it: that number, under the call's parameters and candle
// settings.
using Reach = std::size_t (*)(const double* params, const CandleSettings* candle);

// For a function whose value at a bar reads a bounded stretch of the bars
// before it (a window, one bar's transform, a pattern's candles), over whole
// numbers (a store's prices): the bar from which its series is computed
// again to go on past the first `kept` bars, so that its values from bar
// kept on are those of its whole series; 0 when that is from the first bar.
using Restart = std::size_t (*)(const double* params, const CandleSettings* candle,
                                std::size_t kept);

// The restart of a function whose value at a bar reads R bars before it.
template <Reach R>
std::size_t reach_back(const double* params, const CandleSettings* candle, std::size_t kept) {
    const std::size_t reach = R(params, candle);
    return kept > reach ? kept - reach : 0;
}

// The reaches met most: none (one bar's transform), one bar, the window of
// timeperiod bars ending at the bar, and timeperiod bars before it.
inline std::size_t no_reach(const double*, const CandleSettings*) { return 0; }
inline std::size_t one_bar(const double*, const CandleSettings*) { return 1; }
inline std::size_t period_window(const double* params, const CandleSettings*) {
    return static_cast<std::size_t>(params[0]) - 1;
}
inline std::size_t period_back(const double* params, const CandleSettings*) {
    return static_cast<std::size_t>(params[0]);
}
inline constexpr Restart kPerBar = reach_back<no_reach>;
inline constexpr Restart kOneBarBack = reach_back<one_bar>;
inline constexpr Restart kPeriodWindow = reach_back<period_window>;
inline constexpr Restart kPeriodBack = reach_back<period_back>;

// For a recurrence: its series from bar `from` on, computed from the
// columns at the bars before it, and returning its first output bar as
// Compute does.  columns holds the output columns, then the function's
// state columns: its state after each bar, written beside the outputs so
// that a store can go on from any bar already computed instead of walking
// the warm-up again.  From 0 it is the whole series; a from that the columns
// cannot go on from (within the warm-up) is taken as 0.
using Resume = std::size_t (*)(const Inputs& in, const double* params, double* const* columns,
                               std::size_t from);

// For a recurrence whose state depends on its parameters (an average of a
// chosen type): the state columns it keeps under them.
using StateColumns = int (*)(const double* params);

// For a function whose outputs start at different bars: the bars after the
// first defined one for which output k is still undefined, under the
// call's parameters.
using Lead = std::size_t (*)(const double* params, int output);

// A named choice of a function, given as the option -NAME VALUE: its value
// is one of the names of `values` (null-terminated), the first by default,
// and reaches the computation as its index, after the parameters.
struct Choice {
    const char* name = nullptr;
    const char* const* values = nullptr;
};

inline constexpr int kMaxParams = 13;
inline constexpr int kMaxOutputs = 7;
inline constexpr int kMaxStates = 48;

struct Function {
    const char* name = nullptr;   // TA-Lib's name in lower case
    const char* group = nullptr;  // TA-Lib's group: "Overlap Studies", "Momentum Indicators", ...
    unsigned inputs = 0;          // Input bits
    Param params[kMaxParams] = {};
    Output outputs[kMaxOutputs] = {};
    Compute compute = nullptr;             // null only in a row that recurrence() completes
    Restart restart = nullptr;             // null: a value may read every bar before it
    Resume resume = nullptr;               // null: not a recurrence that goes on from its state
    int state_count = 0;                   // the state columns resume writes after the outputs
    StateColumns state_columns = nullptr;  // null: always `state_count` of them, else at most
    Lead lead = nullptr;                   // null: every output from the first defined bar
    Choice choice = {};                    // a row with one has under kMaxParams parameters
    // Bit k set: output k at a bar depends on the bars after it (a line
    // drawn to a turn known only later), so that a series over a prefix of
    // the bars is not the start of the whole and is never carried on as it
    // stands: such a row is a recurrence whose resumption writes again every
    // element that the new bars change.
    unsigned lookahead = 0;

    // The state columns of a call with these parameters.
    int state_count_under(const double* p) const {
        return state_columns ? state_columns(p) : state_count;
    }

    // The bars after the first defined one before output k's first.
    std::size_t lead_of(const double* p, int k) const { return lead ? lead(p, k) : 0; }

    bool looks_ahead() const { return lookahead != 0; }
    bool looks_ahead(int k) const { return (lookahead >> k) & 1u; }

    int param_count() const {
        int k = 0;
        while (k < kMaxParams && params[k].name) ++k;
        return k;
    }
    // The values a computation reads: the parameters, then the choice.
    int value_count() const { return param_count() + (choice.name ? 1 : 0); }
    int output_count() const {
        int k = 0;
        while (k < kMaxOutputs && outputs[k].name) ++k;
        return k;
    }
};

// The whole series of a recurrence with `outputs` output columns and
// `state_count` state columns, which are made for the call and let go.
std::size_t resume_whole(Resume resume, int outputs, int state_count, const Inputs& in,
                         const double* params, double* const* out);

// The Compute of a recurrence: its whole series.
template <Resume R, int Outputs, int States>
std::size_t whole_series(const Inputs& in, const double* params, double* const* out) {
    static_assert(Outputs <= kMaxOutputs && States <= kMaxStates);
    return resume_whole(R, Outputs, States, in, params, out);
}

// A row made a recurrence's: its whole series from its resumption, with
// Hidden state columns (at most that many, as `under` says, when given).
template <Resume R, int Outputs, int States>
constexpr Function recurrence(Function row, StateColumns under = nullptr) {
    row.compute = whole_series<R, Outputs, States>;
    row.resume = R;
    row.state_count = States;
    row.state_columns = under;
    return row;
}

// The functions of each group, one table per file of this folder.
extern constinit const std::span<const Function> kOverlapFunctions;
extern constinit const std::span<const Function> kMomentumFunctions;
extern constinit const std::span<const Function> kVolumeFunctions;
extern constinit const std::span<const Function> kVolatilityFunctions;
extern constinit const std::span<const Function> kPriceFunctions;
extern constinit const std::span<const Function> kCycleFunctions;
extern constinit const std::span<const Function> kStatisticFunctions;
extern constinit const std::span<const Function> kMathFunctions;
extern constinit const std::span<const Function> kPatternFunctions;
// Those of Tulip Indicators beyond TA-Lib's classic set, by group.
extern constinit const std::span<const Function> kTulipOverlapFunctions;
extern constinit const std::span<const Function> kTulipMomentumFunctions;
extern constinit const std::span<const Function> kTulipVolumeFunctions;
extern constinit const std::span<const Function> kTulipVolatilityFunctions;
extern constinit const std::span<const Function> kTulipMathFunctions;
// Those that the technicalindicators library has, by group.
extern constinit const std::span<const Function> kTechnicalOverlapFunctions;
extern constinit const std::span<const Function> kTechnicalVolumeFunctions;
// Those defined by their authors alone, by group.
extern constinit const std::span<const Function> kAuthorOverlapFunctions;
extern constinit const std::span<const Function> kAuthorMomentumFunctions;
extern constinit const std::span<const Function> kAuthorVolumeFunctions;
extern constinit const std::span<const Function> kAuthorVolatilityFunctions;
extern constinit const std::span<const Function> kAuthorStatisticFunctions;
extern constinit const std::span<const Function> kAuthorMathFunctions;
// Those of R's TTR beyond TA-Lib's classic set, by group.
extern constinit const std::span<const Function> kTtrOverlapFunctions;
extern constinit const std::span<const Function> kTtrMomentumFunctions;
extern constinit const std::span<const Function> kTtrVolumeFunctions;
extern constinit const std::span<const Function> kTtrVolatilityFunctions;
extern constinit const std::span<const Function> kTtrStatisticFunctions;

}  // namespace ta
