// Sums over a window of bars slid one bar at a time, each named by the order
// its additions are made in, which is part of the definitions that use it:
//
//   ExactSlidingSums  exact integer sums (the calculator's SMA, WMA, VWMA,
//                     RSI, the psychological line, the stochastics, the
//                     ultimate oscillator, the volume ratios, CMF's volume):
//                     sliding them gives the very sums a window summed
//                     afresh gives, so any bar's value is one computation;
//   Recent            the last values in a ring, summed in doubles from the
//                     newest back (the calculator's slow %D, CMF's flows),
//                     as a double sum over a window is taken there;
//   TrailingSum       one double sum in TA-Lib's order (its SMA, the
//                     stochastics' %D, TRIMA): the newest taken in and
//                     read, then the oldest let go;
//   window_sums       several double sums in TA-Lib's order for CMO and MFI,
//                     exactly 0 over a window of no moves.
//
// Each costs O(1) per bar whatever the length of the window.  The sums
// exact in segments of TA-Lib's statistics are in exact_segments.h.
#pragma once

#include "kernels/reused.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace kernels {

// The sums of the w bars ending at a bar, slid forward.  Sums holds its
// series and its sums; Sums::add(i, sign) adds bar i's terms (sign 1) or
// takes them away (sign -1).  The sums are exact integers, so sliding them
// gives the very sums a window summed afresh gives.
template <typename Sums>
class ExactSlidingSums {
public:
    ExactSlidingSums(std::int64_t w, const Sums& empty) : w_(w), empty_(empty), sums_(empty) {}

    // The sums of the window ending at bar e.
    const Sums& start(std::int64_t e) {
        sums_ = empty_;
        for (std::int64_t i = e - w_ + 1; i <= e; ++i) sums_.add(i, 1);
        last_ = e;
        return sums_;
    }
    // The sums of the window ending at bar e from those of its newest w'
    // bars, `newer`: only its older bars are added.
    const Sums& start(std::int64_t e, const Sums& newer, std::int64_t w_newer) {
        sums_ = newer;
        for (std::int64_t i = e - w_ + 1; i <= e - w_newer; ++i) sums_.add(i, 1);
        last_ = e;
        return sums_;
    }
    // The sums of the window one bar on.
    const Sums& next() {
        ++last_;
        sums_.add(last_, 1);
        sums_.add(last_ - w_, -1);
        return sums_;
    }

private:
    std::int64_t w_;
    Sums empty_;
    Sums sums_;
    std::int64_t last_ = 0;
};

// The last n values pushed, in a ring.  A push returns the value pushed n
// pushes before it, or T{} while fewer have been pushed.
template <typename T>
class Recent {
public:
    void reset(std::int64_t n) {
        values_->assign(static_cast<std::size_t>(n), T{});
        at_ = 0;
    }
    T push(T value) {
        std::vector<T>& values = *values_;
        const T gone = values[at_];
        values[at_] = value;
        if (++at_ == values.size()) at_ = 0;
        return gone;
    }
    // The n values added one by one to 0.0 from the newest back, as the
    // double sum of a window is taken.
    double newest_first_sum() const {
        const std::vector<T>& values = *values_;
        double sum = 0.0;
        for (std::size_t k = at_; k-- > 0;) sum += values[k];
        for (std::size_t k = values.size(); k-- > at_;) sum += values[k];
        return sum;
    }

private:
    Reused<T> values_;
    std::size_t at_ = 0;
};

// The sum of the t values of x ending at bar i, slid one bar at a time in
// TA-Lib's order: add(i) takes in x[i] and returns the sum, then lets go of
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
    // The t - 1 newest values' sum it keeps between bars, and going on from
    // one it kept once.
    double carried() const { return sum_; }
    void resume(double carried) { sum_ = carried; }

private:
    const double* x_;
    std::size_t t_;
    double sum_ = 0.0;
};

// The sums of the last t[p] terms of each series terms[s], for each of P
// periods t, fed one bar at a time from bar `from` on, the oldest let go
// before the newest comes in.  Each counts the terms in its window that are
// not zero and is exactly zero when there are none, so that a window of no
// moves is told apart from the rounding that sliding leaves behind.
// emit(i, sums) takes every bar i of [from, n) with sums[s * P + p]; the
// sums slide side by side, their chains of additions apart.
template <std::size_t S, std::size_t P, class Emit>
void window_sums(const std::array<const double*, S>& terms, const std::array<std::size_t, P>& t,
                 std::size_t from, std::size_t n, Emit emit) {
    double sum[S * P] = {};
    // The bar after the newest term that is not zero, 0 while there is none.
    std::size_t after_nonzero[S] = {};
    const auto step = [&](std::size_t i, auto full) {
        for (std::size_t s = 0; s < S; ++s) {
            const double term = terms[s][i];
            // Without a branch: whether a term is 0 is as likely as not.
            const auto moved = static_cast<std::size_t>(term != 0.0);
            after_nonzero[s] = std::max(after_nonzero[s], moved * (i + 1));
            for (std::size_t p = 0; p < P; ++p) {
                double old = 0.0;
                if (full || i >= from + t[p]) old = terms[s][i - t[p]];
                double& v = sum[s * P + p];
                v = after_nonzero[s] + t[p] > i + 1 ? v - old + term : 0.0;
            }
        }
        emit(i, static_cast<const double*>(sum));
    };
    // Until every window is full, and then without asking.
    const std::size_t full = std::min(n, from + *std::max_element(t.begin(), t.end()));
    std::size_t i = from;
    for (; i < full; ++i) step(i, std::false_type{});
    for (; i < n; ++i) step(i, std::true_type{});
}
}  // namespace kernels
