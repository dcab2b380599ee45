// Momentum oscillators: momentum, rate of change, relative strength index,
// psychological line and rank correlation index.
#include "indicators/indicator_calc.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

std::int64_t length(const Series& x) { return static_cast<std::int64_t>(x.size()); }

// The evaluation bar lies inside the series (tested first, so that the
// window bounds below cannot overflow for any e).
bool inside(const Series& x, std::int64_t e) { return e >= 0 && e < length(x); }

// Bars e - n and e both lie inside the series, n >= 0.
bool lag_inside(std::int64_t n, const Series& x, std::int64_t e) {
    return inside(x, e) && n >= 0 && e - n >= 0;
}

}  // namespace

int IndicatorCalc::momentum(int n, const Series& x, std::int64_t e,
                            std::int64_t* difference) const {
    if (!lag_inside(n, x, e)) return 1;
    if (difference) *difference = std::int64_t{x[e]} - x[e - n];
    return 0;
}

int IndicatorCalc::roc(int n, const Series& x, std::int64_t e, double* ratio) const {
    if (!lag_inside(n, x, e) || x[e - n] == 0) return 1;
    if (ratio) *ratio = (static_cast<double>(x[e]) / static_cast<double>(x[e - n])) * 100.0;
    return 0;
}

int IndicatorCalc::rsi(int t, const Series& open, const Series& close, std::int64_t e,
                       double* index) const {
    if (open.size() != close.size() || !inside(open, e) || t < 1 || e - t + 1 < 0) return 1;
    // Each bar's own body: gains and losses of close against open.
    std::int64_t up = 0;
    std::int64_t down = 0;
    for (std::int64_t i = e; i > e - t; --i) {
        const std::int64_t body = std::int64_t{close[i]} - open[i];
        up += body > 0 ? body : 0;
        down += body > 0 ? 0 : -body;
    }
    if (index) *index = (static_cast<double>(up) / static_cast<double>(up + down)) * 100.0;
    return 0;
}

int IndicatorCalc::psychological(int t, const Series& x, std::int64_t e, double* line) const {
    if (!inside(x, e) || t < 1 || e - t < 0) return 1;
    std::int64_t rises = 0;
    for (std::int64_t i = e; i > e - t; --i) {
        if (x[i] > x[i - 1]) ++rises;
    }
    if (line) *line = (static_cast<double>(rises) / static_cast<double>(t)) * 100.0;
    return 0;
}

int IndicatorCalc::rci(int t, const Series& x, std::int64_t e, double* index) const {
    if (!inside(x, e) || t < 1 || e - t + 1 < 0) return 1;
    const std::int64_t oldest = e - t + 1;
    // The window's prices in order, so that each price's rank is found by
    // halving: g bars at or above x[i], q of them equal to it.
    thread_local std::vector<std::int32_t> sorted;
    sorted.assign(x.begin() + oldest, x.begin() + e + 1);
    std::sort(sorted.begin(), sorted.end());
    double squares = 0.0;
    for (std::int64_t i = e; i >= oldest; --i) {
        const auto [below, above] = std::equal_range(sorted.begin(), sorted.end(), x[i]);
        const std::int64_t at_or_above = sorted.end() - below;
        const std::int64_t equal = above - below;
        const double d =
            static_cast<double>(e - i + 1 - at_or_above) + static_cast<double>(equal - 1) * 0.5;
        squares += d * d;
    }
    // t^3 - t exceeds 64 bits for t above 2097151: form it in 128 bits, then round once.
    const auto cube = static_cast<unsigned __int128>(t) * t * t;
    const double denominator = static_cast<double>(cube - static_cast<unsigned __int128>(t));
    if (index) *index = (1.0 - (squares * 6.0) / denominator) * 100.0;
    return 0;
}
