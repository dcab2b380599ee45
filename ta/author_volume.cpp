// Volume measures defined by their authors alone: the price volume trend,
// the percentage volume oscillator and the relative volume.
#include "ta/beyond.h"
#include "ta/function.h"

#include <algorithm>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Volume Indicators";

// From 0 at bar 0, each bar's volume times the close's change as a share of
// the close before, summed.  A zero close before leaves the change
// undefined: NaN, and the sum goes on from its value before, which after
// each bar is its state column.
std::size_t pvt(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double trend = from > 0 ? out[1][from - 1] : 0.0;
    for (std::size_t i = from; i < in.n; ++i) {
        const double change =
            i == 0 ? 0.0 : in.volume[i] * quotient(in.close[i] - in.close[i - 1], in.close[i - 1]);
        if (!std::isnan(change)) trend += change;
        out[0][i] = std::isnan(change) ? kNaN : trend;
        out[1][i] = trend;
    }
    return 0;
}

// 100 (EMA(volume, fast) - EMA(volume, slow)) / EMA(volume, slow), its EMA
// over the signal period and their difference, all three from the signal's
// first bar as MACD's; NaN without volume.  The three averages are its state
// columns.
std::size_t pvo(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t fast = whole(params[0]), slow = whole(params[1]), g = whole(params[2]);
    const std::size_t line = std::max(fast, slow) - 1;
    const std::size_t begin = line + g - 1;
    if (in.n <= begin) return in.n;
    EmaChain<3> averages{{EmaStage(static_cast<int>(fast)), EmaStage(static_cast<int>(slow)),
                          EmaStage(static_cast<int>(g))}};
    auto& [fast_average, slow_average, signal] = averages.stage;
    double* const* state = out + 3;
    std::size_t i = 0;
    if (from > begin && averages.resume(state, from - 1)) i = from;
    for (; i < in.n; ++i) {
        const double f = ema_step(fast_average, in.volume[i]);
        const double s = ema_step(slow_average, in.volume[i]);
        if (i >= line) {
            out[0][i] = 100.0 * quotient(f - s, s);
            const double sg = ema_step(signal, out[0][i]);
            if (i >= begin) {
                out[1][i] = sg;
                out[2][i] = out[0][i] - sg;
            }
        }
        averages.keep(state, i);
    }
    return begin;
}

// The bar's volume over the mean volume of the t bars before it: from bar
// t, NaN after t bars without volume.
std::size_t rvol(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    std::vector<double> sum(in.n);
    window_sum(in.volume, in.whole, in.n, t, sum.data());
    const double w = static_cast<double>(t);
    for (std::size_t i = t; i < in.n; ++i) out[0][i] = quotient(w * in.volume[i], sum[i - 1]);
    return t;
}

constexpr Function kRows[] = {
    recurrence<pvo, 3, 4>(
        {"pvo",
         kGroup,
         kVolume,
         {period("fastperiod", 12, 1), period("slowperiod", 26, 1), period("signalperiod", 9, 1)},
         {Output::ratio("pvo"), Output::ratio("signal"), Output::ratio("hist")}}),
    recurrence<pvt, 1, 1>({"pvt", kGroup, kClose | kVolume, {}, {Output::volume()}}),
    {"rvol", kGroup, kVolume, {period(20, 1)}, {kRatio}, rvol, kPeriodBack},
};

}  // namespace

constinit const std::span<const Function> kAuthorVolumeFunctions{kRows};

}  // namespace ta
