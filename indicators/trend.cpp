// Trend and volatility: the true range of one bar, the directional movement
// index with its average, and the high-low band of the bars before the
// evaluation bar.
#include "indicators/indicator_calc.h"

#include "indicators/bar_quantities.h"
#include "indicators/windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace indicators {

namespace {

bool same_length(const Series& high, const Series& low, const Series& close) {
    return high.size() == close.size() && low.size() == close.size();
}

// Bar d's true range and directional movement against bar d - 1, summed over
// a window of dmi.  When the up and down moves are equal neither counts.
struct DirectionalSums {
    std::int64_t range = 0;
    std::int64_t plus = 0;
    std::int64_t minus = 0;

    void add(const Series& high, const Series& low, const Series& close, std::int64_t d,
             std::int64_t sign) {
        const std::int64_t up = std::max<std::int64_t>(std::int64_t{high[d]} - high[d - 1], 0);
        const std::int64_t down = std::max<std::int64_t>(std::int64_t{low[d - 1]} - low[d], 0);
        range += sign * true_range_at(high, low, close, d);
        plus += sign * (up > down ? up : 0);
        minus += sign * (down > up ? down : 0);
    }
};

// The band's ends and their middle, truncated toward zero.
std::array<std::int32_t, 3> band(std::int32_t top, std::int32_t bottom) {
    return {top, bottom, static_cast<std::int32_t>((std::int64_t{top} + bottom) / 2)};
}

}  // namespace

int IndicatorCalc::tr(const Series& high, const Series& low, const Series& close, std::int64_t e,
                      std::int64_t* range) const {
    if (!same_length(high, low, close) || e < 1 || e >= static_cast<std::int64_t>(close.size()))
        return 1;
    if (range) *range = true_range_at(high, low, close, e);
    return 0;
}

// +DI and -DI are plain n-bar ratios and ADX the plain mean of the last m DX
// values; the three sums slide back one bar per pass instead of being summed
// afresh, which is why bar e - n - m is read.
int IndicatorCalc::dmi(int n, int m, const Series& high, const Series& low, const Series& close,
                       std::int64_t e, double* plus_di, double* minus_di, double* dx,
                       double* adx) const {
    if (!same_length(high, low, close) || n < 1 || m < 1 || e < 0 ||
        e >= static_cast<std::int64_t>(close.size()) || e - n - m < 0)
        return 1;
    DirectionalSums sums;
    for (std::int64_t d = e; d > e - n; --d) sums.add(high, low, close, d, 1);

    double total = 0.0;
    for (std::int64_t j = e; j > e - m; --j) {
        const double range = static_cast<double>(sums.range);
        const double plus = static_cast<double>(sums.plus) / range * 100.0;
        const double minus = static_cast<double>(sums.minus) / range * 100.0;
        const double index = std::fabs(plus - minus) / (plus + minus) * 100.0;
        if (j == e) {
            if (plus_di) *plus_di = plus;
            if (minus_di) *minus_di = minus;
            if (dx) *dx = index;
            if (!adx) return 0;
        }
        total += index;
        sums.add(high, low, close, j, -1);
        sums.add(high, low, close, j - n, 1);
    }
    *adx = total / static_cast<double>(m);
    return 0;
}

// The band of the t bars before e; bar e itself is not part of it.
int IndicatorCalc::hlband(int t, const Series& high, const Series& low, std::int64_t e,
                          std::int32_t* highest, std::int32_t* lowest, std::int32_t* middle) const {
    std::array<std::int32_t, 3> lines;
    if (answer_at(HlbandWindow(t, high, low), high.size(), e, &lines) != 0) return 1;
    if (highest) *highest = lines[0];
    if (lowest) *lowest = lines[1];
    if (middle) *middle = lines[2];
    return 0;
}

std::array<std::int32_t, 3> HlbandWindow::answer() const {
    return band(static_cast<std::int32_t>(range_.highest_high()),
                static_cast<std::int32_t>(range_.lowest_low()));
}

}  // namespace indicators
