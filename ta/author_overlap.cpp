// Overlays defined by their authors alone: Seban's Supertrend.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/volatility.h"

#include <vector>

namespace ta {

namespace {

using namespace beyond;

// The bands lie m ATR(t) above and below (high + low) / 2, ATR as atr answers
// it; each final band only tightens (the upper falls, the lower rises) while
// the close before stayed inside it, and starts again from the bar's own
// band once the close crossed it.  The line is the lower band in an uptrend
// (direction 1) and the upper one in a downtrend (-1): an uptrend turns down
// when the close falls below the lower band, a downtrend up when the close
// rises above the upper one, and the first bar is taken as coming out of a
// downtrend.  From bar t, ATR's first.
std::size_t supertrend(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const double m = params[1];
    std::vector<double> atr(in.n);
    const std::size_t begin = average_true_range(in, t, atr.data());
    double upper = 0.0, lower = 0.0;
    bool up = false;
    for (std::size_t i = begin; i < in.n; ++i) {
        const double middle = (in.high[i] + in.low[i]) / 2.0;
        const double basic_upper = middle + m * atr[i];
        const double basic_lower = middle - m * atr[i];
        const double before = in.close[i - 1];
        const bool first = i == begin;
        upper = first || basic_upper < upper || before > upper ? basic_upper : upper;
        lower = first || basic_lower > lower || before < lower ? basic_lower : lower;
        up = up ? !(in.close[i] < lower) : in.close[i] > upper;
        out[0][i] = up ? lower : upper;
        out[1][i] = up ? 1.0 : -1.0;
    }
    return begin;
}

constexpr Function rows[] = {
    {"supertrend",
     "Overlap Studies",
     kHigh | kLow | kClose,
     {period(10, 1), multiplier("multiplier", 3)},
     {{"line"}, {"direction", OutputType::integer}},
     supertrend},
};

}  // namespace

constinit const std::span<const Function> kAuthorOverlapFunctions{rows};

}  // namespace ta
