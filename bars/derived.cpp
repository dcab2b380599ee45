// Bars made from other bars.
#include "bars/derived.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace bars {

namespace {

// Callers pass means and extremes of 32-bit values, which stay in range for the cast.
std::int32_t tick(double v) { return static_cast<std::int32_t>(std::llround(v)); }

}  // namespace

Fields heikin_ashi(const Fields& bars) {
    const std::size_t n = bars[kClose].size();
    Fields out;
    for (auto& f : out) f.resize(n);
    double open = 0.0, close = 0.0;
    for (std::size_t i = 0; i < n; ++i) {
        const double o = bars[kOpen][i], h = bars[kHigh][i], l = bars[kLow][i];
        const double c = bars[kClose][i];
        // Here close is still the previous bar's, so open must come first. Bars (O, H, L, C) of
        // 10, 14, 8, 12 and 12, 16, 12, 16 give open 11, close 11, then open 11, close 14.
        open = i == 0 ? (o + c) / 2.0 : (open + close) / 2.0;
        close = (o + h + l + c) / 4.0;
        out[kOpen][i] = tick(open);
        out[kClose][i] = tick(close);
        out[kHigh][i] = tick(std::max({h, open, close}));
        out[kLow][i] = tick(std::min({l, open, close}));
        out[kVolume][i] = bars[kVolume][i];
    }
    return out;
}

// Appends to bricks and bar without clearing them; on false the bricks made so far stay. The box
// must be above zero, or the loops below would not end.
bool renko(const Fields& bars, std::int64_t box, Fields& bricks, std::vector<std::size_t>& bar) {
    const std::size_t n = bars[kClose].size();
    if (n == 0) return true;
    constexpr std::int64_t kLeast = std::numeric_limits<std::int32_t>::min();
    constexpr std::int64_t kMost = std::numeric_limits<std::int32_t>::max();
    // Equal until the first brick, then one box apart, so a turn takes two boxes. With box 10 from
    // 100, a close of 125 makes 100 to 110 and 110 to 120; a down brick, 110 to 100, then needs a
    // close of 100 or less.
    std::int64_t top = bars[kClose][0], bottom = top;
    std::int64_t volume = bars[kVolume][0];  // traded since the last brick
    const auto brick = [&](std::int64_t from, std::int64_t to, std::size_t i) {
        // Refused before any push, so the five fields keep one length.
        if (to < kLeast || to > kMost) return false;
        bricks[kOpen].push_back(static_cast<std::int32_t>(from));
        bricks[kHigh].push_back(static_cast<std::int32_t>(std::max(from, to)));
        bricks[kLow].push_back(static_cast<std::int32_t>(std::min(from, to)));
        bricks[kClose].push_back(static_cast<std::int32_t>(to));
        bricks[kVolume].push_back(static_cast<std::int32_t>(std::min(volume, kMost)));
        volume = 0;
        bar.push_back(i);
        return true;
    };
    for (std::size_t i = 1; i < n; ++i) {
        const std::int64_t close = bars[kClose][i];
        volume += bars[kVolume][i];
        for (; close >= top + box; top += box) {
            if (!brick(top, top + box, i)) return false;
            bottom = top;
        }
        for (; close <= bottom - box; bottom -= box) {
            if (!brick(bottom, bottom - box, i)) return false;
            top = bottom;
        }
    }
    return true;
}

// The weighted mean and sum of squared deviations go on by West's update,
// which keeps the digits of prices near 2^31 ticks that a sum of squares
// would lose.
Anchored anchored_vwap(const Fields& bars, const std::vector<std::int64_t>& times,
                       const Span& span) {
    const std::size_t n = bars[kClose].size();
    Anchored out{std::vector<double>(n), std::vector<double>(n)};
    double volume = 0.0, mean = 0.0, squares = 0.0;
    std::int64_t period = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const std::int64_t start = span_start(span, times[i]);
        if (i == 0 || start != period) {
            period = start;
            // A period is compared only with that of the bar before, so its bars must be adjacent.
            volume = mean = squares = 0.0;
        }
        const double v = bars[kVolume][i];
        const double typical =
            (static_cast<double>(bars[kHigh][i]) + bars[kLow][i] + bars[kClose][i]) / 3.0;
        if (v > 0.0) {
            volume += v;
            // delta uses the old mean, the last factor below the new one. Typical 10 at volume 1,
            // then 14 at volume 3, gives mean 13, squares 12 and variance 3.
            const double delta = typical - mean;
            mean += v / volume * delta;
            squares += v * delta * (typical - mean);
        }
        if (volume == 0.0) {
            out.vwap[i] = out.deviation[i] = std::numeric_limits<double>::quiet_NaN();
            continue;
        }
        out.vwap[i] = mean;
        out.deviation[i] = std::sqrt(std::max(0.0, squares / volume));
    }
    return out;
}

}  // namespace bars
