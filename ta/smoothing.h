// The running parts of TA-Lib's averages, fed one value at a time so that a
// chain of them (DEMA, TEMA, T3, ...) walks the series once without buffers.
#pragma once

#include "indicators/recurrences.h"

#include <cstddef>

namespace ta {

// The first output bar over n bars of a function whose lookback is begin:
// n when the series is too short for any.
inline std::size_t first_bar(std::size_t begin, std::size_t n) { return begin < n ? begin : n; }

// An average seeded with the mean of its first t values, then
// step(previous, x) for each later one.
template <class Step>
class SeededAverage {
public:
    SeededAverage(std::size_t t, Step step) : t_(t), step_(step) {}
    // Takes the next value; true once the average is defined.
    bool feed(double x) {
        if (seen_ == t_) {
            value_ = step_(value_, x);
            return true;
        }
        sum_ += x;
        if (++seen_ < t_) return false;
        value_ = sum_ / static_cast<double>(t_);
        return true;
    }
    double value() const { return value_; }
    // Goes on from a value it had once defined, as if fed up to there.
    void resume(double value) {
        seen_ = t_;
        value_ = value;
    }

private:
    std::size_t t_;
    Step step_;
    std::size_t seen_ = 0;
    double sum_ = 0.0;
    double value_ = 0.0;
};

// The exponential step: k (x - previous) + previous.
struct EmaStep {
    double k;
    double operator()(double previous, double x) const { return smooth(previous, x, k); }
};

// Wilder's step of period t: (previous (t - 1) + x) / t.
struct WilderStep {
    double t;
    double operator()(double previous, double x) const { return (previous * (t - 1.0) + x) / t; }
};

// An exponential average of period t, with the constant k (2 / (t + 1) when
// not given).
class EmaStage : public SeededAverage<EmaStep> {
public:
    EmaStage(int t, double k) : SeededAverage(static_cast<std::size_t>(t), EmaStep{k}) {}
    explicit EmaStage(int t) : EmaStage(t, smoothing(t)) {}
};

// Wilder's average of period t (RSI's gains and losses, ATR, ADX).
class WilderStage : public SeededAverage<WilderStep> {
public:
    explicit WilderStage(std::size_t t) : SeededAverage(t, WilderStep{static_cast<double>(t)}) {}
};

// The sum of the t values of x ending at bar i, slid one bar at a time in
// TA-Lib's order: add(i) takes in x[i] and answers the sum, then lets go of
// the oldest of its t values, so that only the t - 1 newest are kept between
// bars.  The rounding then matches TA-Lib's, which matters where an average
// of a real-valued line (%K) sums to 0 over a flat stretch and MAMA reads the
// phase of what is left.
class TrailingSum {
public:
    TrailingSum(const double* x, int t) : x_(x), t_(static_cast<std::size_t>(t)) {}
    double add(std::size_t i) {
        sum_ += x_[i];
        const double sum = sum_;
        if (i + 1 >= t_) sum_ -= x_[i + 1 - t_];
        return sum;
    }

private:
    const double* x_;
    std::size_t t_;
    double sum_ = 0.0;
};

}  // namespace ta
