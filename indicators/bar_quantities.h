// Per-bar quantities shared by the range, trend and volume indicators, at
// bar i of the series.  Bar values are added and subtracted in 64 bits, so no
// combination of 32-bit prices can overflow.
#pragma once

#include "indicators/indicator_calc.h"
#include "kernels/bar_quantities.h"

#include <cstdint>

namespace indicators {

// (H + L + C) / 3 of bar i, as the exact integer sum times the double nearest
// to one third.
inline double typical_price(const Series& high, const Series& low, const Series& close,
                            std::int64_t i) {
    return kernels::typical_price_by_third(high[i], low[i], close[i]);
}

// The true range of bar i (i >= 1): the largest of its own range and its
// distances from the previous close.
inline std::int64_t true_range_at(const Series& high, const Series& low, const Series& close,
                                  std::int64_t i) {
    return kernels::true_range(high[i], low[i], close[i - 1]);
}

// Where the close lies in the bar's range, from -1 at the low to 1 at the
// high: ((C - L) - (H - C)) / (H - L), one division of exact integers; 0.0 for
// a bar without range.
inline double close_location(const Series& high, const Series& low, const Series& close,
                             std::int64_t i) {
    const std::int64_t range = std::int64_t{high[i]} - low[i];
    if (range == 0) return 0.0;
    const std::int64_t place =
        (std::int64_t{close[i]} - low[i]) - (std::int64_t{high[i]} - close[i]);
    return static_cast<double>(place) / static_cast<double>(range);
}

}  // namespace indicators
