// Weighted averages: linearly weighted, and weighted by volume.  Both are
// one division of two exact integer sums over the window.
#include "indicators/indicator_calc.h"

#include <cstdint>

namespace {

bool window_inside(int t, const Series& x, std::int64_t e) {
    return t >= 1 && e >= 0 && e < static_cast<std::int64_t>(x.size()) && e - t + 1 >= 0;
}

}  // namespace

// Weights t for bar e down to 1 for bar e - t + 1; the sum reaches 2^93.
int IndicatorCalc::wma(int t, const Series& x, std::int64_t e, double* average) const {
    if (!window_inside(t, x, e)) return 1;
    __int128 sum = 0;
    for (std::int64_t j = 0; j < t; ++j) sum += static_cast<__int128>(t - j) * x[e - j];
    const __int128 weights = static_cast<__int128>(t) * (std::int64_t{t} + 1) / 2;
    if (average) *average = static_cast<double>(sum) / static_cast<double>(weights);
    return 0;
}

// A window whose volumes sum to 0 is left to IEEE division.
int IndicatorCalc::vwma(int t, const Series& x, const Series& volume, std::int64_t e,
                        double* average) const {
    if (volume.size() != x.size() || !window_inside(t, x, e)) return 1;
    __int128 value = 0;
    std::int64_t shares = 0;
    for (std::int64_t i = e; i > e - t; --i) {
        value += static_cast<__int128>(std::int64_t{x[i]} * volume[i]);
        shares += volume[i];
    }
    if (average) *average = static_cast<double>(value) / static_cast<double>(shares);
    return 0;
}
