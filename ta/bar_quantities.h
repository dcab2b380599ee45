// Quantities of one bar that several families read: its typical price (the
// price transforms, the money flow, the commodity channel) and Wilder's true
// range (the volatility and the directional functions).
#pragma once

#include "ta/function.h"

#include <algorithm>
#include <cmath>

namespace ta {

// (H + L + C) / 3 of bar i.
inline double typical_price(const Inputs& in, std::size_t i) {
    return (in.high[i] + in.low[i] + in.close[i]) / 3.0;
}

// The largest of bar i's range and its distances from the close before it
// (i >= 1).
inline double true_range(const Inputs& in, std::size_t i) {
    const double previous = in.close[i - 1];
    return std::max({in.high[i] - in.low[i], std::fabs(in.high[i] - previous),
                     std::fabs(in.low[i] - previous)});
}

}  // namespace ta
