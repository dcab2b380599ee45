// The range of the bars of a window slid along the bars one bar at a time,
// over the blocks of kernels/sliding_extremes.h: O(1) amortised per bar,
// whatever the length of the window.
#pragma once

#include "indicators/indicator_calc.h"
#include "kernels/sliding_extremes.h"

#include <cstdint>

namespace indicators {

// A bar no window reaches: the first bar of a computation whose parameters
// can never be met.
inline constexpr std::int64_t kNoBar = INT64_MAX;

// The highest high and the lowest low of the w bars ending at a bar, and the
// bars where they stand (the newest of equal extremes), slid by blocks.
class RangeWindow {
public:
    RangeWindow(std::int64_t w, const Series& high, const Series& low)
        : high_(high), low_(low), highest_(w), lowest_(w) {}

    void start(std::int64_t e) {
        highest_.start(high_.data(), e);
        lowest_.start(low_.data(), e);
    }
    void next() {
        highest_.next();
        lowest_.next();
    }

    std::int64_t highest_high() const { return highest_.value(); }
    std::int64_t lowest_low() const { return lowest_.value(); }
    std::int64_t highest_bar() const { return highest_.bar(); }
    std::int64_t lowest_bar() const { return lowest_.bar(); }

private:
    const Series& high_;
    const Series& low_;
    kernels::BlockWindow<std::int32_t, kernels::Extreme::kHighest> highest_;
    kernels::BlockWindow<std::int32_t, kernels::Extreme::kLowest> lowest_;
};

}  // namespace indicators
