// The order of the values of a window of bars sliding along a series: how
// many of them lie below a value, how many equal it, and the value of a
// given rank (the running median, the percent rank, a percentile).
//
// A short window is looked at whole at each bar, its values side by side in
// a wide build: counted against a value (count_around), or each given its
// rank among the others, which a bar going out and one coming in change by
// at most one (RankedWindow).  A long window is a Fenwick tree of counts
// over the ranks of the series' values, ranked once (OrderWindow, O(log N)
// a bar whatever the window's length).  NaN ranks above every number, all
// NaN as one value, so that any input has an order.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

namespace kernels {

// Up to this length a window is looked at whole at each bar; beyond it the
// Fenwick tree is the faster.
inline constexpr std::size_t kShortWindow = 256;

// The values of x[0, t) below v and those up to it; for a NaN v the numbers
// and all of them (NaN ranking above every number, as one value).
struct Around {
    std::size_t below, up_to;
};
inline Around count_around(const double* x, std::size_t t, double v) {
    Around n{0, 0};
    if (std::isnan(v)) {
        for (std::size_t k = 0; k < t; ++k) n.below += x[k] == x[k];
        return {n.below, t};
    }
    for (std::size_t k = 0; k < t; ++k) {
        n.below += x[k] < v;
        n.up_to += x[k] <= v;
    }
    return n;
}

// A window of up to kShortWindow values, each slot holding a value's key
// (its bits, ordered as the numbers are, -0 before +0 and every NaN as one
// key above them) and its rank: the values of the window before it, ties
// in the order they came.  A value going out (the oldest) and one coming in
// change each other rank by -1, 0 or 1, all slots at once side by side, in
// the same pass that finds the slots of the two ranks asked for.  A slot
// not yet filled is idle: its key lies above every value's and its rank
// below every rank, so that filling it is a value coming in and an idle
// one going out.
class RankedWindow {
public:
    // For windows of t values, asked for the values of ranks k and k + 1.
    RankedWindow(std::size_t t, std::size_t k)
        : t_(t),
          slots_((t + kLanes - 1) / kLanes * kLanes),
          asked_(static_cast<std::int64_t>(k)),
          keys_(slots_, kIdleKey),
          ranks_(slots_, kIdleRank) {}

    // v into the window, its oldest value out once it holds t.  The slot
    // that changes hands is written with the run of slots it is in, so that
    // each pass over the slots reads them as whole runs were written.
    void push(double v) {
        std::int64_t* const keys = keys_.data();
        std::int64_t* const ranks = ranks_.data();
        const std::int64_t in = key(v), out = keys[next_];
        std::int64_t above = 0, low = 0, high = 0;
        for (std::size_t k = 0; k < slots_; ++k) {
            const std::int64_t at = keys[k];
            const bool up = in < at;
            const std::int64_t rank = ranks[k] + up - (out <= at);
            ranks[k] = rank;
            above += up;
            low ^= rank == asked_ ? at : 0;
            high ^= rank == asked_ + 1 ? at : 0;
        }
        const std::int64_t before = static_cast<std::int64_t>(slots_) - above - (out <= in);
        // The leaving value's rank moved too, and may have matched.
        const std::int64_t moved = ranks[next_];
        low = before == asked_ ? in : low ^ (moved == asked_ ? out : 0);
        high = before == asked_ + 1 ? in : high ^ (moved == asked_ + 1 ? out : 0);
        const std::size_t run = next_ / kLanes * kLanes;
        for (std::size_t k = run; k < run + kLanes; ++k) {
            keys[k] = k == next_ ? in : keys[k];
            ranks[k] = k == next_ ? before : ranks[k];
        }
        low_ = value(low);
        high_ = value(high);
        nans_ += (in == kNaNKey) - (out == kNaNKey);
        if (++next_ == t_) next_ = 0;
    }
    // The NaNs of the window.
    std::size_t nans() const { return static_cast<std::size_t>(nans_); }
    // The values of ranks k and k + 1 in the window, from 0 (its lowest):
    // 0 past the window.
    double low() const { return low_; }
    double high() const { return high_; }

private:
    // Slots go side by side in runs of this many.
    static constexpr std::size_t kLanes = 4;
    static constexpr std::int64_t kNaNKey = 0x7ff8000000000000;
    static constexpr std::int64_t kIdleKey = std::numeric_limits<std::int64_t>::max();
    static constexpr std::int64_t kIdleRank = std::numeric_limits<std::int64_t>::min() / 2;

    static std::int64_t key(double v) {
        if (std::isnan(v)) return kNaNKey;
        const std::int64_t bits = std::bit_cast<std::int64_t>(v);
        return bits ^ ((bits >> 63) & std::numeric_limits<std::int64_t>::max());
    }
    static double value(std::int64_t key) {
        return std::bit_cast<double>(key ^
                                     ((key >> 63) & std::numeric_limits<std::int64_t>::max()));
    }

    std::size_t t_, slots_;
    std::int64_t asked_;
    std::vector<std::int64_t> keys_, ranks_;
    std::size_t next_ = 0;
    std::int64_t nans_ = 0;
    double low_ = 0.0, high_ = 0.0;
};

// answer(i, window) at each bar i from t - 1 on, the window holding the t
// values of x up to it, for t up to kShortWindow and n at least t.
// with the values of ranks k and k + 1 asked for.
template <class Answer>
void slide_ranked(const double* x, std::size_t n, std::size_t t, std::size_t k, Answer answer) {
    RankedWindow window(t, k);
    for (std::size_t i = 0; i < n; ++i) {
        window.push(x[i]);
        if (i + 1 >= t) answer(i, window);
    }
}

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
