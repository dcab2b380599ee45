// Sums over a sliding window of bars, exact in segments: a series is cut
// into runs that are summed exactly (whole numbers, in doubles, 64 or 128
// bits as far as their spread allows) and runs summed in doubles.  Used by
// TA-Lib's SUM, VAR, STDDEV, BBANDS' deviation, the linear regressions, BETA
// and CORREL.  The order matters because a variance or a correlation is a
// difference of large sums: exact sums leave only the final quotient to round,
// and a double sum of squares of prices near 2^31 would lose the digits those
// differences keep.
//
// A series of whole numbers (every store price and volume) is summed in
// integers, 64 bits wide where its values stay close enough together and 128
// otherwise: sums, sums of squares and products, and the differences of their
// products that a variance, a correlation or a regression forms, are exact, and
// only the final quotient rounds.  A double sum of squares of prices near 2^31
// would lose the digits that those differences keep.  Other series are summed
// in doubles with the rounding error of each step kept apart.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <type_traits>
#include <vector>

namespace kernels {

// A double sum with Neumaier's compensation: the error of each addition is
// gathered apart and added back when the value is read.
class CompensatedSum {
public:
    void operator+=(double x) {
        const double s = sum_ + x;
        error_ += std::fabs(sum_) >= std::fabs(x) ? (sum_ - s) + x : (x - s) + sum_;
        sum_ = s;
    }
    void operator-=(double x) { *this += -x; }
    double value() const { return sum_ + error_; }
    // Its sum and error, and going on from those it had once.
    double sum() const { return sum_; }
    double error() const { return error_; }
    void resume(double sum, double error) {
        sum_ = sum;
        error_ = error;
    }

private:
    double sum_ = 0.0;
    double error_ = 0.0;
};

// Whole numbers up to 2^40, and their distances from another one (below
// 2^41): a window of up to 100000 of them, the sums of their squares and
// products (below 2^99) and the differences of products of such sums (below
// 2^117) fit in 128 bits.
inline bool exactly_summable(double x) {
    // Below 2^40 a value is whole when its truncation to 64 bits gives it back.
    return std::fabs(x) <= 0x1p40 && x == static_cast<double>(static_cast<std::int64_t>(x));
}

// exactly_summable without a branch or a conversion: below 2^51, adding and
// taking away 1.5 x 2^52 rounds a value to a whole number, and gives back
// only a whole one (a NaN never).
inline bool summable_without_branch(double x) {
    constexpr double kRound = 0x1.8p52;
    return (std::fabs(x) <= 0x1p40) & ((x + kRound) - kRound == x);
}

// The arithmetics a windowed loop is written against: Sum accumulates, Value
// is what a sum is read as, of(x) is a bar's value as a term.  Exact terms go
// through 64 bits (one instruction, exact below 2^63); with Int 128 bits wide
// a product of two terms is one 64 x 64 -> 128-bit multiplication.
// replace(s, in, out) takes a term in and another out of a sum: exactly,
// the two as one difference.
template <class Int>
struct ExactArithmetic {
    using Sum = Int;
    using Value = Int;
    static Int of(double x) { return static_cast<std::int64_t>(x); }
    static Int value(Int s) { return s; }
    static void replace(Int& s, Int in, Int out) { s += in - out; }
};
using Exact64 = ExactArithmetic<std::int64_t>;
using Exact128 = ExactArithmetic<__int128>;

// Whole numbers whose sums and products all stay below 2^53 are exact in
// doubles too, and so give what 64 bits give, without the conversions; a
// window slid by one difference a bar leaves one addition in each sum's chain.
struct ExactDouble {
    using Sum = double;
    using Value = double;
    static double of(double x) { return x; }
    static double value(double s) { return s; }
    static void replace(double& s, double in, double out) { s += in - out; }
};

struct DoubleArithmetic {
    using Sum = CompensatedSum;
    using Value = double;
    static double of(double x) { return x; }
    static double value(const CompensatedSum& s) { return s.value(); }
    static void replace(CompensatedSum& s, double in, double out) {
        s += in;
        s -= out;
    }
};

// The largest distance of a run's bars from its reference at which a loop's
// sums, products and their differences stay exact in doubles (0: never
// summed so) and in 64 bits (HUGE_VAL: always).
struct ExactLimits {
    double doubles = 0.0;
    double bits64 = HUGE_VAL;
};

// A value of either arithmetic as the nearest double; a 128-bit one through
// 64 bits where it fits (both conversions round to nearest, so the result is
// the same, and the narrow one is a single instruction).
inline double to_double(double v) { return v; }
inline double to_double(std::int64_t v) { return static_cast<double>(v); }
inline double to_double(__int128 v) {
    const auto narrow = static_cast<std::int64_t>(v);
    return narrow == v ? static_cast<double>(narrow) : static_cast<double>(v);
}

// The value a run's sums measure its bars from: the first bar of its first
// window.  Double sums of distances keep the digits that sums of prices near
// 2^31 and of their squares would lose; for whole numbers the distances are
// exact.
inline double reference(const double* x, std::size_t start) {
    return std::isfinite(x[start]) ? x[start] : 0.0;
}

// The largest distance of x[start .. end) from x[start], at least 1, over
// bars without NaN: four bars at a time in four chains, which no order of
// taking the largest changes.
inline double spread(const double* x, std::size_t start, std::size_t end) {
    double d[4] = {1.0, 1.0, 1.0, 1.0};
    const double c = x[start];
    std::size_t i = start;
    for (; i + 4 <= end; i += 4)
        for (std::size_t k = 0; k < 4; ++k) d[k] = std::max(d[k], std::fabs(x[i + k] - c));
    for (; i < end; ++i) d[0] = std::max(d[0], std::fabs(x[i] - c));
    return std::max(std::max(d[0], d[1]), std::max(d[2], d[3]));
}

// What a NaN or an infinity does to the windows after it: TA-Lib's sliding
// sums keep it for good (its variance, sums and correlations), its
// regressions see it only in the windows that hold it.
enum class Poison { kKept, kWindowed };

// Calls loop(arithmetic, from, to) for runs of the output bars [first, n) of
// windows of t bars: exactly while the windows hold summable whole numbers
// only (all of them when the series are known to be whole), in doubles from the first window that
// holds anything else on.  With Poison::windowed a double run ends where a NaN or an infinity has
// just left the window, and the next run starts afresh.  An exact run is done in doubles, 64 bits
// or 128 as far as the distances of its bars from the run's reference allow (limits, which the loop
// derives from what its sums and products reach).  Each call starts its sums afresh, so a bar's
// value depends only on the bars up to it.
template <class Loop>
void by_exactness(std::initializer_list<const double*> series, bool whole, std::size_t n,
                  std::size_t t, std::size_t first, ExactLimits limits, Poison poison, Loop loop) {
    const auto all = [&](std::size_t i, auto test) {
        for (const double* x : series)
            if (!test(x[i])) return false;
        return true;
    };
    const auto finite = [](double v) { return std::isfinite(v); };
    for (std::size_t start = first; start < n;) {
        std::size_t end = whole ? n : start + 1 - t;  // past the window bars that are summable
        // Eight bars at a time without a branch, then bar by bar.
        for (; end + 8 <= n; end += 8) {
            bool whole = true;
            for (const double* x : series)
                for (std::size_t k = 0; k < 8; ++k) whole &= summable_without_branch(x[end + k]);
            if (!whole) break;
        }
        while (end < n && all(end, exactly_summable)) ++end;
        if (start < end) {
            double widest = 0.0;
            if (limits.doubles > 0.0 || !std::isinf(limits.bits64)) {
                for (const double* x : series)
                    widest = std::max(widest, spread(x, start + 1 - t, end));
            }
            if (limits.doubles > 0.0 && widest <= limits.doubles)
                loop(ExactDouble{}, start, end);
            else if (widest <= limits.bits64)
                loop(Exact64{}, start, end);
            else
                loop(Exact128{}, start, end);
            start = end;
            if (start == n) return;
        }
        std::size_t stop = n;
        if (poison == Poison::kWindowed) {
            std::size_t last = n;  // the newest bar that is not finite, n for none
            for (std::size_t i = start + 1 - t; i < n && stop == n; ++i) {
                if (!all(i, finite)) last = i;
                if (i > start && last != n && i == last + t) stop = i;
            }
        }
        loop(DoubleArithmetic{}, start, stop);
        start = stop;
    }
}

// Slides a window of t bars over the bars [from + 1 - t, to), from >= t - 1:
// enter(i) takes bar i in, replace(i, i - t) takes bar i in and bar i - t
// out, and emit(i) gives the value of bar i for every i in [from, to).
template <class Enter, class Replace, class Emit>
void slide(std::size_t t, std::size_t from, std::size_t to, Enter enter, Replace replace,
           Emit emit) {
    if (from >= to) return;
    for (std::size_t i = from + 1 - t; i <= from; ++i) enter(i);
    emit(from);
    for (std::size_t i = from + 1; i < to; ++i) {
        replace(i, i - t);
        emit(i);
    }
}

// The sum of each window of t bars of x into out[t - 1 ..), exact in
// segments: exactly while the windows hold summable whole numbers (below
// 2^40, so t of them fit in 64 bits), in doubles from the first that holds
// anything else on.  Returns t - 1 (n when n < t).  whole: x is known to
// hold whole numbers of 32 bits.
// keep(i, s) sees the sum s of each bar i after its value.
template <class Keep>
std::size_t window_sum(const double* x, bool whole, std::size_t n, std::size_t t, double* out,
                       Keep keep) {
    if (n < t) return n;
    by_exactness(
        {x}, whole, n, t, t - 1, {}, Poison::kKept, [&](auto a, std::size_t from, std::size_t to) {
            using A = decltype(a);
            typename A::Sum s{};
            slide(
                t, from, to, [&](std::size_t i) { s += A::of(x[i]); },
                [&](std::size_t i, std::size_t j) { A::replace(s, A::of(x[i]), A::of(x[j])); },
                [&](std::size_t i) {
                    out[i] = to_double(A::value(s));
                    keep(i, s);
                });
        });
    return t - 1;
}
inline std::size_t window_sum(const double* x, bool whole, std::size_t n, std::size_t t,
                              double* out) {
    return window_sum(x, whole, n, t, out, [](std::size_t, const auto&) {});
}

// The state of window_sum after a bar, in three columns: the parts of the
// double sum and 1 once the windows are summed in doubles (0 while exactly).
inline constexpr int kWindowSumColumns = 3;

// window_sum going on from bar `from` with its state in `state`: from the
// double sum of the bar before once the windows are summed in doubles, else
// (every bar before summed exactly) from the windows of the bars from there,
// which give the very sums that a run from the first bar gives.
inline std::size_t window_sum(const double* x, bool whole, std::size_t n, std::size_t t,
                              double* out, double* const* state, std::size_t from) {
    if (n < t) return n;
    const std::size_t first = t - 1;
    const auto keep = [&](std::size_t i, const auto& s) {
        if constexpr (std::is_same_v<std::decay_t<decltype(s)>, CompensatedSum>) {
            state[0][i] = s.sum();
            state[1][i] = s.error();
            state[2][i] = 1.0;
        } else {
            state[2][i] = 0.0;
        }
    };
    if (from > first && state[2][from - 1] != 0.0) {
        CompensatedSum s;
        s.resume(state[0][from - 1], state[1][from - 1]);
        for (std::size_t i = from; i < n; ++i) {
            DoubleArithmetic::replace(s, x[i], x[i - t]);
            out[i] = s.value();
            keep(i, s);
        }
        return first;
    }
    const std::size_t skip = from > first ? from - first : 0;
    window_sum(x + skip, whole, n - skip, t, out + skip,
               [&](std::size_t i, const auto& s) { keep(i + skip, s); });
    return first;
}

}  // namespace kernels
