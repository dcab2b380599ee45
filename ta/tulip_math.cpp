// Operators on series that Tulip Indicators has: the crossings of two
// series, the linear and exponential decays and the lag.
#include "ta/beyond.h"
#include "ta/function.h"

#include <algorithm>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Math Operators";

// The higher of the value and the decay before, lowered by 1 / t or
// multiplied by (t - 1) / t; from bar 0, its own output its state.
template <bool Exponential>
std::size_t decay(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    if (in.n == 0) return 0;
    const double t = params[0];
    const double factor = (t - 1.0) / t;
    const double step = 1.0 / t;
    if (from == 0) out[0][0] = in.real[0];
    double value = out[0][from > 0 ? from - 1 : 0];
    for (std::size_t i = std::max<std::size_t>(from, 1); i < in.n; ++i) {
        value = Exponential ? value * factor : value - step;
        value = std::max(in.real[i], value);
        out[0][i] = value;
    }
    return 0;
}

// The value t bars before.
std::size_t lag(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    std::copy(in.real, in.real + (in.n - t), out[0] + t);
    return t;
}

std::size_t lag_reach(const double* params, const CandleSettings*) { return whole(params[0]); }

constexpr Function kRows[] = {
    {"crossany", kGroup, kReal | kReal2, {}, {kCrossed}, crossing<Cross::kAny>, kOneBarBack},
    {"crossover", kGroup, kReal | kReal2, {}, {kCrossed}, crossing<Cross::kOver>, kOneBarBack},
    recurrence<decay<false>, 1, 0>({"decay", kGroup, kReal, {period(5, 1)}, {Output::other()}}),
    recurrence<decay<true>, 1, 0>({"edecay", kGroup, kReal, {period(5, 1)}, {kValue}}),
    {"lag", kGroup, kReal, {period(1, 0)}, {kValue}, lag, reach_back<lag_reach>},
};

}  // namespace

constinit const std::span<const Function> kTulipMathFunctions{kRows};

}  // namespace ta
