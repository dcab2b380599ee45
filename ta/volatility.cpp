// TA-Lib's volatility functions: the true range and its Wilder average.
#include "ta/function.h"

#include <algorithm>
#include <cmath>

namespace ta {

namespace {

// The largest of the bar's range and its distances from the close before.
double true_range(const Inputs& in, std::size_t i) {
    const double previous = in.close[i - 1];
    return std::max({in.high[i] - in.low[i], std::fabs(in.high[i] - previous),
                     std::fabs(in.low[i] - previous)});
}

std::size_t trange(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 1; i < in.n; ++i) out[0][i] = true_range(in, i);
    return in.n < 1 ? in.n : 1;
}

// Wilder's average of period t: at bar t the mean of the true ranges of bars
// 1 .. t, then (previous (t - 1) + TR) / t.
std::size_t average_true_range(const Inputs& in, std::size_t t, double* out) {
    if (in.n <= t) return in.n;
    double sum = 0.0;
    for (std::size_t i = 1; i <= t; ++i) sum += true_range(in, i);
    const double w = static_cast<double>(t);
    double average = sum / w;
    out[t] = average;
    for (std::size_t i = t + 1; i < in.n; ++i) {
        average = (average * (w - 1.0) + true_range(in, i)) / w;
        out[i] = average;
    }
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
