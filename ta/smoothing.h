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

}  // namespace ta
