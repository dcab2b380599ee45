// The range oscillators: where the close stands in the window's range
// (Williams' %R, the stochastics' %K) and the ultimate oscillator.
#include "ta/momentum.h"
#include "ta/window.h"

#include <algorithm>

namespace ta {
namespace {

// answer(i, highest, lowest) at each bar i from from + t - 1 on, over the t
// bars ending at i.
template <typename Answer>
std::size_t window_range(const double* high, const double* low, std::size_t from, std::size_t n,
                         std::size_t t, Answer answer) {
    if (n < from + t) return n;
    WindowHigh highest(high, t);
    WindowLow lowest(low, t);
    for (std::size_t i = from; i < n; ++i) {
        highest.add(i);
        lowest.add(i);
        if (i + 1 >= from + t) answer(i, highest.value(), lowest.value());
    }
    return from + t - 1;
}

// The buying pressure (close above the true low) and the true range of bar
// i >= 1, the true low and high taking in the close before.
struct Pressure {
    double buying, range;
};
Pressure pressure_at(const Inputs& in, std::size_t i) {
    const double c = in.close[i - 1];
    const double true_low = std::min(in.low[i], c);
    return {in.close[i] - true_low, std::max(in.high[i], c) - true_low};
}

double pressure_ratio(const WindowSum& buying, const WindowSum& range) {
    return near_zero(range.sum()) ? 0.0 : buying.sum() / range.sum();
}

}  // namespace

std::size_t fast_k_series(const double* high, const double* low, const double* close,
                          std::size_t from, std::size_t n, std::size_t t, double* out) {
    return window_range(high, low, from, n, t, [=](std::size_t i, double highest, double lowest) {
        const double range = highest - lowest;
        out[i] = range != 0.0 ? (close[i] - lowest) / range * 100.0 : 0.0;
    });
}

// Williams' %R: -100 (highest - close) / (highest - lowest), 0 for a window
// without range.
std::size_t compute_willr(const Inputs& in, const double* p, double* const* out) {
    const double* close = in.close;
    double* r = out[0];
    return window_range(in.high, in.low, 0, in.n, bars(p[0]),
                        [=](std::size_t i, double highest, double lowest) {
                            const double range = highest - lowest;
                            r[i] = range != 0.0 ? (highest - close[i]) / range * -100.0 : 0.0;
                        });
}

// The ultimate oscillator: the buying pressure over the true range summed
// over three spans, the shortest weighted 4, the middle 2, the longest 1,
// whatever order the periods come in.
std::size_t compute_ultosc(const Inputs& in, const double* p, double* const* out) {
    std::size_t t[3] = {bars(p[0]), bars(p[1]), bars(p[2])};
    std::sort(t, t + 3);
    if (in.n <= t[2]) return in.n;
    WindowSum buying[3] = {WindowSum(t[0]), WindowSum(t[1]), WindowSum(t[2])};
    WindowSum range[3] = {WindowSum(t[0]), WindowSum(t[1]), WindowSum(t[2])};
    for (std::size_t i = 1; i < in.n; ++i) {
        const Pressure bar = pressure_at(in, i);
        for (int k = 0; k < 3; ++k) {
            buying[k].add(bar.buying);
            range[k].add(bar.range);
        }
        if (i < t[2]) continue;
        const double sum = 4.0 * pressure_ratio(buying[0], range[0]) +
                           2.0 * pressure_ratio(buying[1], range[1]) +
                           pressure_ratio(buying[2], range[2]);
        out[0][i] = 100.0 * (sum / 7.0);
    }
    return t[2];
}

}  // namespace ta
