// The extreme of a window of bars sliding along a series, and the bar where
// it stands, by two algorithms, each where it wins:
//
//   blocks        van Herk, Gil and Werman's: the series cut into blocks of
//                 t bars, a window the tail of one block against the head of
//                 the next, so that each bar costs about three comparisons
//                 whatever t.  slide_extremes runs them over a whole series
//                 (TA-Lib's MAX, MIN, MINMAX, AROON, WILLR, %K, MIDPRICE);
//                 BlockWindow streams them a bar at a time from a window
//                 started at any bar (the calculator's stochastics, %R,
//                 high-low band, Aroon and Ichimoku, at one bar and along a
//                 series).
//   QueueExtreme  a monotonic queue, where the order of the bars decides:
//                 TA-Lib's rules for ties and NaN at MAXINDEX and MININDEX,
//                 and values made one at a time that no block can read back
//                 (the calculator's StochRSI of its RSI).
//
// Measured over 100,000 bars of a random walk (x86-64, g++ 12 -O2, the
// highest of t bars): the queue took 0.71 to 0.97 ms whatever t,
// slide_extremes 0.08 (t = 3) to 0.22 ms (t = 1000), BlockWindow 0.69 to
// 0.30 ms; a window started at one bar costs its t bars (20 ns for t = 14).
// Hence the rule: blocks wherever the values can be read back, the queue
// only where the order of the bars decides.  Which bar of equal extremes
// stands is part of each definition (Dominates, Ties; BlockWindow the newest).
#pragma once

#include "kernels/reused.h"

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <tuple>
#include <type_traits>
#include <vector>

namespace kernels {

// The extreme of the values of a window sliding forward over the bars, and
// the bar where it stands.  The queue holds, oldest first, the bars that can
// still become the extreme: a value coming in removes the older ones it
// dominates, so each bar enters and leaves once.  Dominates(a, b) is true
// when a newer value a makes an older b obsolete: with >= (the highest) or
// <= (the lowest), of equal values the newest stands.
template <typename T, typename Dominates>
class QueueExtreme {
public:
    // Room for a window of w bars.
    void reset(std::int64_t w) {
        const auto room = std::bit_ceil(static_cast<std::uint64_t>(w) + 1);
        if (entries_->size() < room) entries_->resize(room);
        mask_ = entries_->size() - 1;
        head_ = tail_ = 0;
    }
    void push(std::int64_t bar, T value) {
        while (tail_ != head_ && Dominates{}(value, at(tail_ - 1).value)) --tail_;
        at(tail_++) = {bar, value};
    }
    // The queue of the bars first .. last at once (after reset), value_of(i)
    // the value of bar i: from the newest bar back, a bar stays when no newer
    // one dominates it, which is what pushing each in would leave, in one
    // pass that branches only on a new extreme.
    template <typename ValueOf>
    void fill(std::int64_t first, std::int64_t last, ValueOf value_of) {
        head_ = tail_ = 0;
        T extreme{};
        for (std::int64_t i = last; i >= first; --i) {
            const T value = value_of(i);
            if (i == last || !Dominates{}(extreme, value)) {
                at(--head_) = {i, value};
                extreme = value;
            }
        }
    }
    // The bars before `first` leave the window.
    void drop_before(std::int64_t first) {
        while (head_ != tail_ && at(head_).bar < first) ++head_;
    }
    bool empty() const { return head_ == tail_; }
    T value() const { return at(head_).value; }
    std::int64_t bar() const { return at(head_).bar; }

private:
    struct Entry {
        std::int64_t bar;
        T value;
    };
    Entry& at(std::uint64_t k) { return (*entries_)[k & mask_]; }
    const Entry& at(std::uint64_t k) const { return (*entries_)[k & mask_]; }

