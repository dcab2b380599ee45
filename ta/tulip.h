// What the functions that Tulip Indicators also has share: their parameter
// rows, the quotients their definitions leave undefined and a weighted
// average fed one value at a time.
#pragma once

#include "kernels/exact_segments.h"
#include "kernels/seeded_average.h"
#include "kernels/sliding_extremes.h"
#include "kernels/sliding_sums.h"
#include "ta/function.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <vector>

namespace ta::tulip {

using kernels::CompensatedSum;
using kernels::EmaStage;
using kernels::Recent;
using kernels::SeededAverage;
using kernels::smoothing_constant;
using kernels::window_extremes;
using kernels::window_sums;

inline constexpr double kMaxPeriod = 100000;
inline constexpr Output kValue{"real"};

constexpr Param period(const char* name, double fallback, double min) {
    return {name, ParamType::integer, fallback, min, kMaxPeriod};
}
constexpr Param period(double fallback, double min = 2) {
    return period("timeperiod", fallback, min);
}

inline std::size_t whole(double p) { return static_cast<std::size_t>(p); }

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// a / b, NaN where b is 0: a quotient that the definition leaves undefined.
inline double quotient(double a, double b) { return b != 0.0 ? a / b : kNaN; }

// a where c holds, else b, without a branch (for a choice as likely as not,
// which a branch would mispredict half the time).
inline double choose(bool c, double a, double b) {
    const std::uint64_t mask = 0 - static_cast<std::uint64_t>(c);
    return std::bit_cast<double>((std::bit_cast<std::uint64_t>(a) & mask) |
                                 (std::bit_cast<std::uint64_t>(b) & ~mask));
}

// The exponential step as (1 - k) previous + k x: one product and one sum
// on the chain from bar to bar, where k (x - previous) + previous has two
// operations before its sum.
struct BlendStep {
    double k;
    double operator()(double previous, double x) const { return (1.0 - k) * previous + k * x; }
};

// An exponential average of constant k seeded with the mean of its first t
// values.
class Blend : public SeededAverage<BlendStep> {
public:
    Blend(std::size_t t, double k) : SeededAverage(t, BlendStep{k}) {}
};

// The weighted average of the last w values fed, weights w for the newest
// down to 1: the weighted sum slides by w x less the plain sum before, as
// TA-Lib's WMA does.
class WeightedAverage {
public:
    explicit WeightedAverage(std::size_t w)
        : w_(w), divisor_(static_cast<double>(w) * (static_cast<double>(w) + 1.0) / 2.0) {}
    // Takes x in and the value fed w values before it out (any while fewer
    // were fed); true once w values are in and value() is defined.
    bool feed(double x, double oldest) {
        if (seen_ < w_) {
            weighted_ += (static_cast<double>(seen_) + 1.0) * x;
            sum_ += x;
        } else {
            weighted_ += static_cast<double>(w_) * x - sum_;
            sum_ += x - oldest;
        }
        return ++seen_ >= w_;
    }
    double value() const { return weighted_ / divisor_; }

private:
    std::size_t w_;
    double divisor_;
    std::size_t seen_ = 0;
    double weighted_ = 0.0;
    double sum_ = 0.0;
};

}  // namespace ta::tulip
