// Quantities of one bar, over integer prices (the calculator's 32-bit ticks,
// widened to 64 bits so that no combination of them overflows) or doubles
// (TA-Lib's functions).  Used by the true range, ATR, Keltner, Supertrend, the
// ultimate oscillator, the directional movement and the money flow and
// commodity channel of both computation folders.  The order of operations is
// part of each definition: the calculator's typical price is its exact sum
// times the double nearest to 1/3, TA-Lib's the double sum divided by 3, and
// the two round differently.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <type_traits>

namespace kernels {

// The type sums and differences of bar values are formed in: 64 bits for
// integers, the type itself for floating point.
template <typename T>
using Wide = std::conditional_t<std::is_integral_v<T>, std::int64_t, T>;

template <typename T>
Wide<T> absolute(Wide<T> v) {
    if constexpr (std::is_integral_v<T>)
        return v < 0 ? -v : v;
    else
        return std::fabs(v);
}

// The largest of the bar's range and its signed distances from the previous
// close: max(H - L, H - C', C' - L), the calculator's true range.
template <typename T>
Wide<T> true_range(T high, T low, T previous_close) {
    const Wide<T> h = high, l = low, c = previous_close;
    return std::max({h - l, h - c, c - l});
}

// TA-Lib's true range: max(H - L, |H - C'|, |L - C'|).  It is the one above
// whenever H >= L; a bar whose high lies below its low tells them apart.
template <typename T>
Wide<T> true_range_of_distances(T high, T low, T previous_close) {
    const Wide<T> h = high, l = low, c = previous_close;
    return std::max({h - l, absolute<T>(h - c), absolute<T>(l - c)});
}

// H + L + C, added in that order.
template <typename T>
Wide<T> price_sum(T high, T low, T close) {
    return Wide<T>{high} + low + close;
}

// The calculator's typical price: the exact sum times the double nearest to
// one third.
template <typename T>
double typical_price_by_third(T high, T low, T close) {
    return static_cast<double>(price_sum(high, low, close)) * 0.3333333333333333;
}

// TA-Lib's typical price: the sum divided by 3.
template <typename T>
double typical_price_over_three(T high, T low, T close) {
    return static_cast<double>(price_sum(high, low, close)) / 3.0;
}

}  // namespace kernels
