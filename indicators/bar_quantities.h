// Per-bar quantities shared by the range, trend and volume indicators.  Bar
// values are added and subtracted in 64 bits, so no combination of 32-bit
// prices can overflow.
#pragma once

#include "indicators/indicator_calc.h"

#include <algorithm>
#include <cstdint>

// (H + L + C) / 3 of bar i, as the exact integer sum times the double nearest
// to one third.
inline double typical_price(const Series& high, const Series& low, const Series& close,
                            std::int64_t i) {
    const std::int64_t sum = std::int64_t{high[i]} + low[i] + close[i];
    return static_cast<double>(sum) * 0.3333333333333333;
}

// The largest of the bar's own range and its distances from the previous close.
inline std::int64_t true_range(std::int64_t high, std::int64_t low, std::int64_t previous_close) {
    return std::max({high - low, high - previous_close, previous_close - low});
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
