// What R's TTR has beyond TA-Lib's classic set from Chaikin's money flow:
// the close location value and the money flow over a window.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/ttr.h"

#include <array>
#include <cstddef>

namespace ta {

namespace {

using namespace beyond;
using namespace ttr;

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

// The sum of CLV x V over the sum of V over t bars, a bar without range
// adding no flow (as Chaikin's accumulation/distribution takes it); NaN for
// a window without volume.  Each window reads a bounded stretch of bars: it
// goes on from those of the new bars.
std::size_t cmf(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    return slide<2, Means>(
        in, 0, whole(params[0]),
        [&](std::size_t i, std::array<double, 2>& y) {
            y = {in.high[i] > in.low[i] ? location(in, i) * in.volume[i] : 0.0, in.volume[i]};
        },
        [](const std::array<Means, 2>& m) { return quotient(m[0].mean(), m[1].mean()); },
        [out](std::size_t i, double v) { out[0][i] = v; }, from);
}

constexpr Function kRows[] = {
    {"clv", "Price Transform", kHigh | kLow | kClose, {}, {Output::ratio()}, clv, kPerBar},
    recurrence<cmf, 1, 0>({"cmf",
                           "Volume Indicators",
                           kHigh | kLow | kClose | kVolume,
                           {period(20, 1)},
                           {Output::ratio()}}),
};

}  // namespace

constinit const std::span<const Function> kTtrVolumeFunctions{kRows};

}  // namespace ta
