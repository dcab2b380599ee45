// Tolerances.  The functions that follow TA-Lib (the directional index, RSI,
// CMO, MFI, MACD's percentage, the stochastics, the balance of power, ...)
// treat a divisor within 1e-14 of zero as zero and give 0 there, as TA-Lib
// does: a flat stretch then gives 0 and not whatever the rounding of its
// sliding sums leaves.
#pragma once

#include <algorithm>
#include <cmath>

namespace kernels {

// The tolerance made relative to the size of what it measures (a price for a
// sum of price moves, 1 for a sum of ratios) where that size is below 1:
// TA-Lib 0.4 takes 1e-14 whatever the size, and so gives 0 for prices of a
// few millionths, where the same bars in a larger unit of price give
// otherwise.
inline double tolerance(double absolute, double size) {
    return absolute * std::min(1.0, std::fabs(size));
}

// A divisor too small to divide by: within the tolerance of zero.
inline bool near_zero(double v, double size) {
    const double tol = tolerance(1e-14, size);
    return v == 0.0 || (-tol < v && v < tol);
}

}  // namespace kernels
