// TA-Lib's volatility functions: the true range and its Wilder average.
#include "ta/bar_quantities.h"
#include "ta/function.h"
#include "ta/smoothing.h"

namespace ta {

namespace {

std::size_t trange(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 1; i < in.n; ++i) out[0][i] = true_range(in, i);
    return in.n < 1 ? in.n : 1;
}

// Wilder's average of period t: at bar t the mean of the true ranges of bars
// 1 .. t, then (previous (t - 1) + TR) / t.
std::size_t average_true_range(const Inputs& in, std::size_t t, double* out) {
    if (in.n <= t) return in.n;
    WilderStage average(t);
    for (std::size_t i = 1; i < in.n; ++i)
        if (average.feed(true_range(in, i))) out[i] = average.value();
    return t;
}

std::size_t atr(const Inputs& in, const double* params, double* const* out) {
    return average_true_range(in, static_cast<std::size_t>(params[0]), out[0]);
}

// The average as a percentage of the close (0 at a zero close); with period 1
// TA-Lib answers the true range itself, not normalized.
std::size_t natr(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = static_cast<std::size_t>(params[0]);
    const std::size_t begin = average_true_range(in, t, out[0]);
    if (t == 1) return begin;
    for (std::size_t i = begin; i < in.n; ++i)
        out[0][i] = in.close[i] != 0.0 ? out[0][i] / in.close[i] * 100.0 : 0.0;
    return begin;
}

constexpr const char* kGroup = "Volatility Indicators";
constexpr unsigned kBars = kHigh | kLow | kClose;
constexpr Param kPeriod{"timeperiod", ParamType::integer, 14, 1, 100000};
constexpr Output kValue{"real"};

const Function rows[] = {
    {"atr", kGroup, kBars, {kPeriod}, {kValue}, atr},
    {"natr", kGroup, kBars, {kPeriod}, {kValue}, natr},
    {"trange", kGroup, kBars, {}, {kValue}, trange},
};

}  // namespace

const std::span<const Function> kVolatilityFunctions{rows};

}  // namespace ta
