/*
 * Slides one sum along the bars to give each full window of t its total, in the arithmetic
 * by_exactness picks for each run. The empty limits keep widest at 0, so exact runs go in 64 bits.
 */
#include "ta/window_sums.h"

#include <cmath>

namespace ta {

std::size_t window_sum(const double* x, bool whole, std::size_t n, std::size_t t, double* out) {
    if (n < t) return n;
    // Summable whole numbers are below 2^40: t of them fit in 64 bits.
    by_exactness(
        {x}, whole, n, t, t - 1, {}, Poison::kept, [&](auto a, std::size_t from, std::size_t to) {
            using A = decltype(a);
            typename A::Sum s{};
            slide(
                t, from, to, [&](std::size_t i) { s += A::of(x[i]); },
                [&](std::size_t i, std::size_t j) { A::replace(s, A::of(x[i]), A::of(x[j])); },
                [&](std::size_t i) { out[i] = to_double(A::value(s)); });
        });
    return t - 1;
}

}  // namespace ta
