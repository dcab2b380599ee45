// The range of the bars of a window slid along the bars one bar at a time,
// over the extremes of kernels/window_extremes.h: O(1) amortised per bar,
// whatever the length of the window.
#pragma once

#include "indicators/indicator_calc.h"
#include "kernels/window_extremes.h"

#include <cstdint>

// A bar no window reaches: the first bar of a computation whose parameters
// can never be met.
inline constexpr std::int64_t kNoBar = INT64_MAX;

// The highest high and the lowest low of the w bars ending at a bar, and the
// bars where they stand (the newest of equal extremes).
class RangeWindow {
public:
    RangeWindow(std::int64_t w, const Series& high, const Series& low)
        : w_(w), high_(high), low_(low) {}

    void start(std::int64_t e) {
        highest_.reset(w_);
        lowest_.reset(w_);
        highest_.fill(e - w_ + 1, e, [this](std::int64_t i) { return high_[i]; });
        lowest_.fill(e - w_ + 1, e, [this](std::int64_t i) { return low_[i]; });
        last_ = e;
    }
    void next() { enter(++last_); }

    std::int64_t highest() const { return highest_.value(); }
    std::int64_t lowest() const { return lowest_.value(); }
    std::int64_t highest_bar() const { return highest_.bar(); }
    std::int64_t lowest_bar() const { return lowest_.bar(); }

private:
    void enter(std::int64_t i) {
        highest_.push(i, high_[i]);
        lowest_.push(i, low_[i]);
        highest_.drop_before(i - w_ + 1);
        lowest_.drop_before(i - w_ + 1);
    }

    std::int64_t w_;
    const Series& high_;
    const Series& low_;
    kernels::QueueHighest<std::int32_t> highest_;
    kernels::QueueLowest<std::int32_t> lowest_;
    std::int64_t last_ = 0;
};
