// Sums over sliding windows of whole numbers in doubles: while every sum
// stays below 2^53 each addition is exact, so that sliding a sum by the
// difference of its newest and oldest terms gives the very sum a window
// summed afresh, or in any order, gives, with one addition a bar on the
// chain from bar to bar.  The exact arithmetics of exact_segments.h give
// the same sums; this is their loop where the terms are known to be whole
// numbers of 32 bits (or sums or differences of a few), so that a window of
// up to 100000 of them stays below 2^53.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>

#include "kernels/exact_segments.h"

namespace kernels {

// emit(i, sums) for every bar i of [first, n), first >= every t[p] - 1,
// with sums[p] the sum of term(j) over the t[p] bars j ending at i, the
// windows side by side.
template <std::size_t P, class Term, class Emit>
void whole_window_sums(std::size_t first, std::size_t n, const std::array<std::size_t, P>& t,
                       Term term, Emit emit) {
    if (first >= n) return;
    double sums[P] = {};
    for (std::size_t p = 0; p < P; ++p)
        for (std::size_t j = first + 1 - t[p]; j <= first; ++j) sums[p] += term(j);
    emit(first, static_cast<const double*>(sums));
    for (std::size_t i = first + 1; i < n; ++i) {
        const double newest = term(i);
        for (std::size_t p = 0; p < P; ++p) sums[p] += newest - term(i - t[p]);
        emit(i, static_cast<const double*>(sums));
    }
}

// Whether whole_window_moments is exact over windows of t bars of the whole
// numbers x[0 .. n): their distances from x[0] within 2^26 / (t + 1), so
// that the sums of the distances and of their squares, and t times the
// latter, stay below 2^52.
inline bool whole_moments_fit(const double* x, std::size_t n, std::size_t t) {
    return n > 0 && spread(x, 0, n) * static_cast<double>(t + 1) <= 0x1p26;
}

// emit(i, sums, dispersions) for every bar i of [first, n), first >= every
// t[p] - 1, with sums[p] the sum Sx of the t[p] bars ending at i and
// dispersions[p] their t Sxx - Sx^2, slid from the sums of their distances
// from x[0] and of the squares of those, the windows side by side: exact
// where whole_moments_fit holds for the longest, and so the values that
// the exact arithmetics give.
template <std::size_t P, class Emit>
void whole_window_moments(const double* x, std::size_t first, std::size_t n,
                          const std::array<std::size_t, P>& t, Emit emit) {
    if (first >= n) return;
    const double c = x[0];
    double s[P] = {}, ss[P] = {}, sums[P], dispersions[P];
    const auto answer = [&](std::size_t i) {
        for (std::size_t p = 0; p < P; ++p) {
            const double w = static_cast<double>(t[p]);
            sums[p] = s[p] + w * c;
            dispersions[p] = w * ss[p] - s[p] * s[p];
        }
        emit(i, static_cast<const double*>(sums), static_cast<const double*>(dispersions));
    };
    for (std::size_t p = 0; p < P; ++p) {
        for (std::size_t j = first + 1 - t[p]; j <= first; ++j) {
            const double d = x[j] - c;
            s[p] += d;
            ss[p] += d * d;
        }
    }
    answer(first);
    for (std::size_t i = first + 1; i < n; ++i) {
        const double d = x[i] - c;
        for (std::size_t p = 0; p < P; ++p) {
            const double e = x[i - t[p]] - c;
            s[p] += d - e;
            ss[p] += d * d - e * e;
        }
        answer(i);
    }
}

}  // namespace kernels
