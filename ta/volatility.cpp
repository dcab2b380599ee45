// TA-Lib's volatility functions: the true range and its Wilder average.
#include "ta/volatility.h"
#include "kernels/seeded_average.h"
#include "ta/bar_quantities.h"
#include "ta/function.h"

#include <algorithm>

namespace ta {

std::size_t average_true_range(const Inputs& in, std::size_t t, double* out, std::size_t from) {
    if (in.n <= t) return in.n;
    kernels::WilderStage average(t);
    std::size_t i = 1;
    if (from > t) {
        i = from;
        average.resume(out[from - 1]);
    }
    for (; i < in.n; ++i)
        if (average.feed(true_range(in, i))) out[i] = average.value();
    return t;
}

namespace {

std::size_t trange(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 1; i < in.n; ++i) out[0][i] = true_range(in, i);
    return in.n < 1 ? in.n : 1;
}

std::size_t atr(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    return average_true_range(in, static_cast<std::size_t>(params[0]), out[0], from);
}

// The average as a percentage of the close (0 at a zero close); with period 1
// TA-Lib returns the true range itself, not normalized.  The average is
// kept in a state column of its own.
std::size_t natr(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = static_cast<std::size_t>(params[0]);
    const std::size_t begin = average_true_range(in, t, out[1], from);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) {
        const double average = out[1][i];
        out[0][i] = t == 1 ? average : in.close[i] != 0.0 ? average / in.close[i] * 100.0 : 0.0;
    }
    return begin;
}

constexpr const char* kGroup = "Volatility Indicators";
constexpr unsigned kBars = kHigh | kLow | kClose;
constexpr Param kPeriod{"timeperiod", ParamType::kInteger, 14, 1, 100000};
constexpr Output kValue{"real"};

constexpr Function kRows[] = {
    recurrence<atr, 1, 0>({"atr", kGroup, kBars, {kPeriod}, {kValue}}),
    recurrence<natr, 1, 1>({"natr", kGroup, kBars, {kPeriod}, {Output::ratio()}}),
    {"trange", kGroup, kBars, {}, {kValue}, trange, kOneBarBack},
};

}  // namespace

constinit const std::span<const Function> kVolatilityFunctions{kRows};

}  // namespace ta
