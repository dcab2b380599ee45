// Oscillators of changes and of the relative strength index: the Chande
// momentum oscillator and the stochastic RSI.
#include "indicators/indicator_calc.h"

#include <cmath>
#include <cstdint>

int IndicatorCalc::cmo(int t, const Series& x, std::int64_t e, double* oscillator) const {
    if (e < 0 || e >= static_cast<std::int64_t>(x.size()) || t < 1 || e - t < 0) return 1;
    std::int64_t rises = 0;
    std::int64_t falls = 0;
    for (std::int64_t d = e; d > e - t; --d) {
        const std::int64_t change = std::int64_t{x[d]} - x[d - 1];
        if (change > 0)
            rises += change;
        else
            falls -= change;
    }
    if (oscillator) {
        *oscillator =
            static_cast<double>(rises - falls) / static_cast<double>(rises + falls) * 100.0;
    }
    return 0;
}

namespace {

// Gains and losses of each bar's own body over a window, as rsi sums them.
struct Bodies {
    std::int64_t up = 0;
    std::int64_t down = 0;

    void add(const Series& open, const Series& close, std::int64_t i, std::int64_t sign) {
        const std::int64_t body = std::int64_t{close[i]} - open[i];
        up += sign * (body > 0 ? body : 0);
        down += sign * (body > 0 ? 0 : -body);
    }
    // The index as rsi forms it from its exact sums.
    double index() const {
        return (static_cast<double>(up) / static_cast<double>(up + down)) * 100.0;
    }
};

}  // namespace

// Where the newest of the last k values of rsi t lies in their range.  A NaN
// rsi among them (a window of bars that all close at their open) makes the
// answer that NaN.  The rsi sums are exact, so they slide back one bar per
// value and give each value as rsi itself gives it.
int IndicatorCalc::stochrsi(int t, int k, const Series& open, const Series& close, std::int64_t e,
                            double* index) const {
    if (t < 1 || k < 1 || e < 0 || e >= static_cast<std::int64_t>(close.size()) ||
        open.size() != close.size() || e - k + 1 < t - 1)
        return 1;
    Bodies window;
    for (std::int64_t i = e; i > e - t; --i) window.add(open, close, i, 1);
    const double newest = window.index();
    double lowest = newest;
    double highest = newest;
    double missing = newest;  // a NaN among the values, if there is one
    for (std::int64_t j = e - 1; j > e - k; --j) {
        window.add(open, close, j + 1, -1);
        window.add(open, close, j + 1 - t, 1);
        const double r = window.index();
        if (std::isnan(r)) missing = r;
        if (r < lowest) lowest = r;
        if (r > highest) highest = r;
    }
    if (index)
        *index = std::isnan(missing) ? missing : (newest - lowest) / (highest - lowest) * 100.0;
    return 0;
}
