// Building blocks of the computations slid along the bars one bar at a time:
// exact window sums, the extremes of a window in a monotonic queue, and the
// last values of a window in a ring.  Each costs O(1) amortised per bar,
// whatever the length of the window.
#pragma once

#include "indicators/indicator_calc.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <functional>
#include <vector>

// A bar no window reaches: the first bar of a computation whose parameters
// can never be met.
inline constexpr std::int64_t kNoBar = INT64_MAX;

// The sums of the w bars ending at a bar, slid forward.  Sums holds its
// series and its sums; Sums::add(i, sign) adds bar i's terms (sign 1) or
// takes them away (sign -1).  The sums are exact integers, so sliding them
// gives the very sums a window summed afresh gives.
template <typename Sums>
class SlidingSums {
public:
    SlidingSums(std::int64_t w, const Sums& empty) : w_(w), empty_(empty), sums_(empty) {}

    // The sums of the window ending at bar e.
    const Sums& start(std::int64_t e) {
        sums_ = empty_;
        for (std::int64_t i = e - w_ + 1; i <= e; ++i) sums_.add(i, 1);
        last_ = e;
        return sums_;
    }
    // The sums of the window one bar on.
    const Sums& next() {
        ++last_;
        sums_.add(last_, 1);
        sums_.add(last_ - w_, -1);
        return sums_;
    }

private:
    std::int64_t w_;
    Sums empty_;
    Sums sums_;
    std::int64_t last_ = 0;
};

// The extreme of the values of a window sliding forward over the bars, and
// the bar where it stands.  The queue holds, oldest first, the bars that can
// still become the extreme: a value coming in removes the older ones it
// dominates, so each bar enters and leaves once.  Dominates(a, b) is true
// when a newer value a makes an older b obsolete: with >= (the highest) or
// <= (the lowest), of equal values the newest stands.
template <typename T, typename Dominates>
class WindowExtreme {
public:
    // Room for a window of w bars.
    void reset(std::int64_t w) {
        const auto room = std::bit_ceil(static_cast<std::uint64_t>(w) + 1);
        if (entries_.size() < room) entries_.resize(room);
        mask_ = entries_.size() - 1;
        head_ = tail_ = 0;
    }
    void push(std::int64_t bar, T value) {
        while (tail_ != head_ && Dominates{}(value, at(tail_ - 1).value)) --tail_;
        at(tail_++) = {bar, value};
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
    Entry& at(std::uint64_t k) { return entries_[k & mask_]; }
    const Entry& at(std::uint64_t k) const { return entries_[k & mask_]; }

    std::vector<Entry> entries_;
    std::uint64_t mask_ = 0;
    std::uint64_t head_ = 0;
    std::uint64_t tail_ = 0;
};

template <typename T>
using WindowHighest = WindowExtreme<T, std::greater_equal<>>;
template <typename T>
using WindowLowest = WindowExtreme<T, std::less_equal<>>;

// The highest high and the lowest low of the w bars ending at a bar, and the
// bars where they stand (the newest of equal extremes).
class RangeWindow {
public:
    RangeWindow(std::int64_t w, const Series& high, const Series& low)
        : w_(w), high_(high), low_(low) {}

    void start(std::int64_t e) {
        highest_.reset(w_);
        lowest_.reset(w_);
        for (last_ = e - w_ + 1; last_ < e; ++last_) enter(last_);
        enter(e);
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
    WindowHighest<std::int32_t> highest_;
    WindowLowest<std::int32_t> lowest_;
    std::int64_t last_ = 0;
};

// The last n values pushed, in a ring.  A push answers the value pushed n
// pushes before it, or T{} while fewer have been pushed.
template <typename T>
class Recent {
public:
    void reset(std::int64_t n) {
        values_.assign(static_cast<std::size_t>(n), T{});
        at_ = 0;
    }
    T push(T value) {
        const T gone = values_[at_];
        values_[at_] = value;
        if (++at_ == values_.size()) at_ = 0;
        return gone;
    }
    // The n values added one by one to 0.0 from the newest back, as the
    // double sum of a window is taken.
    double newest_first_sum() const {
        double sum = 0.0;
        for (std::size_t k = at_; k-- > 0;) sum += values_[k];
        for (std::size_t k = values_.size(); k-- > at_;) sum += values_[k];
        return sum;
    }

private:
    std::vector<T> values_;
    std::size_t at_ = 0;
};
