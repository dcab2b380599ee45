// Momentum measures that R's TTR has beyond TA-Lib's classic set: Ehlers'
// correlation trend indicator, Pring's know sure thing and Blau's
// stochastic momentum index.
#include "kernels/block_moments.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/statistic.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Momentum Indicators";

// The slopes b in place of their correlations b line / sqrt(spread) at bars
// [from, n): the roots and quotients side by side in a wide build.
void correlations(double* slope, const double* spread, double line, std::size_t from,
                  std::size_t n) {
    for (std::size_t i = from; i < n; ++i)
        slope[i] = quotient(slope[i] * line, std::sqrt(spread[i]));
}

// Pearson's correlation of the t values ending at each bar with the rising
// line 0 .. t - 1: the least-squares slope b times the line's spread over
// the values', b sqrt(Dj / Dx) with D = t Sxx - Sx^2 of each (Dj = t^2 (t^2
// - 1) / 12), exact for whole numbers up to the last quotient.  NaN for a
// flat window.
std::size_t cti(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    std::vector<double> spread(in.n);
    dispersion(in.real, in.whole, in.n, t, spread.data());
    regression(in.real, in.whole, in.n, t, Fit::kSlope, out[0]);
    const double w = static_cast<double>(t);
    const double line = std::sqrt(w * w * (w * w - 1.0) / 12.0);
    wide<correlations>(in.build, out[0], static_cast<const double*>(spread.data()), line, t - 1,
                       in.n);
    return t - 1;
}

// KST's rate-of-change periods, their averages' periods, the signal's
// period and the weights, in the row's order.
constexpr int kRocs = 4;
constexpr int kSignal = 2 * kRocs;
constexpr int kWeights = kSignal + 1;

std::size_t kst_first(const double* params) {
    std::size_t first = 0;
    for (int k = 0; k < kRocs; ++k)
        first = std::max(first, whole(params[k]) + whole(params[kRocs + k]) - 1);
    return first;
}

// The rates of change of x over r bars in percent, 100 (x(i) / x(i - r) -
// 1), at bars [from, n) into out: side by side in a wide build.
void rates_of_change(const double* x, std::size_t r, std::size_t from, std::size_t n, double* out) {
    for (std::size_t i = from; i < n; ++i) out[i] = 100.0 * (quotient(x[i], x[i - r]) - 1.0);
}

// The mean of each window of w terms from bar `first` on, NaN for one that
// holds a term that is not finite.
using WindowMean = kernels::BlockMoments<0, 1>;

// Pring's know sure thing: the sum over k of weight k times the SMA over
// smaperiod k of the rate of change over rocperiod k, from the bar where the
// last of them starts; its signal the SMA of it over signalperiod bars.  A
// zero value leaves a rate of change undefined, and every average that holds
// it: NaN.  Each average's windows are summed as block moments, which read
// a bounded stretch of bars, the signal's the line's columns before `from`:
// it goes on from those of the new bars.  The rates of change are taken wide
// into a column of work (its state column), one average's after the
// other's, for the bars its windows read.
std::size_t kst(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t first = kst_first(params);
    if (in.n <= first) return in.n;
    const std::size_t start = std::max(first, from);
    double* const rates = out[2];
    std::fill(out[0] + start, out[0] + in.n, 0.0);
    for (int k = 0; k < kRocs; ++k) {
        const std::size_t r = whole(params[k]), w = whole(params[kRocs + k]);
        const double weight = params[kWeights + k];
        // A window's block starts at most 2w - 1 bars back.
        wide<rates_of_change>(in.build, in.real, r, std::max(r, start > 2 * w ? start - 2 * w : 0),
                              in.n, rates);
        WindowMean average({rates}, r, w);
        average.slide(start, in.n, [&](std::size_t i, bool defined, const WindowMean::Values& v) {
            out[0][i] += weight * (defined ? v[0] : kNaN);
        });
    }
    WindowMean signal({out[0]}, first, whole(params[kSignal]));
    signal.slide(start, in.n, [&](std::size_t i, bool defined, const WindowMean::Values& v) {
        out[1][i] = defined ? v[0] : kNaN;
    });
    return first;
}

