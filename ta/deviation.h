// The standard deviation of a sliding window (the population's: divided by
// t), exact for whole numbers and steady for other doubles.
#pragma once

#include <cstddef>

namespace ta {

// Writes out[i] for i in [from, n), from >= t - 1: the deviation of the t
// bars x[i - t + 1 .. i] around their mean.
void window_deviation(const double* x, std::size_t n, std::size_t t, std::size_t from, double* out);

}  // namespace ta
