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
