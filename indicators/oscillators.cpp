// Oscillators of changes and of the relative strength index: the Chande
// momentum oscillator and the stochastic RSI.
#include "indicators/indicator_calc.h"

#include "indicators/windows.h"

#include <cmath>
#include <cstdint>

namespace indicators {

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

// Where the newest value lies in the range of the last k, in percent.
double place_in(double newest, double lowest, double highest) {
    return (newest - lowest) / (highest - lowest) * 100.0;
}

}  // namespace

// Where the newest of the last k values of rsi t lies in their range.  A NaN
// rsi among them (a window of bars that all close at their open) makes the
// value that NaN.  The rsi sums are exact, so they slide on one bar per
// value and give each value as rsi itself gives it.
int IndicatorCalc::stochrsi(int t, int k, const Series& open, const Series& close, std::int64_t e,
                            double* index) const {
    return answer_at(StochRsiWindow(t, k, open, close), close.size(), e, index);
}

std::int64_t StochRsiWindow::first() const {
    if (!same_ || t_ < 1 || k_ < 1) return kNoBar;
    return std::int64_t{t_} + k_ - 2;
}

// Every NaN value of rsi is the same 0/0, so the newest one stands for any.
double StochRsiWindow::start(std::int64_t e) {
    e_ = e - k_ + 1;
    highest_.reset(k_);
    lowest_.reset(k_);
    nan_bar_ = -1;
    double r = enter(bodies_.start(e_).index());
    while (e_ < e) r = next();
    return r;
}

double StochRsiWindow::next() {
    ++e_;
    return enter(bodies_.next().index());
}

// The rsi of bar e_ enters the queues (unless NaN), the one k bars before leaves.
double StochRsiWindow::enter(double r) {
    if (std::isnan(r)) {
        nan_bar_ = e_;
        nan_ = r;
    } else {
        highest_.push(e_, r);
        lowest_.push(e_, r);
    }
    highest_.drop_before(e_ - k_ + 1);
    lowest_.drop_before(e_ - k_ + 1);
    if (nan_bar_ > e_ - k_) return nan_;
    return place_in(r, lowest_.value(), highest_.value());
}

}  // namespace indicators