    Reused<Entry> entries_;
    std::uint64_t mask_ = 0;
    std::uint64_t head_ = 0;
    std::uint64_t tail_ = 0;
};

template <typename T>
using QueueHighest = QueueExtreme<T, std::greater_equal<>>;
template <typename T>
using QueueLowest = QueueExtreme<T, std::less_equal<>>;

enum class Extreme { kLowest, kHighest };

// Which of equal extremes a window gives: the newest or the oldest.
enum class Ties { kNewest, kOldest };

// The extreme of one series over windows of t bars cut into blocks of t from
// a first bar: the extreme of the current block so far (its head, kept by
// the caller) and, for the block before, that from each of its bars to its
// end (its tail), kept when the block ends.  Key is the value (double) or the
// bar (std::size_t).  The oldest of equal extremes are asked only of series
// without NaN.
template <typename Key, Extreme E, Ties T>
class BlockExtreme {
public:
    BlockExtreme(const double* x, std::size_t t) : x_(x), tail_(t) {}

    Key key(std::size_t i) const {
        if constexpr (std::is_same_v<Key, std::size_t>)
            return i;
        else
            return x_[i];
    }
    // The head once bar i is in.
    Key take(Key head, std::size_t i) const {
        return newer_wins(x_[i], value(head)) ? key(i) : head;
    }
    // The extreme of a window k + 1 bars into the block: its head against the
    // tail of the block before from its bar k + 1 on.
    Key across(Key head, std::size_t k) const {
        const Key tail = tail_[k + 1];
        return newer_wins(value(head), value(tail)) ? head : tail;
    }
    // The tail of the block from its bar start + k on, given the one from
    // the bar after (the last bar itself for the last): kept, and returned.
    Key extend(Key newer, std::size_t start, std::size_t k) {
        const std::size_t j = start + k;
        // The older bar takes the place of a newer key that it beats, or for
        // the oldest of equal extremes that does not beat it: over values,
        // each as written is one maximum or minimum.
        Key tail;
        if constexpr (T == Ties::kNewest)
            tail = better(x_[j], value(newer)) ? key(j) : newer;
        else
            tail = better(value(newer), x_[j]) ? newer : key(j);
        tail_[k] = tail;
        return tail;
    }

private:
    static bool better(double a, double b) { return E == Extreme::kHighest ? a > b : a < b; }
    static bool as_good(double a, double b) { return E == Extreme::kHighest ? a >= b : a <= b; }
    // Whether a newer a takes the place of an older b.
    static bool newer_wins(double a, double b) {
        return T == Ties::kNewest ? as_good(a, b) : better(a, b);
    }
    double value(Key k) const {
        if constexpr (std::is_same_v<Key, std::size_t>)
            return x_[k];
        else
            return k;
    }

    const double* x_;
    std::vector<Key> tail_;
};

// The extreme of the t values of x ending at a bar, and the newest bar that
// holds it, slid forward one bar at a time by the same blocks: the window
// started at bar e is one block, its extreme found from e back; each later
// bar enters the next block (its head), and the window is the head against
// the tail of the block before from the bar after the window's oldest on.
// The tails of a block are taken, from its newest bar back, when the window
// first slides past it, so that a window only started reads its t bars and
// keeps nothing.
template <typename V, Extreme E>
class BlockWindow {
public:
    explicit BlockWindow(std::int64_t t) : t_(t) {}

