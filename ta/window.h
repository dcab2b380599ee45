// Windows slid over a series: the extremes of the last t bars and the sum of
// the last t terms, each in constant time per bar whatever t.
#pragma once

#include <algorithm>
#include <cstddef>
#include <type_traits>
#include <vector>

namespace ta {

// The highest high and the lowest low over the t bars ending at each bar i
// from from + t - 1 on, answer(i, highest, lowest): as the values when Key is
// double, as the bars (the newest of equal extremes) when it is std::size_t.
// The bars are cut into blocks of t from bar from; a window is the tail of
// one block and the head of the next, so its extremes are those of the block
// before from the window's first bar on (kept for each bar of the block when
// it ends) and those of its own block so far (van Herk, Gil and Werman): no
// branch on the prices and t kept of each.  Answers from + t - 1, n when
// there is no window.
template <typename Key, typename Answer>
std::size_t window_extremes(const double* high, const double* low, std::size_t from, std::size_t n,
                            std::size_t t, Answer answer) {
    constexpr bool kBars = std::is_same_v<Key, std::size_t>;
    const auto key = [](const double* x, std::size_t i) -> Key {
        if constexpr (kBars)
            return i;
        else
            return x[i];
    };
    const auto value = [](const double* x, Key k) -> double {
        if constexpr (kBars)
            return x[k];
        else
            return k;
    };
    if (n < from + t) return n;
    std::vector<Key> tail_high(t), tail_low(t);
    for (std::size_t start = from; start < n; start += t) {
        const std::size_t end = std::min(start + t, n);
        Key highest = key(high, start), lowest = key(low, start);
        for (std::size_t i = start; i < end; ++i) {
            highest = high[i] >= value(high, highest) ? key(high, i) : highest;
            lowest = low[i] <= value(low, lowest) ? key(low, i) : lowest;
            const std::size_t k = i - start;
            if (k + 1 == t) {
                answer(i, highest, lowest);
            } else if (start > from) {
                // The head of the window is newer than its tail: it wins ties.
                const Key h = tail_high[k + 1], l = tail_low[k + 1];
                answer(i, value(high, highest) >= value(high, h) ? highest : h,
                       value(low, lowest) <= value(low, l) ? lowest : l);
            }
        }
        if (end - start < t) break;
        tail_high[t - 1] = key(high, end - 1);
        tail_low[t - 1] = key(low, end - 1);
        for (std::size_t k = t - 1; k > 0; --k) {
            const std::size_t j = start + k - 1;
            tail_high[k - 1] = high[j] > value(high, tail_high[k]) ? key(high, j) : tail_high[k];
            tail_low[k - 1] = low[j] < value(low, tail_low[k]) ? key(low, j) : tail_low[k];
        }
    }
    return from + t - 1;
}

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
