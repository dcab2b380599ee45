// The volatility measures that functions of other groups build on.
#pragma once

#include "ta/function.h"

#include <cstddef>

namespace ta {

// Wilder's average of the true range of period t into out, as atr computes it:
// from bar t, the mean of the true ranges of bars 1 .. t, then
// (previous (t - 1) + TR) / t; from bar `from` on when it lies past bar t,
// going on from the average at the bar before.  Returns t (n when n <= t).
std::size_t average_true_range(const Inputs& in, std::size_t t, double* out, std::size_t from = 0);

}  // namespace ta
