// Volume indicators that Tulip Indicators has beyond TA-Lib's classic set:
// the ease of movement, Klinger's oscillator, the market facilitation index,
// the negative and positive volume indices, the volume oscillator and
// Williams' accumulation/distribution.
#include "ta/beyond.h"
#include "ta/function.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Volume Indicators";

// The move of the median price over the box ratio, (volume / 10000) / range,
// at bars [1, n): NaN for a bar without volume or without range.  A pass
// that goes wide: each quotient taken, and NaN chosen where it is undefined.
void ease_of_movement(const double* high, const double* low, const double* volume, double* out,
                      std::size_t n) {
    for (std::size_t i = 1; i < n; ++i) {
        const double move = 0.5 * ((high[i] + low[i]) - (high[i - 1] + low[i - 1]));
        const double range = high[i] - low[i];
        const double ratio = volume[i] / 10000.0 / range;
        const double box = range != 0.0 ? ratio : kNaN;
        const double value = move / box;
        out[i] = box != 0.0 ? value : kNaN;
    }
}

std::size_t emv(const Inputs& in, const double*, double* const* out) {
    if (in.n < 2) return in.n;
    wide<ease_of_movement>(in.build, in.high, in.low, in.volume, out[0], in.n);
    return 1;
}

// Klinger's volume force: the trend is +1 or -1 as H + L + C rises or falls
// (kept while it stays level, and +1 before the first move); the cumulative
// range cm adds each bar's range dm, started again from the range before
// when the trend turns; the force is 100 x volume x trend x |2 dm / cm - 1|.
// The oscillator is its fast less its slow exponential average, both
// seeded with the force at bar 1.  A cm of 0 leaves the force undefined:
// NaN, and the averages go on from their values before.  The trend, the
// cumulative range and both averages after each bar are its state (the
// averages NaN until the first force): from bar 2 on it goes on from theirs
// at the bar before.
std::size_t kvo(const Inputs& in, const double* params, double* const* columns, std::size_t from) {
    if (in.n < 2) return in.n;
    double* const* state = columns + 1;
    Blend fast(1, smoothing_constant(static_cast<int>(params[0])));
    Blend slow(1, smoothing_constant(static_cast<int>(params[1])));
    double trend = 0.0;
    double cm = 0.0;
    std::size_t i = 1;
    if (from >= 2) {
        i = from;
        trend = state[0][i - 1];
        cm = state[1][i - 1];
        if (!std::isnan(state[2][i - 1])) {
            fast.resume(state[2][i - 1]);
            slow.resume(state[3][i - 1]);
        }
    }
    bool seeded = i > 1 && !std::isnan(state[2][i - 1]);
    for (; i < in.n; ++i) {
        const double level = in.high[i] + in.low[i] + in.close[i];
        const double before = in.high[i - 1] + in.low[i - 1] + in.close[i - 1];
        const double move = choose(level > before, 1.0, choose(level < before, -1.0, trend));
        cm = choose(move != trend, in.high[i - 1] - in.low[i - 1], cm);
        trend = move;
        const double dm = in.high[i] - in.low[i];
        cm += dm;
        // The trend's sign, +1 before the first move (a trend of 0).
        const double force = 100.0 * in.volume[i] * std::copysign(1.0, trend) *
                             std::fabs(2.0 * (quotient(dm, cm) - 1.0));
        if (std::isnan(force)) {
            columns[0][i] = kNaN;
        } else {
            fast.feed(force);
            slow.feed(force);
            seeded = true;
            columns[0][i] = fast.value() - slow.value();
        }
        state[0][i] = trend;
        state[1][i] = cm;
        state[2][i] = seeded ? fast.value() : kNaN;
        state[3][i] = seeded ? slow.value() : kNaN;
    }
    return 1;
}

// (high - low) / volume, NaN without volume.
std::size_t marketfi(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 0; i < in.n; ++i)
        out[0][i] = quotient(in.high[i] - in.low[i], in.volume[i]);
    return 0;
}

