// Prices kept as integer ticks, read in price units.
#pragma once

#include <cstdint>

namespace kernels {

// The price of a count of ticks at a scale of ticks per price unit: the
// double nearest to ticks / scale.  Both are exact as doubles (a tick count
// fits 32 bits, a scale is at most 10^9), and one division rounds the exact
// quotient once, so this is the double a decimal reader gives for the
// price's text (527600 ticks at 10000 read as 52.76 does).
inline double price_of_ticks(std::int32_t ticks, std::int64_t scale) {
    return static_cast<double>(ticks) / static_cast<double>(scale);
}

}  // namespace kernels
