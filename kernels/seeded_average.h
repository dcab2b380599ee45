// Seeded averages: an average whose first value, its seed, is the mean of
// its first t inputs, and each later one a step from the one before.  Every
// exponential and Wilder average of both computation folders steps by one of
// the named steps here (the calculator's EMA, DEMA, TEMA, TRIX, MACD, Keltner
// and ATR; TA-Lib's EMA, DEMA, TEMA, T3, TRIX, MACD, the Chaikin oscillator,
// RSI, ATR, NATR and the directional functions).  The order of operations is
// part of each definition, as each step names it: the two forms of Wilder's
// step give other bits, and a stochastic of an average over a flat stretch
// reads nothing but what the order's rounding leaves.
#pragma once

#include <cstddef>
#include <cstdint>

namespace kernels {

// The exponential step y - P, times k, plus P: that of the calculator's
// averages and of TA-Lib's alike (TA-Lib's ((y - P) k) + P is the same three
// roundings in the same order).
struct ExponentialStep {
    double k;
    double operator()(double previous, double y) const {
        const double d = y - previous;
        const double step = k * d;
        return step + previous;
    }
};

// The smoothing constant of an exponential average of period t: 2 / (t + 1).
inline double smoothing_constant(int t) { return 2.0 / static_cast<double>(std::int64_t{t} + 1); }

// Wilder's step of period t as TA-Lib forms it: (P (t - 1) + y) / t.
struct WilderStepTaLib {
    double t;
    double operator()(double previous, double y) const { return (previous * (t - 1.0) + y) / t; }
};

// Wilder's step of period t as the calculator's ATR forms it: P + (y - P) / t.
struct WilderStepByDifference {
    double t;
    double operator()(double previous, double y) const { return previous + (y - previous) / t; }
};

// Wilder's step of period t with its two weights rounded once:
// P (t - 1)/t + y/t, one multiplication and one addition in the chain (the
// RSI of TA-Lib's functions over whole series, to the last few digits of
// TA-Lib's own order).
struct WilderStepByWeights {
    explicit WilderStepByWeights(std::size_t t)
        : keep((static_cast<double>(t) - 1.0) / static_cast<double>(t)),
          take(1.0 / static_cast<double>(t)) {}
    double operator()(double previous, double y) const { return previous * keep + y * take; }
    double keep, take;
};

// Wilder's running sum of period t as TA-Lib keeps its sums of the
// directional movements and true ranges: S - S / t + y.
struct WilderSumStep {
    double t;
    double operator()(double sum, double y) const { return sum - sum / t + y; }
};

// A seeded average fed one input at a time, so that a chain of them walks a
// series once without buffers: the seed is the double sum of the first t
// inputs, oldest first, over t (TA-Lib's seed).
template <class Step>
class SeededAverage {
public:
    SeededAverage(std::size_t t, Step step) : t_(t), step_(step) {}
    // Takes the next input; true once the average is defined.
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
    bool defined() const { return seen_ == t_; }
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

// TA-Lib's exponential average of period t, with the constant k (2 / (t + 1)
// when not given).
class EmaStage : public SeededAverage<ExponentialStep> {
public:
    EmaStage(int t, double k) : SeededAverage(static_cast<std::size_t>(t), ExponentialStep{k}) {}
    explicit EmaStage(int t) : EmaStage(t, smoothing_constant(t)) {}
};

// TA-Lib's Wilder average of period t (RSI's gains and losses, ATR, ADX).
class WilderStage : public SeededAverage<WilderStepTaLib> {
public:
    explicit WilderStage(std::size_t t)
        : SeededAverage(t, WilderStepTaLib{static_cast<double>(t)}) {}
};

}  // namespace kernels
