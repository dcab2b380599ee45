// TA-Lib's overlap studies: averages and bands drawn over the prices.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <string_view>
#include <vector>

#include "ta/function.h"
#include "ta/hilbert.h"
#include "ta/moving_average.h"
#include "ta/sar.h"
#include "ta/window_extremes.h"

namespace ta {

std::size_t ht_trendline(const Inputs& in, const double* p, double* const* out, std::size_t from);

namespace {

constexpr const char* kGroup = "Overlap Studies";
constexpr double kMaxPeriod = 100000;

constexpr Param period(double fallback, double min = 2) {
    return {"timeperiod", ParamType::kInteger, fallback, min, kMaxPeriod};
}
constexpr Param matype(const char* name = "matype") {
    return {name, ParamType::kMaType, kSma, kSma, kT3};
}
constexpr Output kLine{"real", OutputType::kReal};

int whole(double p) { return static_cast<int>(p); }

// A fixed average type over the one series, by its period.
template <MaType M>
std::size_t average(const Inputs& in, const double* p, double* const* out) {
    return moving_average(M, whole(p[0]), in.real, in.n, out[0]);
}

// An average that goes on from its state columns.
template <MaType M>
std::size_t resumed(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return moving_average(M, whole(p[0]), in.real, in.n, out[0], out + 1, from);
}

// A row of such an average.
template <MaType M>
constexpr Function resumed_row(const char* name) {
    return recurrence<resumed<M>, 1, moving_average_state_columns(M)>(
        {name, kGroup, kReal, {period(30)}, {kLine}});
}

std::size_t ma(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return moving_average(whole(p[1]), whole(p[0]), in.real, in.n, out[0], out + 1, from);
}
int ma_state(const double* p) { return moving_average_state_columns(whole(p[1])); }

std::size_t tillson(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return t3(whole(p[0]), p[1], in.real, in.n, out[0], out + 1, from);
}

std::size_t mesa(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return mama(p[0], p[1], in.real, in.n, out[0], out[1], out + 2, from);
}

// TA-Lib's deviation of a window, as the stddev row of the statistic
// functions computes it (exact for a store's prices).
const Function& stddev_row() {
    static const Function* const row = [] {
        for (const Function& f : kStatisticFunctions)
            if (std::string_view(f.name) == "stddev") return &f;
        return static_cast<const Function*>(nullptr);
    }();
    return *row;
}

// The middle band is the average of the chosen type; the bands lie nbdevup
// and nbdevdn population deviations of the window above and below it.  An
// average that starts before the deviation (MAMA, defined from bar 32, with a
// window longer than 33 bars) is taken as TA-Lib takes it: from its own first
// bar on, so that it lags behind the bands by the bars between the two.  The
// deviation and the state of the average are kept as state columns: from
// bar `from` on the average goes on from its state and the deviation is
// taken over the windows of the bars from there.
std::size_t bbands(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const int t = whole(p[0]), m = whole(p[3]);
    const std::size_t n = in.n;
    const std::size_t lookback = moving_average_lookback(m, t);
    const std::size_t window = static_cast<std::size_t>(t) - 1;
    const std::size_t begin = std::max(lookback, window);
    if (begin >= n) return n;
    if (from <= begin) from = 0;
    double* middle = out[1];
    const std::size_t lag = begin - lookback;
    // The average's state columns seen from where it starts.
    double* state[kMaxAverageStateColumns] = {};
    for (int k = 0; k < moving_average_state_columns(m); ++k) state[k] = out[4 + k] + lag;
    moving_average(m, t, in.real, n - lag, middle + lag, state, from > lag ? from - lag : 0);
    // The deviation over the bars from begin - (t - 1) on: the same windows,
    // its first value on bar begin.  Of whole numbers a window's deviation
    // reads that window alone: from bar `from` on, only the windows of the
    // bars from there are taken.
    const std::size_t first = begin - window;
    const std::size_t skip = in.whole && from > begin ? from - window : first;
    Inputs tail = in;
    tail.n = n - skip;
    tail.real = in.real + skip;
    const double unit[] = {static_cast<double>(t), 1.0};
    double* deviation = out[3] + skip;
    stddev_row().compute(tail, unit, &deviation);
    for (std::size_t i = std::max(begin, from); i < n; ++i) {
        const double d = out[3][i];
        out[0][i] = middle[i] + p[1] * d;
        out[2][i] = middle[i] - p[2] * d;
    }
    return begin;
}

int bbands_state(const double* p) { return 1 + moving_average_state_columns(whole(p[3])); }

// The averages over windows whose sums of a store's prices (whole numbers of
// 32 bits) stay exact in doubles, so that a value depends on its window
// alone: a window reaching t bars back, and the largest of the sums in units
// of the largest price.  Past 2^53 the sums round, and the series is
// computed again from the first bar.
std::size_t exact_window_restart(std::size_t t, double terms, std::size_t kept) {
    if (terms * 0x1p31 > 0x1p53) return 0;
    return kept > t - 1 ? kept - (t - 1) : 0;
}

// WMA's weighted sum holds t (t + 1) / 2 prices; TRIMA's outer sum p1 p2.
std::size_t weighted_restart(double t, std::size_t kept) {
    return exact_window_restart(static_cast<std::size_t>(t), t * (t + 1.0) / 2.0, kept);
}
std::size_t triangular_restart(double t, std::size_t kept) {
    const double p1 = std::floor((t + 1.0) / 2.0), p2 = t - p1 + 1.0;
    return exact_window_restart(static_cast<std::size_t>(t), p1 * p2, kept);
}

std::size_t wma_restart(const double* p, const CandleSettings*, std::size_t kept) {
    return weighted_restart(p[0], kept);
}
std::size_t trima_restart(const double* p, const CandleSettings*, std::size_t kept) {
    return triangular_restart(p[0], kept);
}

// Each bar of mavp reads the window of its own period, at most maxperiod:
// windowed for the averages of a window, from the first bar for the others.
std::size_t mavp_restart(const double* p, const CandleSettings*, std::size_t kept) {
    const double longest = std::max(p[0], p[1]);
    switch (whole(p[2])) {
    case kSma: return exact_window_restart(static_cast<std::size_t>(longest), longest, kept);
    case kWma: return weighted_restart(longest, kept);
    case kTrima: return triangular_restart(longest, kept);
    default: return 0;
    }
}

// The simple average over t bars of term(i), written from bar t - 1 on.  The
// sum after each bar goes to the column state, and from bar `from` past the
// first output on the average goes on from the sum of the bar before.
template <class Term>
std::size_t window_mean(std::size_t t, std::size_t n, Term term, double* out, double* state,
                        std::size_t from) {
    double sum = 0.0;
    std::size_t i = 0;
    if (from >= t) {
        sum = state[from - 1];
        i = from;
    }
    for (; i < n; ++i) {
        sum += term(i);
        if (i >= t) sum -= term(i - t);
        if (i + 1 >= t) out[i] = sum / static_cast<double>(t);
        state[i] = sum;
    }
    return first_output_bar(t - 1, n);
}

// Headley's acceleration bands: the averages of the high widened and of the
// low narrowed by 4 (h - l) / (h + l) of themselves, around that of the close.
// The three sums are its state.
std::size_t accbands(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const std::size_t t = static_cast<std::size_t>(whole(p[0]));
    const double *h = in.high, *l = in.low, *c = in.close;
    // A bar whose high and low sum to 0 widens nothing, as in TA-Lib.
    auto width = [&](std::size_t i) {
        const double sum = h[i] + l[i];
        return sum != 0.0 ? 4.0 * (h[i] - l[i]) / sum : 0.0;
    };
    window_mean(
        t, in.n, [&](std::size_t i) { return h[i] * (1.0 + width(i)); }, out[0], out[3], from);
    window_mean(
        t, in.n, [&](std::size_t i) { return c[i]; }, out[1], out[4], from);
    return window_mean(
        t, in.n, [&](std::size_t i) { return l[i] * (1.0 - width(i)); }, out[2], out[5], from);
}

// A bar's period: its number truncated, then brought into [lo, hi]; a number
// beyond the integers (or NaN) counts as lo, as TA-Lib's conversion has it.
int bar_period(double v, int lo, int hi) {
    if (!(v > -2147483649.0 && v < 2147483648.0)) return lo;
    const auto t = static_cast<std::int64_t>(v);
    return t < lo ? lo : t > hi ? hi : static_cast<int>(t);
}

// Each bar takes the average of its own period.  The average of each period
// met is computed once, started as TA-Lib starts it: with its first output on
// the first output bar of the longest period.
std::size_t mavp(const Inputs& in, const double* p, double* const* out) {
    const int lo = whole(p[0]), hi = whole(p[1]), m = whole(p[2]);
    const std::size_t n = in.n;
    const std::size_t begin = moving_average_lookback(m, std::max(lo, hi));
    if (begin >= n) return n;
    std::vector<int> periods(n - begin);
    for (std::size_t i = begin; i < n; ++i) periods[i - begin] = bar_period(in.real2[i], lo, hi);
    std::vector<int> met = periods;
    std::sort(met.begin(), met.end());
    met.erase(std::unique(met.begin(), met.end()), met.end());
    std::vector<double> average(n);
    for (int t : met) {
        moving_average_from(m, t, in.real, n, begin, average.data());
        for (std::size_t i = begin; i < n; ++i)
            if (periods[i - begin] == t) out[0][i] = average[i];
    }
    return begin;
}

// The middle of the range of the last t bars: (highest high + lowest low) / 2.
std::size_t midrange(const double* high, const double* low, std::size_t n, std::size_t t,
                     double* out) {
    std::vector<double> lowest(n);
    window_extreme_values(low, n, t, Extreme::kLowest, lowest.data());
    const std::size_t begin = window_extreme_values(high, n, t, Extreme::kHighest, out);
    for (std::size_t i = begin; i < n; ++i) out[i] = (out[i] + lowest[i]) / 2.0;
    return begin;
}

std::size_t midpoint(const Inputs& in, const double* p, double* const* out) {
    return midrange(in.real, in.real, in.n, static_cast<std::size_t>(whole(p[0])), out[0]);
}

std::size_t midprice(const Inputs& in, const double* p, double* const* out) {
    return midrange(in.high, in.low, in.n, static_cast<std::size_t>(whole(p[0])), out[0]);
}

std::size_t sar(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const Acceleration a{p[0], p[0], p[1]};
    return parabolic_sar({0.0, 0.0, a, a, false}, in.high, in.low, in.n, out[0], out + 1, from);
}

std::size_t sarext(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const SarParams s{p[0], p[1], {p[2], p[3], p[4]}, {p[5], p[6], p[7]}, true};
    return parabolic_sar(s, in.high, in.low, in.n, out[0], out + 1, from);
}

constexpr double kMaxReal = 3e37;
constexpr Param real(const char* name, double fallback, double min = 0) {
    return {name, ParamType::kReal, fallback, min, kMaxReal};
}
constexpr Output kBands[] = {{"upperband", OutputType::kReal},
                             {"middleband", OutputType::kReal},
                             {"lowerband", OutputType::kReal}};

constexpr Param limit(const char* name, double fallback) {
    return {name, ParamType::kReal, fallback, 0.01, 0.99};
}

constexpr Function kRows[] = {
    recurrence<accbands, 3, 3>({"accbands",
                                kGroup,
                                kHigh | kLow | kClose,
                                {period(20)},
                                {kBands[0], kBands[1], kBands[2]}}),
    recurrence<bbands, 3, 1 + kMaxAverageStateColumns>(
        {"bbands",
         kGroup,
         kReal,
         {period(5), real("nbdevup", 2, -kMaxReal), real("nbdevdn", 2, -kMaxReal), matype()},
         {kBands[0], kBands[1], kBands[2]}},
        bbands_state),
    resumed_row<kDema>("dema"),
    resumed_row<kEma>("ema"),
    recurrence<ht_trendline, 1, DominantCycle::kStateColumns>(
        {"ht_trendline", kGroup, kReal, {}, {kLine}}),
    resumed_row<kKama>("kama"),
    recurrence<mesa, 2, kMamaStateColumns>(
        {"mama",
         kGroup,
         kReal,
         {limit("fastlimit", kMamaFastLimit), limit("slowlimit", kMamaSlowLimit)},
         {{"mama", OutputType::kReal}, {"fama", OutputType::kReal}}}),
    recurrence<ma, 1, kMaxAverageStateColumns>(
        {"ma", kGroup, kReal, {period(30, 1), matype()}, {kLine}}, ma_state),
    {"mavp",
     kGroup,
     kReal | kReal2,
     {{"minperiod", ParamType::kInteger, 2, 2, kMaxPeriod},
      {"maxperiod", ParamType::kInteger, 30, 2, kMaxPeriod},
      matype()},
     {kLine},
     mavp,
     mavp_restart},
    {"midpoint", kGroup, kReal, {period(14)}, {kLine}, midpoint, kPeriodWindow},
    {"midprice", kGroup, kHigh | kLow, {period(14)}, {kLine}, midprice, kPeriodWindow},
    recurrence<sar, 1, kSarStateColumns>(
        {"sar", kGroup, kHigh | kLow, {real("acceleration", 0.02), real("maximum", 0.2)}, {kLine}}),
    recurrence<sarext, 1, kSarStateColumns>(
        {"sarext",
         kGroup,
         kHigh | kLow,
         {real("startvalue", 0, -kMaxReal), real("offsetonreverse", 0),
          real("accelerationinitlong", 0.02), real("accelerationlong", 0.02),
          real("accelerationmaxlong", 0.2), real("accelerationinitshort", 0.02),
          real("accelerationshort", 0.02), real("accelerationmaxshort", 0.2)},
         {kLine}}),
    {"sma", kGroup, kReal, {period(30)}, {kLine}, average<kSma>, kPeriodWindow},
    recurrence<tillson, 1, moving_average_state_columns(kT3)>(
        {"t3",
         kGroup,
         kReal,
         {period(5), {"vfactor", ParamType::kReal, kT3VolumeFactor, 0, 1}},
         {kLine}}),
    resumed_row<kTema>("tema"),
    {"trima", kGroup, kReal, {period(30)}, {kLine}, average<kTrima>, trima_restart},
    {"wma", kGroup, kReal, {period(30)}, {kLine}, average<kWma>, wma_restart},
};

}  // namespace

constinit const std::span<const Function> kOverlapFunctions{kRows};

}  // namespace ta
