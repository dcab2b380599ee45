// Windows slid over a series one bar at a time: the extreme of the last t
// values and the sum of the last t terms, each in constant time per bar
// whatever t.
#pragma once

#include <bit>
#include <cstddef>
#include <functional>
#include <vector>

namespace ta {

// The extreme of the last t values of x, kept by a queue of the bars that may
// still become it (each beaten by every later one): add(i) takes bar i, bars
// coming in order, and lets go of bar i - t.  Of equal values the newest is
// the extreme.
template <typename Beats>
class WindowExtreme {
public:
    WindowExtreme(const double* x, std::size_t t)
        : x_(x), t_(t), mask_(std::bit_ceil(t) - 1), ring_(mask_ + 1) {}

    void add(std::size_t i) {
        if (tail_ != head_ && ring_[head_ & mask_] + t_ <= i) ++head_;
        while (tail_ != head_ && !Beats{}(x_[ring_[(tail_ - 1) & mask_]], x_[i])) --tail_;
        ring_[tail_++ & mask_] = i;
    }
    std::size_t index() const { return ring_[head_ & mask_]; }
    double value() const { return x_[index()]; }

private:
    const double* x_;
    std::size_t t_;
    std::size_t mask_;  // the ring holds a power of two of bars, at least t
    std::vector<std::size_t> ring_;
    std::size_t head_ = 0;  // the oldest bar queued, at ring_[head_ & mask_]
    std::size_t tail_ = 0;  // one past the newest
};

using WindowHigh = WindowExtreme<std::greater<double>>;
using WindowLow = WindowExtreme<std::less<double>>;

// The sum of the last t terms of a series fed one at a time.  It counts the
// terms in the window that are not zero and is exactly zero when there are
// none, so that a window of no moves is told apart from the rounding that
// sliding leaves behind.
class WindowSum {
public:
    explicit WindowSum(std::size_t t) : ring_(t) {}

    double add(double term) {
        double& slot = ring_[next_];
        nonzero_ += static_cast<std::size_t>(term != 0.0) - static_cast<std::size_t>(slot != 0.0);
        sum_ = nonzero_ ? sum_ - slot + term : 0.0;
        slot = term;
        next_ = next_ + 1 == ring_.size() ? 0 : next_ + 1;
        return sum_;
    }
    double sum() const { return sum_; }

private:
    std::vector<double> ring_;
    std::size_t next_ = 0;
    std::size_t nonzero_ = 0;
    double sum_ = 0.0;
};

}  // namespace ta
