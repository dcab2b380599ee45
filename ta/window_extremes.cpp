// Window extremes.  The indices come from a monotonic queue: it holds, oldest
// first, the bars of the window (NaN aside) that no later bar beats, so its
// front is the oldest extreme of the window, and each bar enters and leaves
// it once.  The values alone need no queue: the blocks of window_extremes.h
// give them, the oldest of equal extremes standing as at the indices.
#include "ta/window_extremes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>

namespace ta {

namespace {

template <typename Beats>
std::size_t extreme_indices(const double* x, std::size_t n, std::size_t t, Extreme which,
                            double* out, std::size_t from) {
    // Of equal values the oldest stays at the front.
    kernels::QueueExtreme<double, Beats> queue;
    queue.reset(static_cast<std::int64_t>(t));
    std::size_t extreme = 0;
    std::size_t i = 0;
    // The queue at a bar holds bars of its window alone: going on from bar
    // from, it is made again from the window before, and the extreme is
    // the one returned there.
    if (from >= t) {
        extreme = static_cast<std::size_t>(out[from - 1]);
        i = from - t;
    }
    for (; i < n; ++i) {
        const auto bar = static_cast<std::int64_t>(i);
        if (!std::isnan(x[i])) queue.push(bar, x[i]);
        queue.drop_before(bar + 1 - static_cast<std::int64_t>(t));
        if (i + 1 < t || i < from) continue;
        if (i + 1 == t || extreme + t <= i) {
            // A search from the window's first bar: one that is NaN stays,
            // as nothing beats it; other NaNs beat nothing.
            const std::size_t first = i + 1 - t;
            extreme = std::isnan(x[first]) ? first : static_cast<std::size_t>(queue.bar());
        } else if (which == Extreme::kHighest ? x[i] >= x[extreme] : x[i] <= x[extreme]) {
            extreme = i;
        }
        out[i] = static_cast<double>(extreme);
    }
    return t - 1;
}

template <Extreme E>
std::size_t extreme_values(const double* x, std::size_t n, std::size_t t, double* out) {
    kernels::BlockExtreme<double, E, kernels::Ties::kOldest> block(x, t);
    return kernels::slide_extremes(
        0, n, t, [out](std::size_t i, double v) { out[i] = v; }, block);
}

}  // namespace

std::size_t window_extreme_indices(const double* x, std::size_t n, std::size_t t, Extreme which,
                                   double* out, std::size_t from) {
    if (n < t) return n;
    if (which == Extreme::kHighest)
        return extreme_indices<std::greater<>>(x, n, t, which, out, from);
    return extreme_indices<std::less<>>(x, n, t, which, out, from);
}

std::size_t window_extreme_values(const double* x, std::size_t n, std::size_t t, Extreme which,
                                  double* out) {
    if (n < t) return n;
    // A NaN beats nothing and nothing beats it: where the queue's order
    // decides, take the value at the index.
    if (std::any_of(x, x + n, [](double v) { return std::isnan(v); })) {
        const std::size_t begin = window_extreme_indices(x, n, t, which, out);
        for (std::size_t i = begin; i < n; ++i) out[i] = x[static_cast<std::size_t>(out[i])];
        return begin;
    }
    if (which == Extreme::kHighest) return extreme_values<Extreme::kHighest>(x, n, t, out);
    return extreme_values<Extreme::kLowest>(x, n, t, out);
}

}  // namespace ta
