// What R's TTR has beyond TA-Lib's classic set from Chaikin's money flow:
// the close location value and the money flow over a window.
#include "kernels/block_moments.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <cstddef>

namespace ta {

namespace {

using namespace beyond;

// Where the close lies in the bar's range, from -1 at the low to 1 at the
// high: ((C - L) - (H - C)) / (H - L).
double location(const Inputs& in, std::size_t i) {
    return quotient((in.close[i] - in.low[i]) - (in.high[i] - in.close[i]), in.high[i] - in.low[i]);
}

// The close location value; NaN for a bar without range.
std::size_t clv(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 0; i < in.n; ++i) out[0][i] = location(in, i);
    return 0;
}

// The money flows of bars [from, n), CLV x V, 0 for a bar without range (as
// Chaikin's accumulation/distribution takes it), into flows: the bars side
// by side in a wide build.
void money_flows(const double* high, const double* low, const double* close, const double* volume,
                 std::size_t from, std::size_t n, double* flows) {
    for (std::size_t i = from; i < n; ++i) {
        const double range = high[i] - low[i];
        const double place = quotient((close[i] - low[i]) - (high[i] - close[i]), range);
        flows[i] = high[i] > low[i] ? place * volume[i] : 0.0;
    }
}

// The sum of CLV x V over the sum of V over t bars, as the quotient of their
// means, the windows summed as block moments; NaN for a window without
// volume.  Each window reads a bounded stretch of bars: it goes on from
// those of the new bars.  The flows are its state column, those of the new
// bars taken wide.
std::size_t cmf(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    using Means = kernels::BlockMoments<0, 2>;
    double* flows = out[1];
    wide<money_flows>(in.build, in.high, in.low, in.close, in.volume, from, in.n, flows);
    Means means({flows, in.volume}, 0, whole(params[0]));
    if (in.n <= means.begin()) return in.n;
    means.slide(from, in.n, [&](std::size_t i, bool defined, const Means::Values& v) {
        out[0][i] = defined ? quotient(v[0], v[1]) : kNaN;
    });
    return means.begin();
}

constexpr Function kRows[] = {
    {"clv", "Price Transform", kHigh | kLow | kClose, {}, {Output::ratio()}, clv, kPerBar},
    recurrence<cmf, 1, 1>({"cmf",
                           "Volume Indicators",
                           kHigh | kLow | kClose | kVolume,
                           {period(20, 1)},
                           {Output::ratio()}}),
};

}  // namespace

constinit const std::span<const Function> kTtrVolumeFunctions{kRows};

}  // namespace ta
