// Window extremes with a monotonic queue: the queue holds, oldest first, the
// bars of the window that no later bar beats, so its front is the oldest
// extreme of the window, and each bar enters and leaves it once.
#include "ta/window_extremes.h"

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
    std::vector<std::size_t> ring(t);  // the queue, head at ring[head % t]
    std::size_t head = 0;
    std::size_t size = 0;
    std::size_t extreme = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (size > 0 && ring[head % t] + t <= i) {
            ++head;
            --size;
        }
        while (size > 0 && beats(which, x[i], x[ring[(head + size - 1) % t]])) --size;
        ring[(head + size) % t] = i;
        ++size;
        if (i + 1 < t) continue;
        if (i + 1 == t || extreme + t <= i) {
            extreme = ring[head % t];
        } else if (matches(which, x[i], x[extreme])) {
            extreme = i;
        }
        out[i] = static_cast<double>(extreme);
    }
    return t - 1;
}

}  // namespace ta
