// Quantities of one bar that several families read: its typical price (the
// price transforms, the money flow, the commodity channel) and Wilder's true
// range (the volatility and the directional functions).
#pragma once

#include "kernels/bar_quantities.h"
#include "ta/function.h"

namespace ta {

// (H + L + C) / 3 of bar i.
inline double typical_price(const Inputs& in, std::size_t i) {
    return kernels::typical_price_over_three(in.high[i], in.low[i], in.close[i]);
}

// The largest of bar i's range and its distances from the close before it
// (i >= 1).
inline double true_range(const Inputs& in, std::size_t i) {
    return kernels::true_range_of_distances(in.high[i], in.low[i], in.close[i - 1]);
}

}  // namespace ta
