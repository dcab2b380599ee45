// Volatility measures that Tulip Indicators has beyond TA-Lib's classic set:
// Chaikin's volatility, Dorsey's mass index, the annualized volatility of
// the returns and the standard error of the mean.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/statistic.h"

#include <algorithm>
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
// bar 16 on.
std::size_t massi(const Inputs& in, const double* params, double* const* out) {
    constexpr int kPeriod = 9;
    constexpr std::size_t kSettling = kPeriod - 1;
    constexpr std::size_t kSettled = 2 * kSettling;
    const std::size_t t = whole(params[0]);
    const std::size_t begin = kSettled + t - 1;
    if (in.n <= begin) return in.n;
    const double k = smoothing_constant(kPeriod);
    EmaStage range(1, k), average(1, k);
    Recent<double> ratios;
    ratios.reset(static_cast<std::int64_t>(t));
    double sum = 0.0;  // of ratios near 1, slid by one difference a bar
    for (std::size_t i = 0; i < in.n; ++i) {
        range.feed(in.high[i] - in.low[i]);
        if (i < kSettling) continue;
        average.feed(range.value());
        if (i < kSettled) continue;
        const double ratio = quotient(range.value(), average.value());
        sum += ratio - ratios.push(ratio);
        if (i >= begin) out[0][i] = sum;
    }
    return begin;
}

// The population standard deviation of the t returns x / x before - 1
// ending at each bar, times sqrt(252).  The returns' sums slide as
// distances from the first one; a return after a zero x is undefined, and
// so is every window that holds it: NaN, the sums taking it as 0.
std::size_t hvol(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const double* x = in.real;
    // The returns first, in a pass of their own, into the output: each is
    // read before the deviation takes its place.  A return after a zero is
    // an infinity or NaN there.
    double* change = out[0];
    for (std::size_t i = 1; i < in.n; ++i) change[i] = x[i] / x[i - 1] - 1.0;
    const double first = std::isfinite(change[1]) ? change[1] : 0.0;
    const double w = static_cast<double>(t);
    const double k = std::sqrt(252.0) / w;
    Recent<double> returns;
    returns.reset(static_cast<std::int64_t>(t));
    CompensatedSum sum, squares;
    std::size_t after_undefined = 0;  // the bar after the newest undefined return
    for (std::size_t i = 1; i < in.n; ++i) {
        double d = change[i] - first;
        if (!std::isfinite(d)) {
            after_undefined = i + 1;
            d = 0.0;
        }
        const double old = returns.push(d);
        sum += d;
        squares += d * d;
        if (i > t) {
            sum -= old;
            squares -= old * old;
        }
        if (i < t) continue;
        const double s = sum.value();
        const double deviation = std::sqrt(std::max(w * squares.value() - s * s, 0.0)) * k;
        out[0][i] = after_undefined + t > i + 1 ? kNaN : deviation;
    }
    return t;
}

// The population standard deviation over t bars divided by sqrt(t).
std::size_t stderror(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const std::size_t begin = dispersion(in.real, in.whole, in.n, t, out[0]);
    const double w = static_cast<double>(t);
    const double k = 1.0 / (w * std::sqrt(w));
    for (std::size_t i = begin; i < in.n; ++i) out[0][i] = std::sqrt(out[0][i]) * k;
    return begin;
}

constexpr Function kRows[] = {
    recurrence<cvi, 1, 1>({"cvi", kGroup, kHigh | kLow, {period(10, 1)}, {Output::ratio()}}),
    {"hvol", kGroup, kReal, {period(20, 1)}, {Output::ratio()}, hvol},
    {"massi", kGroup, kHigh | kLow, {period(25, 1)}, {Output::ratio()}, massi},
    {"stderr", "Statistic Functions", kReal, {period(14, 1)}, {kValue}, stderror, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kTulipVolatilityFunctions{kRows};

}  // namespace ta
