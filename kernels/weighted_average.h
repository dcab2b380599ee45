// The weighted average of the last w values fed, weights w for the newest
// down to 1 for the oldest, as TA-Lib's WMA weighs them: the weighted sum
// slides by w x less the plain sum of the window before.  Its state is both
// sums.
#pragma once

#include <cstddef>

namespace kernels {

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
            slide(x, oldest);
        }
        return ++seen_ >= w_;
    }
    // feed once w values are in: the branch-free step of a window that
    // slides.
    void slide(double x, double oldest) {
        weighted_ += static_cast<double>(w_) * x - sum_;
        sum_ += x - oldest;
    }
    double value() const { return weighted_ / divisor_; }
    double divisor() const { return divisor_; }
    // Its two sums, and going on from those it had once w values were in.
    double weighted() const { return weighted_; }
    double sum() const { return sum_; }
    void resume(double weighted, double sum) {
        seen_ = w_;
        weighted_ = weighted;
        sum_ = sum;
    }

private:
    std::size_t w_;
    double divisor_;
    std::size_t seen_ = 0;
    double weighted_ = 0.0;
    double sum_ = 0.0;
};

}  // namespace kernels
