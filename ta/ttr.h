// What the functions that R's TTR also has share: the moments of a window
// of terms slid along the bars, a term that is not finite leaving every
// window that holds it undefined.
#pragma once

#include "ta/beyond.h"
#include "ta/function.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>

namespace ta::ttr {

using beyond::CompensatedSum;
using beyond::kNaN;

// The sum and the sum of squares of the terms of a window of w bars, as
// distances from the first term taken in so that a variance keeps its
// digits; a window of equal terms has their value for its mean and no
// variance, whatever its sums slid into.
class Moments {
public:
    explicit Moments(std::size_t w = 1) : w_(w) {}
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
        squares_ += (y - origin_) * (y - origin_);
    }
    // The oldest term out.
    void remove(double y) {
        sum_ -= y - origin_;
        squares_ -= (y - origin_) * (y - origin_);
    }
    double mean() const {
        return constant() ? newest_ : origin_ + sum_.value() / static_cast<double>(w_);
    }
    // The sample variance (over w - 1).
    double variance() const {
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
    CompensatedSum sum_, squares_;
};

// Slides windows of w bars from bar `from` on, K terms a bar (terms(i, y)
// writes bar i's), answering value(moments) from bar from + w - 1 on, which
// it answers (n when there is none).  A term that is not finite (a price of
// 0) leaves every window that holds it undefined: NaN.
template <std::size_t K, class Terms, class Value>
inline std::size_t slide(const Inputs& in, std::size_t from, std::size_t w, Terms terms, Value value,
                  double* out) {
    const std::size_t begin = from + w - 1;
    if (in.n <= begin) return in.n;
    std::array<Moments, K> moments;
    moments.fill(Moments(w));
    std::size_t after_undefined = 0;  // the bar after the newest undefined term
    const auto read = [&](std::size_t i, std::array<double, K>& y, bool note) {
        terms(i, y);
        for (double& v : y) {
            if (std::isfinite(v)) continue;
            if (note) after_undefined = i + 1;
            v = 0.0;
        }
    };
    std::array<double, K> y{}, old{};
    for (std::size_t i = from; i < in.n; ++i) {
        read(i, y, true);
        for (std::size_t k = 0; k < K; ++k) moments[k].add(i, y[k]);
        if (i >= from + w) {
            read(i - w, old, false);
            for (std::size_t k = 0; k < K; ++k) moments[k].remove(old[k]);
        }
        if (i >= begin) out[i] = after_undefined + w > i + 1 ? kNaN : value(moments);
    }
    return begin;
}


// The mean of the w values of y ending at each bar from bar from + w - 1 on
// into out, which it answers (n when there is none); NaN for a window that
// holds a value that is not finite.
inline std::size_t sliding_mean(const Inputs& in, const double* y, std::size_t from, std::size_t w,
                                double* out) {
    return slide<1>(
        in, from, w, [y](std::size_t i, std::array<double, 1>& v) { v[0] = y[i]; },
        [](const std::array<Moments, 1>& m) { return m[0].mean(); }, out);
}

}  // namespace ta::ttr