// An index from 1000 at bar 0 that moves by the close's change at the bars
// whose volume `moves` against the bar before's; its own output is its
// state.  A zero close before a move leaves the change undefined: NaN.
template <bool Rising>
std::size_t volume_index(const Inputs& in, const double*, double* const* out, std::size_t from) {
    if (in.n == 0) return 0;
    if (from == 0) out[0][0] = 1000.0;
    double index = out[0][from > 0 ? from - 1 : 0];
    for (std::size_t i = std::max<std::size_t>(from, 1); i < in.n; ++i) {
        const bool moves =
            Rising ? in.volume[i] > in.volume[i - 1] : in.volume[i] < in.volume[i - 1];
        index *= choose(moves, quotient(in.close[i], in.close[i - 1]), 1.0);
        out[0][i] = index;
    }
    return 0;
}

// 100 (SMA(volume, fast) - SMA(volume, slow)) / SMA(volume, slow); NaN where
// the slow window holds no volume.
std::size_t vosc(const Inputs& in, const double* params, double* const* out) {
    const std::size_t fast = whole(params[0]);
    const std::size_t slow = whole(params[1]);
    const std::size_t begin = std::max(fast, slow) - 1;
    if (in.n <= begin) return in.n;
    // 100 (f / s - 1), f / s = fast sum x slow / (slow sum x fast).
    const auto f = static_cast<double>(fast);
    const auto s = static_cast<double>(slow);
    window_sums<1, 2>({in.volume}, {fast, slow}, 0, in.n, [&](std::size_t i, const double* sum) {
        if (i >= begin) out[0][i] = 100.0 * (quotient(sum[0] * s, sum[1] * f) - 1.0);
    });
    return begin;
}

// From bar 1, each bar's close less the true low (the lower of its low and
// the close before) when it rose, less the true high when it fell, summed;
// its own output is its state.
std::size_t wad(const Inputs& in, const double*, double* const* out, std::size_t from) {
    if (in.n < 2) return in.n;
    double line = from > 1 ? out[0][from - 1] : 0.0;
    for (std::size_t i = std::max<std::size_t>(from, 1); i < in.n; ++i) {
        const double c = in.close[i];
        const double previous = in.close[i - 1];
        // Without a branch: the close rises and falls as likely as not.
        const double rose = c > previous, fell = c < previous;
        line += rose * (c - std::min(in.low[i], previous)) +
                fell * (c - std::max(in.high[i], previous));
        out[0][i] = line;
    }
    return 1;
}

// vosc's longer window of volumes, whose sums are exact.
std::size_t vosc_reach(const double* params, const CandleSettings*) {
    return std::max(whole(params[0]), whole(params[1])) - 1;
}

constexpr Function kRows[] = {
    {"emv", kGroup, kHigh | kLow | kVolume, {}, {Output::other()}, emv, kOneBarBack},
    recurrence<kvo, 1, 4>({"kvo",
                           kGroup,
                           kHigh | kLow | kClose | kVolume,
                           {period("fastperiod", 34, 1), period("slowperiod", 55, 1)},
                           {Output::volume()}}),
    {"marketfi", kGroup, kHigh | kLow | kVolume, {}, {Output::other()}, marketfi, kPerBar},
    recurrence<volume_index<false>, 1, 0>({"nvi", kGroup, kClose | kVolume, {}, {Output::ratio()}}),
    recurrence<volume_index<true>, 1, 0>({"pvi", kGroup, kClose | kVolume, {}, {Output::ratio()}}),
    {"vosc",
     kGroup,
     kVolume,
     {period("fastperiod", 5, 1), period("slowperiod", 10, 1)},
     {Output::ratio()},
     vosc,
     reach_back<vosc_reach>},
    recurrence<wad, 1, 0>({"wad", kGroup, kHigh | kLow | kClose, {}, {kValue}}),
};

}  // namespace

constinit const std::span<const Function> kTulipVolumeFunctions{kRows};

}  // namespace ta
