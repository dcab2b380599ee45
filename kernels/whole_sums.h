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

}  // namespace kernels
