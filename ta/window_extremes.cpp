// Window extremes.  The indices come from a monotonic queue: it holds, oldest
// first, the bars of the window (NaN aside) that no later bar beats, so its
// front is the oldest extreme of the window, and each bar enters and leaves
// it once.  The
// values alone need no queue: cut the series into blocks of t bars; a window
// spans the end of one block and the start of the next, so its extreme is
// that of the extreme from its first bar to its block's end and that of the
// next block's start up to its last bar (van Herk, Gil and Werman), two
// passes without a branch on the data.
#include "ta/window_extremes.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace ta {

namespace {

bool beats(Extreme which, double a, double b) { return which == Extreme::highest ? a > b : a < b; }
bool matches(Extreme which, double a, double b) {
    return which == Extreme::highest ? a >= b : a <= b;
}

}  // namespace

std::size_t window_extreme_indices(const double* x, std::size_t n, std::size_t t, Extreme which,
                                   double* out) {
    if (n < t) return n;
    const std::size_t mask = std::bit_ceil(t) - 1;
    std::vector<std::size_t> ring(mask + 1);  // the queue, head at ring[head & mask]
    std::size_t head = 0;
    std::size_t size = 0;
    std::size_t extreme = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (size > 0 && ring[head & mask] + t <= i) {
            ++head;
            --size;
        }
        if (!std::isnan(x[i])) {
            while (size > 0 && beats(which, x[i], x[ring[(head + size - 1) & mask]])) --size;
            ring[(head + size) & mask] = i;
            ++size;
        }
        if (i + 1 < t) continue;
        if (i + 1 == t || extreme + t <= i) {
            // A search from the window's first bar: one that is NaN stays,
            // as nothing beats it; other NaNs beat nothing.
            const std::size_t first = i + 1 - t;
            extreme = std::isnan(x[first]) ? first : ring[head & mask];
        } else if (matches(which, x[i], x[extreme])) {
            extreme = i;
        }
        out[i] = static_cast<double>(extreme);
    }
    return t - 1;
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
    const auto pick = [which](double a, double b) {
        return which == Extreme::highest ? std::max(a, b) : std::min(a, b);
    };
    // First the extreme from each bar j to its block's end, kept in
    // out[j + t - 1]: the slot of the window that starts at j.
    for (std::size_t end = n; end > 0;) {
        const std::size_t start = (end - 1) / t * t;
        double to_block_end = x[end - 1];
        for (std::size_t j = end; j-- > start;) {
            to_block_end = pick(x[j], to_block_end);
            if (j + t <= n) out[j + t - 1] = to_block_end;
        }
        end = start;
    }
    double from_block_start = x[0];
    for (std::size_t i = 0, into_block = 0; i < n; ++i, ++into_block) {
        if (into_block == t) into_block = 0;
        from_block_start = into_block == 0 ? x[i] : pick(from_block_start, x[i]);
        if (i + 1 >= t) out[i] = pick(out[i], from_block_start);
    }
    return t - 1;
}

}  // namespace ta