// The signal starts signalperiod - 1 bars after the line.
std::size_t kst_lead(const double* params, int output) {
    return output == 1 ? whole(params[kSignal]) - 1 : 0;
}

// Blau's stochastic momentum index: the close's distance from the middle of
// the q-bar range, C - (HH + LL) / 2, and the range HH - LL, each smoothed
// by an exponential average over r bars and that one over s bars (each
// seeded with the mean of its first values); SMI = 100 x the smoothed
// distance over half the smoothed range, from bar q + r + s - 3; its signal
// the exponential average of it over g bars.  NaN where the smoothed range
// is 0 (a flat stretch), the signal going on from its value before.
// The five averages (the distance's and the range's two passes, the signal)
// and whether all were defined are its state columns.
std::size_t smi(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t q = whole(params[0]), r = whole(params[1]), s = whole(params[2]);
    const std::size_t g = whole(params[3]);
    const std::size_t first = q + r + s - 3;
    if (in.n <= first) return in.n;
    EmaChain<5> averages{{EmaStage(static_cast<int>(r)), EmaStage(static_cast<int>(s)),
                          EmaStage(static_cast<int>(r)), EmaStage(static_cast<int>(s)),
                          EmaStage(static_cast<int>(g))}};
    double* const* state = out + 2;
    std::size_t start = q - 1;
    if (from > first && averages.resume(state, from - 1)) start = from;
    // Each series smoothed twice, the second pass from the first's first bar.
    const auto twice = [&](std::size_t i, int k, double x) {
        const double once = ema_step(averages.stage[k], x);
        return i >= q + r - 2 ? ema_step(averages.stage[k + 1], once) : kNaN;
    };
    window_extremes<double>(
        in.high, in.low, start + 1 - q, in.n, q, [&](std::size_t i, double highest, double lowest) {
            const double distance = twice(i, 0, in.close[i] - 0.5 * (highest + lowest));
            const double range = twice(i, 2, highest - lowest);
            if (i >= first) {
                out[0][i] = 100.0 * quotient(distance, 0.5 * range);
                const double signal = ema_step(averages.stage[4], out[0][i]);
                if (i + 1 >= first + g) out[1][i] = signal;
            }
            averages.keep(state, i);
        });
    return first;
}

// The signal starts signalperiod - 1 bars after the index.
std::size_t smi_lead(const double* params, int output) {
    return output == 1 ? whole(params[3]) - 1 : 0;
}

constexpr Param weight(const char* name, double fallback) {
    return {name, ParamType::kReal, fallback, -kMaxPeriod, kMaxPeriod};
}

constexpr Function kst_row() {
    Function row = recurrence<kst, 2, 1>(
        {"kst",
         kGroup,
         kReal,
         {period("rocperiod1", 10, 1), period("rocperiod2", 15, 1), period("rocperiod3", 20, 1),
          period("rocperiod4", 30, 1), period("smaperiod1", 10, 1), period("smaperiod2", 10, 1),
          period("smaperiod3", 10, 1), period("smaperiod4", 15, 1), period("signalperiod", 9, 1),
          weight("weight1", 1), weight("weight2", 2), weight("weight3", 3), weight("weight4", 4)},
         {Output::ratio("kst"), Output::ratio("signal")}});
    row.lead = kst_lead;
    return row;
}

constexpr Function smi_row() {
    Function row =
        recurrence<smi, 2, 6>({"smi",
                               kGroup,
                               kHigh | kLow | kClose,
                               {period(13, 1), period("smoothperiod1", 25, 1),
                                period("smoothperiod2", 2, 1), period("signalperiod", 9, 1)},
                               {Output::ratio("smi"), Output::ratio("signal")}});
    row.lead = smi_lead;
    return row;
}

constexpr Function kRows[] = {
    {"cti", kGroup, kReal, {period(20)}, {Output::ratio()}, cti, kPeriodWindow},
    kst_row(),
    smi_row(),
};

}  // namespace

constinit const std::span<const Function> kTtrMomentumFunctions{kRows};

}  // namespace ta
