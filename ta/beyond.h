// What the functions beyond TA-Lib's classic set share: their parameter
// rows, the quotients their definitions leave undefined and a few series
// that several of them read.
#pragma once

#include "kernels/exact_segments.h"
#include "kernels/seeded_average.h"
#include "kernels/sliding_extremes.h"
#include "kernels/sliding_sums.h"
#include "kernels/weighted_average.h"
#include "ta/function.h"

#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <string_view>
#include <vector>

namespace ta::beyond {

using kernels::CompensatedSum;
using kernels::EmaStage;
using kernels::Recent;
using kernels::SeededAverage;
using kernels::smoothing_constant;
using kernels::WeightedAverage;
using kernels::window_extremes;
using kernels::window_sum;
using kernels::window_sums;

inline constexpr double kMaxPeriod = 100000;
inline constexpr Output kValue{"real"};
inline constexpr Output kRatio = Output::ratio();

constexpr Param period(const char* name, double fallback, double min) {
    return {name, ParamType::kInteger, fallback, min, kMaxPeriod};
}
constexpr Param period(double fallback, double min = 2) {
    return period("timeperiod", fallback, min);
}
// A factor of a band's or a stop's distance, from 0 on.
constexpr Param multiplier(const char* name, double fallback) {
    return {name, ParamType::kReal, fallback, 0, kMaxPeriod};
}

inline std::size_t whole(double p) { return static_cast<std::size_t>(p); }

inline constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// a / b, NaN where b is 0: a quotient that the definition leaves undefined.
inline double quotient(double a, double b) { return b != 0.0 ? a / b : kNaN; }

// v, or NaN where it overflowed a double.
inline double finite_or_nan(double v) { return std::isinf(v) ? kNaN : v; }

// An element past the first defined bar that has no value (a fractal's
// bars between fractals): a NaN of its own bits, which the commands return
// as the null value, not as -nanvalue.
inline constexpr std::uint64_t kAbsentBits = 0x7ff8'0000'0000'0a0bULL;
inline constexpr double kAbsent = std::bit_cast<double>(kAbsentBits);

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

// Values made bar by bar from bar `first` on, kept a block of bars at a
// time: finish(from, to, values) takes each block, values[k] that of bar
// from + k, so that a pass over it may go wide without a buffer of the
// series' length.  put(i, v) for every bar in order, then end(n).
template <class Finish>
class Blocks {
public:
    Blocks(std::size_t first, Finish finish) : from_(first), finish_(finish) {}
    void put(std::size_t i, double v) {
        values_[i - from_] = v;
        if (i + 1 - from_ < kBlock) return;
        finish_(from_, i + 1, static_cast<const double*>(values_));
        from_ = i + 1;
    }
    void end(std::size_t n) {
        if (n > from_) finish_(from_, n, static_cast<const double*>(values_));
    }

private:
    static constexpr std::size_t kBlock = 512;
    std::size_t from_;
    Finish finish_;
    double values_[kBlock];
};

// The quotients of n values by their divisors, in their place; NaN where a
// divisor is 0: a pass that goes wide.
inline void quotients(const double* divisor, double* value, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const double q = value[i] / divisor[i];
        value[i] = divisor[i] != 0.0 ? q : kNaN;
    }
}

// The n values over the divisor into out: a pass that goes wide.
inline void divided(const double* values, double* out, std::size_t n, double divisor) {
    for (std::size_t i = 0; i < n; ++i) out[i] = values[i] / divisor;
}

// A series of n elements computed from each bar: f(i) for every bar i from
// `from` on, the elements before it 0.
template <class F>
std::vector<double> series(std::size_t n, std::size_t from, F f) {
    std::vector<double> x(n);
    for (std::size_t i = from; i < n; ++i) x[i] = f(i);
    return x;
}

// One bar of the exponential average of x over t bars, seeded with the mean
// of its first t values: the average after x, NaN where x is NaN or the
// average is not yet defined.  A NaN value is passed over, the average going
// on from its value before.
inline double ema_step(EmaStage& average, double x) {
    return !std::isnan(x) && average.feed(x) ? average.value() : kNaN;
}

