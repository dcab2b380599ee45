// Statistics beyond TA-Lib's classic set, each defined by its own words: a
// percentile of a sliding window and the drawdown from the running maximum.
// The percentile's windows are kept in order (kernels/order_window.h).
#include "kernels/order_window.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Statistic Functions";

// The p-th percentile of the t values of each window, linearly interpolated
// between the closest ranks: at rank r = p / 100 (t - 1) of the values in
// order from 0, v(floor r) + (r - floor r)(v(floor r + 1) - v(floor r)).
// From bar t - 1; NaN where the window holds a NaN.
struct Percentiles {
    double fraction;  // r - floor r
    double* out;
    template <class Window>
    void operator()(std::size_t i, const Window& window) const {
        if (window.nans()) {
            out[i] = kNaN;
            return;
        }
        const auto [low, high] = window.ranked();
        out[i] = fraction > 0.0 ? low + fraction * (high - low) : low;
    }
};

void short_percentiles(const double* x, std::size_t n, std::size_t t, std::size_t below, bool keyed,
                       Percentiles answer) {
    kernels::slide_ranked(x, n, t, below, keyed, answer);
}

std::size_t percentile(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double rank = params[1] / 100.0 * static_cast<double>(t - 1);
    const std::size_t below = std::min(static_cast<std::size_t>(rank), t - 1);
    const Percentiles answer{rank - static_cast<double>(below), out[0]};
    if (t <= kernels::kShortWindow) {
        const bool keyed = kernels::whole_keyed(in.real, in.n, t);
        over_whole_windows<short_percentiles>(in.build, t, keyed, in.real, in.n, t, below, keyed,
                                              answer);
    } else {
        kernels::slide_ordered(in.real, t - 1, in.n, t, below, 0, answer);
    }
    return t - 1;
}

std::size_t percentile_reach(const double* params, const CandleSettings*) {
    return whole(params[0]) - 1;
}

// x / the running maximum of x - 1, and the least of it so far, from bar 0:
// NaN at a zero maximum, a NaN x leaving both running values as they were.
// The running maximum is its state column, the least drawdown its output.
std::size_t drawdown(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double highest = from > 0 ? out[2][from - 1] : kNaN;
    double least = from > 0 ? out[1][from - 1] : kNaN;
    for (std::size_t i = from; i < in.n; ++i) {
        highest = std::fmax(highest, in.real[i]);
        const double d = quotient(in.real[i], highest) - 1.0;
        least = std::fmin(least, d);
        out[0][i] = d;
        out[1][i] = least;
        out[2][i] = highest;
    }
    return 0;
}

constexpr Function kRows[] = {
    recurrence<drawdown, 2, 1>(
        {"drawdown", kGroup, kReal, {}, {Output::ratio("drawdown"), Output::ratio("maxdrawdown")}}),
    {"percentile",
     kGroup,
     kReal,
     {period(20, 1), {"percentile", ParamType::kReal, 50, 0, 100}},
     {kValue},
     percentile,
     reach_back<percentile_reach>},
};

}  // namespace

constinit const std::span<const Function> kAuthorStatisticFunctions{kRows};

}  // namespace ta
