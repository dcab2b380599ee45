// The order of the values of a window of bars sliding along a series: how
// many of them lie below a value, how many equal it, and the value of a
// given rank (the running median, the percent rank).  The series' values
// are ranked once (a sort, O(N log N)); the window is a Fenwick tree of
// counts over the ranks, so that a bar coming in or going out and each
// question cost O(log N) whatever the window's length.  NaN ranks above
// every number, all NaN as one value, so that any input has an order.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numeric>
#include <vector>

namespace kernels {

class OrderWindow {
public:
    OrderWindow(const double* x, std::size_t n) : rank_(n) {
        std::vector<std::uint32_t> order(n);
        std::iota(order.begin(), order.end(), 0u);
        std::sort(order.begin(), order.end(),
                  [x](std::uint32_t a, std::uint32_t b) { return before(x[a], x[b]); });
        for (std::size_t k = 0; k < n; ++k) {
            const double v = x[order[k]];
            if (values_.empty() || before(values_.back(), v)) values_.push_back(v);
            rank_[order[k]] = static_cast<std::uint32_t>(values_.size());
        }
        counts_.assign(values_.size() + 1, 0);
        top_ = values_.empty() ? 0 : std::bit_floor(values_.size());
    }
    // Bar i into the window, or out of it.
    void add(std::size_t i) { change(rank_[i], 1); }
    void remove(std::size_t i) { change(rank_[i], -1); }
    // The values of the window below bar i's value, and those equal to it.
    std::size_t below(std::size_t i) const { return up_to(rank_[i] - 1); }
    std::size_t equal(std::size_t i) const { return up_to(rank_[i]) - up_to(rank_[i] - 1); }
    // The value of rank k in the window, from 0 (its lowest).
    double ranked(std::size_t k) const {
        std::size_t at = 0;
        for (std::size_t step = top_; step > 0; step >>= 1) {
            const std::size_t next = at + step;
            if (next < counts_.size() && static_cast<std::size_t>(counts_[next]) <= k) {
                at = next;
                k -= static_cast<std::size_t>(counts_[next]);
            }
        }
        return values_[at];
    }

private:
    static bool before(double a, double b) {
        return std::isnan(a) ? false : std::isnan(b) || a < b;
    }
    void change(std::size_t r, std::int32_t by) {
        for (; r < counts_.size(); r += r & (~r + 1)) counts_[r] += by;
    }
    std::size_t up_to(std::size_t r) const {
        std::int64_t sum = 0;
        for (; r > 0; r &= r - 1) sum += counts_[r];
        return static_cast<std::size_t>(sum);
    }

    std::vector<std::uint32_t> rank_;  // each bar's value's rank, from 1
    std::vector<double> values_;       // the distinct values, lowest first
    std::vector<std::int32_t> counts_;
    std::size_t top_ = 0;
};

}  // namespace kernels
