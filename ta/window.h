// Windows slid over a series one bar at a time: the extreme of the last t
// values and the sum of the last t terms, each in constant time per bar
// whatever t.
#pragma once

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
    WindowExtreme(const double* x, std::size_t t) : x_(x), t_(t), ring_(t) {}

    void add(std::size_t i) {
        if (size_ && ring_[head_] + t_ <= i) drop_oldest();
        while (size_ && !Beats{}(x_[newest()], x_[i])) --size_;
        ring_[(head_ + size_++) % t_] = i;
    }
    std::size_t index() const { return ring_[head_]; }
    double value() const { return x_[ring_[head_]]; }

private:
    std::size_t newest() const { return ring_[(head_ + size_ - 1) % t_]; }
    void drop_oldest() {
        head_ = (head_ + 1) % t_;
        --size_;
    }

    const double* x_;
    std::size_t t_;
    std::vector<std::size_t> ring_;
    std::size_t head_ = 0;
    std::size_t size_ = 0;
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
        if (slot != 0.0) --nonzero_;
        if (term != 0.0) ++nonzero_;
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
