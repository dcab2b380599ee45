// Averages and channels that R's TTR draws over the prices beyond TA-Lib's
// classic set: Arnaud Legoux's moving average, Donchian's and Keltner's
// channels and the volume-weighted average price over a window.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/volatility.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Overlap Studies";

// The t values ending at each bar weighted by a Gaussian: bar j of the
// window (0 the oldest) by exp(-(j - m)^2 / (2 s^2)), m = floor(offset (t -
// 1)), s = t / sigma, over the sum of the weights.  Every window is summed
// afresh: O(t) a bar.
std::size_t alma(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double m = std::floor(params[1] * static_cast<double>(t - 1));
    const double s = static_cast<double>(t) / params[2];
    std::vector<double> weight(t);
    double total = 0.0;
    for (std::size_t j = 0; j < t; ++j) {
        const double d = static_cast<double>(j) - m;
        weight[j] = std::exp(-d * d / (2.0 * s * s));
        total += weight[j];
    }
    for (double& w : weight) w /= total;
    for (std::size_t i = t - 1; i < in.n; ++i) {
        const double* x = in.real + (i + 1 - t);
        double sum = 0.0;
        for (std::size_t j = 0; j < t; ++j) sum += weight[j] * x[j];
        out[0][i] = sum;
    }
    return t - 1;
}

// The highest high and the lowest low of the t bars ending at each bar, and
// their midpoint.
std::size_t donchian(const Inputs& in, const double* params, double* const* out) {
    return window_extremes<double>(in.high, in.low, 0, in.n, whole(params[0]),
                                   [&](std::size_t i, double highest, double lowest) {
                                       out[0][i] = highest;
                                       out[1][i] = 0.5 * (highest + lowest);
                                       out[2][i] = lowest;
                                   });
}

// The exponential average of the typical price (H + L + C) / 3 over t bars,
// seeded with the mean of its first t (from bar t - 1), and m times the
// average true range of t bars (from bar t) above and below it.  The
// average true range and the exponential average are its state columns.
std::size_t kc(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const double m = params[1];
    if (in.n < t) return in.n;
    double* atr = out[3];
    double* const* state = out + 4;
    EmaChain<1> average{{EmaStage(static_cast<int>(t))}};
    std::size_t start = 0;
    if (from > t - 1 && average.resume(state, from - 1)) start = from;
    for (std::size_t i = start; i < in.n; ++i) {
        const double typical = (in.high[i] + in.low[i] + in.close[i]) / 3.0;
        const double middle = ema_step(average.stage[0], typical);
        if (i >= t - 1) out[1][i] = middle;
        average.keep(state, i);
    }
    const std::size_t first = average_true_range(in, t, atr, start);
    for (std::size_t i = first > start ? first : start; i < in.n; ++i) {
        out[0][i] = out[1][i] + m * atr[i];
        out[2][i] = out[1][i] - m * atr[i];
    }
    return t - 1;
}

// The bands start a bar after the middle line.
std::size_t kc_lead(const double*, int output) { return output == 1 ? 0 : 1; }

// The sum of close x volume over the sum of volume over t bars, as vwma
// answers it, from vwma's state columns; NaN for a window without volume.
std::size_t vwap(const Inputs& in, const double* params, double* const* columns, std::size_t from) {
    static const Resume vwma = row_named(kTulipOverlapFunctions, "vwma").resume;
    return vwma(in, params, columns, from);
}

constexpr Function kc_row() {
    Function row = recurrence<kc, 3, 3>({"kc",
                                         kGroup,
                                         kHigh | kLow | kClose,
                                         {period(20, 1), multiplier("multiplier", 2)},
                                         {Output{"upper"}, Output{"middle"}, Output{"lower"}}});
    row.lead = kc_lead;
    return row;
}

constexpr Function kRows[] = {
    {"alma",
     kGroup,
     kReal,
     {period(9, 1),
      {"offset", ParamType::kReal, 0.85, 0, 1},
      {"sigma", ParamType::kReal, 6, 0.001, kMaxPeriod}},
     {kValue},
     alma,
     kPeriodWindow},
    {"donchian",
     kGroup,
     kHigh | kLow,
     {period(20, 1)},
     {Output{"upper"}, Output{"middle"}, Output{"lower"}},
     donchian,
     kPeriodWindow},
    kc_row(),
    recurrence<vwap, 1, 4>({"vwap", kGroup, kClose | kVolume, {period(10, 1)}, {kValue}}),
};

}  // namespace

constinit const std::span<const Function> kTtrOverlapFunctions{kRows};

}  // namespace ta
