// Window statistics that functions of other groups build on.
#pragma once

#include <cstddef>

namespace ta {

// t Sxx - Sx^2 of each window of t bars (t^2 times its population variance)
// into out[t - 1 ..), exact for whole numbers; returns t - 1 (n when n < t).
// whole: x is known to hold whole numbers of 32 bits.
std::size_t dispersion(const double* x, bool whole, std::size_t n, std::size_t t, double* out);

// What a least-squares line through the window gives: x counts the bars of
// the window from 0 (the oldest) to t - 1; forecast is its value at t.
enum class Fit { kSlope, kAngle, kIntercept, kEnd, kForecast };

// The fit of the line through each window of t bars of y into out[t - 1 ..);
// returns t - 1 (n when n < t).  Whole numbers are one run measured from
// y[0]: from bar `from` (at least t) on, it goes on as that run would.
std::size_t regression(const double* y, bool whole, std::size_t n, std::size_t t, Fit fit,
                       double* out, std::size_t from = 0);

// The same over any numbers (whole or not), with its state after each bar in
// six columns of state (the two double sums' parts, the reference of the
// run and 1 where the run is in doubles, 0 where exact), going on from bar
// `from` as the runs from the first bar would.
inline constexpr int kRegressionColumns = 6;
std::size_t regression(const double* y, std::size_t n, std::size_t t, Fit fit, double* out,
                       double* const* state, std::size_t from);

}  // namespace ta
