// Volatility measures that Tulip Indicators has beyond TA-Lib's classic set:
// Chaikin's volatility, Dorsey's mass index, the annualized volatility of
// the returns and the standard error of the mean.
#include "kernels/block_moments.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/statistic.h"
#include "ta/wide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Volatility Indicators";

// 100 (E - E t bars before) / E t bars before, E the exponential average
// of high - low seeded with bar 0's; from bar 2t - 1, NaN after a range of
// 0.  E after each bar is its state: from bar 1 on it goes on from E at the
// bar before.
std::size_t cvi(const Inputs& in, const double* params, double* const* columns, std::size_t from) {
    const int t = static_cast<int>(params[0]);
    const std::size_t lag = static_cast<std::size_t>(t);
    const std::size_t begin = 2 * lag - 1;
    if (in.n <= begin) return in.n;
    // Within the warm-up the store kept no state: from the first bar.
    if (from <= begin) from = 0;
    double* range = columns[1];
    Blend average(1, smoothing_constant(t));
    if (from > 0) average.resume(range[from - 1]);
    for (std::size_t i = from; i < in.n; ++i) {
        average.feed(in.high[i] - in.low[i]);
        range[i] = average.value();
        if (i >= begin) {
            const double old = range[i - lag];
            columns[0][i] = quotient(100.0 * (range[i] - old), old);
        }
    }
    return begin;
}

// The sum over t bars of E / EMA(E), E the 9-bar exponential average of
// high - low: each average settles over 8 bars, E from bar 0 and its own
// average seeded with its value at bar 8, and the ratios are taken from
// bar 16 on.  The two averages and the sum after each bar are its state
// columns.
std::size_t massi(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    constexpr int kPeriod = 9;
    constexpr std::size_t kSettling = kPeriod - 1;
    constexpr std::size_t kSettled = 2 * kSettling;
    const std::size_t t = whole(params[0]);
    const std::size_t begin = kSettled + t - 1;
    if (in.n <= begin) return in.n;
    const double k = smoothing_constant(kPeriod);
    EmaStage range(1, k), average(1, k);
    double* ranges = out[1];
    double* averages = out[2];
    double* sums = out[3];
    const auto ratio_at = [&](std::size_t i) { return quotient(ranges[i], averages[i]); };
    double sum = 0.0;  // of ratios near 1, slid by one difference a bar
    std::size_t i = 0;
    if (from > begin) {
        range.resume(ranges[from - 1]);
        average.resume(averages[from - 1]);
        sum = sums[from - 1];
        i = from;
    }
    for (; i < in.n; ++i) {
        range.feed(in.high[i] - in.low[i]);
        ranges[i] = range.value();
        if (i < kSettling) continue;
        average.feed(range.value());
        averages[i] = average.value();
        if (i < kSettled) continue;
        // The ratio t bars before leaves the sum (0 while there is none).
        sum += ratio_at(i) - (i >= kSettled + t ? ratio_at(i - t) : 0.0);
        sums[i] = sum;
        if (i >= begin) out[0][i] = sum;
    }
    return begin;
}

// The returns x / x before - 1 of bars [from, n).
void simple_returns(const double* x, std::size_t from, std::size_t n, double* returns) {
    for (std::size_t i = from; i < n; ++i) returns[i] = x[i] / x[i - 1] - 1.0;
}

// The population standard deviation of the t returns x / x before - 1
// ending at each bar, times sqrt(252): (t - 1) / t of their sample variance,
// the windows slid in blocks.  A return after a zero x is undefined, and so
// is every window that holds it: NaN.  The returns are its state column: the
// windows of new bars take the returns before them as they were.
std::size_t hvol(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    double* returns = out[1];
    kernels::BlockMoments<1, 0> moments({returns}, 1, t);
    if (in.n <= moments.begin()) return in.n;
    // Within the warm-up the store kept no returns: from the first bar.
    if (from <= moments.begin()) from = 0;
    wide<simple_returns>(in.build, in.real, std::max<std::size_t>(from, 1), in.n, returns);
    const double w = static_cast<double>(t);
    const double k = 252.0 * (w - 1.0) / w;
    double* volatility = out[0];
    const auto answer = [volatility, k](std::size_t i, bool defined,
                                        const std::array<double, 1>& v) {
        volatility[i] = defined ? std::sqrt(k * v[0]) : kNaN;
    };
    wide<kernels::slide<decltype(moments), decltype(answer)>>(in.build, &moments, from, in.n,
                                                              answer);
    return moments.begin();
}

// The square roots of x[from, n), times k.
void scaled_roots(double* x, std::size_t from, std::size_t n, double k) {
    for (std::size_t i = from; i < n; ++i) x[i] = std::sqrt(x[i]) * k;
}

// The population standard deviation over t bars divided by sqrt(t).
std::size_t stderror(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const std::size_t begin = dispersion(in.real, in.whole, in.n, t, out[0]);
    const double w = static_cast<double>(t);
    wide<scaled_roots>(in.build, out[0], begin, in.n, 1.0 / (w * std::sqrt(w)));
    return begin;
}

constexpr Function kRows[] = {
    recurrence<cvi, 1, 1>({"cvi", kGroup, kHigh | kLow, {period(10, 1)}, {Output::ratio()}}),
    recurrence<hvol, 1, 1>({"hvol", kGroup, kReal, {period(20, 1)}, {Output::ratio()}}),
    recurrence<massi, 1, 3>({"massi", kGroup, kHigh | kLow, {period(25, 1)}, {Output::ratio()}}),
    {"stderr", "Statistic Functions", kReal, {period(14, 1)}, {kValue}, stderror, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kTulipVolatilityFunctions{kRows};

}  // namespace ta