// The exponential average over t bars of x from bar `from` on, seeded with
// the mean of its first t values, into out from bar from + t - 1 on, which
// it returns (n when there is none): ema_step at each bar.
inline std::size_t ema_series(const double* x, std::size_t from, std::size_t n, std::size_t t,
                              double* out) {
    const std::size_t begin = from + t - 1;
    if (n <= begin) return n;
    EmaStage average(static_cast<int>(t));
    for (std::size_t i = from; i < n; ++i) {
        const double value = ema_step(average, x[i]);
        if (i >= begin) out[i] = value;
    }
    return begin;
}

// Averages fed side by side, each a bar at a time with ema_step, whose
// values after each bar a recurrence keeps in state columns, with one more
// that tells whether all of them were defined there.
template <std::size_t N>
struct EmaChain {
    EmaStage stage[N];
    // Goes on past bar i from the columns, when all were defined there.
    bool resume(double* const* columns, std::size_t i) {
        if (columns[N][i] == 0.0) return false;
        for (std::size_t k = 0; k < N; ++k) stage[k].resume(columns[k][i]);
        return true;
    }
    void keep(double* const* columns, std::size_t i) const {
        bool all = true;
        for (std::size_t k = 0; k < N; ++k) {
            columns[k][i] = stage[k].value();
            all = all && stage[k].defined();
        }
        columns[N][i] = all ? 1.0 : 0.0;
    }
};

// SMA(median price, fast) - SMA(median price, slow) into out, from bar
// max(fast, slow) - 1, which it returns (n when there is none).  Over whole
// numbers the sums are exact, each of its window alone: past that bar only
// the bars from `from` on are computed.
std::size_t awesome_oscillator(const Inputs& in, std::size_t fast, std::size_t slow, double* out,
                               std::size_t from = 0);

// The way one series crosses another at a bar.
enum class Cross { kOver, kUnder, kAny };

// 1 at a bar where the first series is above the second and was not above
// it at the bar before (under: below and not below; any: either), else 0;
// from bar 1.
template <Cross C>
std::size_t crossing(const Inputs& in, const double*, double* const* out) {
    if (in.n < 2) return in.n;
    constexpr bool kUp = C != Cross::kUnder, kDown = C != Cross::kOver;
    const double* a = in.real;
    const double* b = in.real2;
    for (std::size_t i = 1; i < in.n; ++i) {
        // Without a branch: a crossing is as likely as not.
        const bool up = (a[i] > b[i]) & (a[i - 1] <= b[i - 1]);
        const bool down = (a[i] < b[i]) & (a[i - 1] >= b[i - 1]);
        out[0][i] = static_cast<double>((kUp & up) | (kDown & down));
    }
    return 1;
}

inline constexpr Output kCrossed{"integer", OutputType::kInteger};

// Loop(arguments...) over windows of t bars each looked at whole at every
// bar (kernels/order_window.h): up to AVX2, and up to AVX-512 for windows of
// kWideWindow bars and more whose values go in lanes of 64 bits (not in
// whole keys), where its wider lanes pay for what they cost.
inline constexpr std::size_t kWideWindow = 64;
template <auto Loop, typename... A>
void over_whole_windows(Build build, std::size_t t, bool whole_keys, const A&... arguments) {
    if (t >= kWideWindow && !whole_keys)
        wide<Loop>(build, arguments...);
    else
        wide<Loop, Build::kAvx2>(build, arguments...);
}

// The row of a group's table with this name (which the table has).
inline const Function& row_named(std::span<const Function> group, std::string_view name) {
    for (const Function& f : group)
        if (name == f.name) return f;
    return group.front();
}

}  // namespace ta::beyond

namespace ta {

// Whether v is the marker of an element without a value.
inline bool absent(double v) { return std::bit_cast<std::uint64_t>(v) == beyond::kAbsentBits; }

}  // namespace ta
