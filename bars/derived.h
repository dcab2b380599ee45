// Bars made from other bars: Heikin-Ashi's, Renko's bricks, and the volume
// weighted average price anchored at each period's first bar.
#pragma once

#include "bars/load.h"
#include "bars/resample.h"

#include <array>
#include <cstdint>
#include <vector>

namespace bars {

using Fields = std::array<std::vector<std::int32_t>, kFieldCount>;

// Heikin-Ashi's bars of the bars given: close (O + H + L + C) / 4, open the
// mean of the open and close before (of the bar's own open and close at the
// first bar), high the highest and low the lowest of the bar's own and those
// two; each computed from the unrounded values before it, as a double, and
// rounded to the nearest tick, halves away from zero.  The volume is the
// bar's.
Fields heikin_ashi(const Fields& bars);

// Renko's bricks of `box` ticks over the closes, from the first close: an
// up brick from the top of the last brick (the first close before any) to
// box above it for every box the close has risen above that top, a down
// brick likewise below its bottom.  Each brick opens where it starts,
// closes where it ends, spans the two, and trades the volume of the bars
// since the bar of the brick before (the first brick of a bar; the others
// formed at it trade 0).  `bar` holds the bar that formed each brick.
// False when a brick would leave 32 bits.
bool renko(const Fields& bars, std::int64_t box, Fields& bricks, std::vector<std::size_t>& bar);

// The volume-weighted average of the typical price (H + L + C) / 3 from the
// first bar of each period (the span's) through each bar, in ticks, and the
// volume-weighted standard deviation about it; NaN while the period has
// traded no volume.
struct Anchored {
    std::vector<double> vwap, deviation;
};
Anchored anchored_vwap(const Fields& bars, const std::vector<std::int64_t>& times,
                       const Span& span);

}  // namespace bars