    void start(const V* x, std::int64_t e) {
        x_ = x;
        begin_ = e - t_ + 1;
        last_ = e;
        tails_taken_ = false;
        extreme_ = e;
        value_ = x[e];
        for (std::int64_t i = e - 1; i >= begin_; --i) {
            if (better(x[i], value_)) {
                value_ = x[i];
                extreme_ = i;
            }
        }
    }
    // Each step a choice between two bars, without a branch on the values.
    void next() {
        if (!tails_taken_) take_tails();
        const std::int64_t i = ++last_;
        const std::int64_t k = i - (begin_ + t_);  // the bar's place in the head
        const V v = x_[i];
        const bool newer = (k == 0) | as_good(v, head_value_);
        head_ = newer ? i : head_;
        head_value_ = newer ? v : head_value_;
        if (k + 1 == t_) {
            // The head is full: the window is that block alone, and the block
            // before the next head.
            begin_ += t_;
            take_tails();
            extreme_ = head_;
            value_ = head_value_;
            return;
        }
        const std::int64_t tail = (*tails_)[static_cast<std::size_t>(k + 1)];
        const V tail_value = x_[tail];
        const bool head = as_good(head_value_, tail_value);
        extreme_ = head ? head_ : tail;
        value_ = head ? head_value_ : tail_value;
    }
    std::int64_t bar() const { return extreme_; }
    V value() const { return value_; }

private:
    static bool better(V a, V b) { return E == Extreme::kHighest ? a > b : a < b; }
    static bool as_good(V a, V b) { return E == Extreme::kHighest ? a >= b : a <= b; }
    // tails_[j]: the bar of the extreme of bars begin_ + j .. begin_ + t - 1,
    // the newest of equal ones.
    void take_tails() {
        tails_->resize(static_cast<std::size_t>(t_));
        std::int64_t best = begin_ + t_ - 1;
        V value = x_[best];
        for (std::int64_t j = t_ - 1; j >= 0; --j) {
            const std::int64_t i = begin_ + j;
            if (better(x_[i], value)) {
                value = x_[i];
                best = i;
            }
            (*tails_)[static_cast<std::size_t>(j)] = best;
        }
        tails_taken_ = true;
    }

    std::int64_t t_;
    const V* x_ = nullptr;
    std::int64_t begin_ = 0;  // the first bar of the block before the head
    std::int64_t last_ = 0;
    std::int64_t head_ = 0;
    std::int64_t extreme_ = 0;
    V head_value_{};
    V value_{};
    bool tails_taken_ = false;
    Reused<std::int64_t> tails_;
};

// Slides windows of t bars over the bars from `from` on with the extremes of
// each series kept in blocks (van Herk, Gil and Werman): no branch on the
// values and t kept of each, whatever t.  answer(i, extreme...) takes the
// extreme of each for every bar i from from + t - 1 on; returns that first
// output bar, n when there is no window.
template <typename Answer, typename... Blocks>
std::size_t slide_extremes(std::size_t from, std::size_t n, std::size_t t, Answer answer,
                           Blocks&... blocks) {
    if (n < from + t) return n;
    for (std::size_t start = from; start < n; start += t) {
        const std::size_t end = std::min(start + t, n);
        std::tuple heads{blocks.key(start)...};
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t k = i - start;
            std::apply(
                [&](auto&... head) {
                    ((head = blocks.take(head, i)), ...);
                    if (k + 1 == t)
                        answer(i, head...);
                    else if (start > from)
                        answer(i, blocks.across(head, k)...);
                },
                heads);
        }
        if (end - start < t) break;
        // The block's tails, from its newest bar back, every series in step.
        std::tuple tails{blocks.key(end - 1)...};
        for (std::size_t k = t; k-- > 0;)
            std::apply([&](auto&... tail) { ((tail = blocks.extend(tail, start, k)), ...); },
                       tails);
    }
    return from + t - 1;
}

// The highest high and the lowest low over the t bars ending at each bar i
// from from + t - 1 on, answer(i, highest, lowest): as the values when Key is
// double, as the bars (the newest of equal extremes) when it is std::size_t.
// Ties::oldest, for series without NaN or -0 (whole numbers), gives the
// same values in fewer instructions: every step a maximum or a minimum.
template <typename Key, Ties T = Ties::kNewest, typename Answer>
std::size_t window_extremes(const double* high, const double* low, std::size_t from, std::size_t n,
                            std::size_t t, Answer answer) {
    BlockExtreme<Key, Extreme::kHighest, T> highest(high, t);
    BlockExtreme<Key, Extreme::kLowest, T> lowest(low, t);
    return slide_extremes(from, n, t, answer, highest, lowest);
}

// The extremes of window_extremes by values, the oldest of equal extremes
// standing where the series are known to be whole numbers (no NaN, no -0),
// which gives the same values without a branch on them.
template <typename Answer>
std::size_t value_extremes(const double* high, const double* low, bool whole, std::size_t from,
                           std::size_t n, std::size_t t, Answer answer) {
    if (whole) return window_extremes<double, Ties::kOldest>(high, low, from, n, t, answer);
    return window_extremes<double>(high, low, from, n, t, answer);
}

}  // namespace kernels
