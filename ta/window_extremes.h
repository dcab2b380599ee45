// TA-Lib's window extremes (MAX, MIN, MAXINDEX, MININDEX, MINMAX, ...) with
// TA-Lib's rules for ties and NaN, over the extremes of kernels/.
#pragma once

#include "kernels/sliding_extremes.h"

#include <cstddef>

namespace ta {

using kernels::Extreme;

// Writes into out[i], for every bar i >= t - 1, the index (from bar 0) of the
// extreme value among bars i - t + 1 .. i, and returns t - 1 (n when n < t).
// Ties go as TA-Lib resolves them: a new bar that equals the extreme so far
// takes its place, and when the extreme leaves the window the oldest of the
// equal extremes left takes over.  A NaN is compared as TA-Lib compares it:
// it is the extreme while it is the first bar of a window whose extreme has
// just left, and never otherwise.  Which of equal extremes stands depends on
// the bars before the window: from a bar `from` of at least t on, it goes on
// from the indices written before that bar.
std::size_t window_extreme_indices(const double* x, std::size_t n, std::size_t t, Extreme which,
                                   double* out, std::size_t from = 0);

// Writes into out[i], for every bar i >= t - 1, the extreme value among bars
// i - t + 1 .. i: x[index] for the index above, and returns t - 1 (n when
// n < t).
std::size_t window_extreme_values(const double* x, std::size_t n, std::size_t t, Extreme which,
                                  double* out);

}  // namespace ta
