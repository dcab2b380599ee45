// What the functions that R's TTR also has share: the moments of a window
// of terms slid along the bars, a term that is not finite leaving every
// window that holds it undefined.
#pragma once

#include "ta/beyond.h"
#include "ta/function.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ta::ttr {

using beyond::kNaN;

// A compensated sum with the very bits of CompensatedSum: both gather the
// exact rounding error of each addition, which Knuth's two-sum finds in six
// operations whichever term is the larger.  CompensatedSum compares the
// two first, a branch that a running sum predicts; a window's distances
// from its first term are as likely larger than their sum as smaller, and
// mispredict it.
class TwoSum {
public:
    void operator+=(double x) {
        const double s = sum_ + x;
        const double back = s - sum_;
        error_ += (sum_ - (s - back)) + (x - back);
        sum_ = s;
    }
    void operator-=(double x) { *this += -x; }
    double value() const { return sum_ + error_; }

private:
    double sum_ = 0.0;
    double error_ = 0.0;
};

// The sum and, with Squares, the sum of squares of the terms of a window
// of w bars, as distances from the first term taken in so that a variance
// keeps its digits; a window of equal terms has their value for its mean
// and no variance, whatever its sums slid into.  A mean alone takes no
// squares.
template <bool Squares>
class WindowMoments {
public:
    explicit WindowMoments(std::size_t w = 1) : w_(w) {}
    // Bar i's term in.
    void add(std::size_t i, double y) {
        if (!started_) {
            origin_ = y;
            started_ = true;
            changed_ = i;
        } else if (y != newest_) {
            changed_ = i;
        }
        newest_ = y;
        last_ = i;
        sum_ += y - origin_;
        if constexpr (Squares) squares_ += (y - origin_) * (y - origin_);
    }
    // The oldest term out.
    void remove(double y) {
        sum_ -= y - origin_;
        if constexpr (Squares) squares_ -= (y - origin_) * (y - origin_);
    }
    double mean() const {
        return constant() ? newest_ : origin_ + sum_.value() / static_cast<double>(w_);
    }
    // The sample variance (over w - 1).
    double variance() const requires Squares {
        if (constant()) return 0.0;
        const double w = static_cast<double>(w_);
        const double s = sum_.value();
        return std::max(0.0, (squares_.value() - s * s / w) / (w - 1.0));
    }

private:
    bool constant() const { return changed_ + w_ <= last_ + 1; }

    std::size_t w_;
    bool started_ = false;
    double origin_ = 0.0;
    double newest_ = 0.0;
    std::size_t changed_ = 0;  // the bar of the newest term unlike the one before
    std::size_t last_ = 0;
    TwoSum sum_, squares_;
};
using Moments = WindowMoments<true>;
using Means = WindowMoments<false>;

// The latest bar at or before `last` at which a series slid by windows of w
// bars from bar `from` on (slide) takes its sums afresh, 0 when there is
// none yet.
inline std::size_t last_afresh(std::size_t from, std::size_t w, std::size_t last) {
    if (last + 1 < from + 2 * w) return 0;
    return last - (last + 1 - from) % w;
}

// The first bar of the window that a series slid by windows of w bars from
// bar `from` on (slide) last took afresh at or before bar i: the bar whose
// term the sums at bar i are distances from.
inline std::size_t origin_bar(std::size_t from, std::size_t w, std::size_t i) {
    return from + w * (std::max<std::size_t>(1, (i + 1 - from) / w) - 1);
}

// Slides windows of w bars from bar `from` on, K terms a bar (terms(i, y)
// writes bar i's), answering answer(i, value(moments)) from bar from + w - 1
// on, which it returns (n when there is none), the window's moments of type
// M (Means for a mean alone).  The terms are taken once, into a ring of the
// newest w + 1.  The sums are taken afresh over the window at every
// w-th bar from `from` and slid one bar at a time in between, so that their
// rounding does not build up and a value reads no more than 2w - 1 bars back:
// answering from bar `resume` on only (0: the whole series), it starts from
// the newest such bar before it.  A term that is not finite (a price of 0)
// leaves every window that holds it undefined: NaN.  Given K columns `kept`,
// the terms are written into them as taken, and those of the bars before
// `known` read back from them.
template <std::size_t K, class M = Moments, class Terms, class Value, class Answer>
inline std::size_t slide(const Inputs& in, std::size_t from, std::size_t w, Terms terms,
                         Value value, Answer answer, std::size_t resume,
                         double* const* kept = nullptr, std::size_t known = 0) {
    const std::size_t begin = from + w - 1;
    if (in.n <= begin) return in.n;
    const std::size_t afresh_at = resume > 0 ? last_afresh(from, w, resume - 1) : 0;
    const std::size_t first = afresh_at > 0 ? afresh_at + 1 - w : from;
    const std::size_t mask = std::bit_ceil(w + 1) - 1;
    std::vector<std::array<double, K>> ring(mask + 1);
    const auto term = [&](std::size_t i) -> std::array<double, K>& { return ring[i & mask]; };
    std::size_t after_undefined = 0;  // the bar after the newest undefined term
    const auto take = [&](std::size_t i) {
        std::array<double, K>& y = term(i);
        if (kept && i < known) {
            for (std::size_t k = 0; k < K; ++k) y[k] = kept[k][i];
        } else {
            terms(i, y);
            if (kept)
                for (std::size_t k = 0; k < K; ++k) kept[k][i] = y[k];
        }
        for (double& v : y) {
            if (std::isfinite(v)) continue;
            after_undefined = i + 1;
            v = 0.0;
        }
    };
    std::array<M, K> moments;
    const auto afresh = [&](std::size_t e) {
        moments.fill(M(w));
        for (std::size_t j = e + 1 - w; j <= e; ++j)
            for (std::size_t k = 0; k < K; ++k) moments[k].add(j, term(j)[k]);
    };
    moments.fill(M(w));
    std::size_t i = from;
    std::size_t slid = 0;  // the bars since the sums were taken afresh
    if (afresh_at > 0) {
        for (i = first; i < afresh_at; ++i) take(i);
        slid = w - 1;
    }
    for (; i < in.n; ++i) {
        take(i);
        const std::array<double, K>& y = term(i);
        if (i >= from + w && ++slid == w) {
            afresh(i);
            slid = 0;
        } else {
            for (std::size_t k = 0; k < K; ++k) moments[k].add(i, y[k]);
            if (i >= from + w)
                for (std::size_t k = 0; k < K; ++k) moments[k].remove(term(i - w)[k]);
        }
        if (i >= begin && i >= resume)
            answer(i, after_undefined + w > i + 1 ? kNaN : value(moments));
    }
    return begin;
}

// The mean of the w values of y ending at each bar from bar from + w - 1 on,
// answer(i, mean) from bar `resume` on, and returns from + w - 1 (n when
// there is none); NaN for a window that holds a value that is not finite.
template <class Answer>
inline std::size_t sliding_mean(const Inputs& in, const double* y, std::size_t from, std::size_t w,
                                Answer answer, std::size_t resume) {
    return slide<1, Means>(
        in, from, w, [y](std::size_t i, std::array<double, 1>& v) { v[0] = y[i]; },
        [](const std::array<Means, 1>& m) { return m[0].mean(); }, answer, resume);
}

}  // namespace ta::ttr
