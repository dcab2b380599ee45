// The order of the values of a window of bars sliding along a series: how
// many of them lie below a value, how many equal it, and the value of a
// given rank (the running median, the percent rank, a percentile).
//
// A short window is looked at whole at each bar, its values side by side in
// a wide build: counted against a value (count_around), or each given its
// rank among the others, which a bar going out and one coming in change by
// at most one (RankedWindow); in keys of 32 bits where the window is long
// and its series whole numbers that fit them (WholeKeys), twice as many to
// a lane.  A long window is a Fenwick tree of counts over the places of its
// values, sorted block by block (OrderWindow, O(log t) a bar).  NaN ranks
// above every number, all NaN as one value, so that any input has an
// order; -0 ranks before +0.
#pragma once

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <type_traits>
#include <vector>

namespace kernels {

// Up to this length a window is looked at whole at each bar; beyond it the
// blocks' Fenwick trees are the faster.
inline constexpr std::size_t kShortWindow = 256;

// The key of a value, ordered as the numbers are, -0 before +0 and every
// NaN as one key above them; and the value of a key.
inline constexpr std::int64_t kNaNKey = 0x7ff8000000000000;
inline std::int64_t order_key(double v) {
    if (std::isnan(v)) return kNaNKey;
    const std::int64_t bits = std::bit_cast<std::int64_t>(v);
    return bits ^ ((bits >> 63) & std::numeric_limits<std::int64_t>::max());
}
inline double key_value(std::int64_t key) {
    return std::bit_cast<double>(key ^ ((key >> 63) & std::numeric_limits<std::int64_t>::max()));
}

// How a window keys its values: any value by order_key, or whole numbers
// of magnitude below 2^31 - 1 (no -0, no NaN) as themselves, in lanes half
// as wide.  Each leaves a key above every value's for the idle slots.
struct AnyKeys {
    using Key = std::int64_t;
    using Run = Key __attribute__((vector_size(32)));
    static constexpr Key kNaN = kNaNKey;
    static Key key(double v) { return order_key(v); }
    static double value(Key key) { return key_value(key); }
};
struct WholeKeys {
    using Key = std::int32_t;
    using Run = Key __attribute__((vector_size(32)));
    static constexpr Key kNaN = std::numeric_limits<Key>::min();
    static Key key(double v) { return static_cast<Key>(v); }
    static double value(Key key) { return static_cast<double>(key); }
};

// Whether WholeKeys keys every value of x[0, n) exactly.
inline bool whole_keys(const double* x, std::size_t n) {
    constexpr double kBound = 0x1p31 - 1.0;
    constexpr std::int64_t kMinusZero = std::numeric_limits<std::int64_t>::min();
    bool whole = true;
    for (std::size_t i = 0; i < n; ++i) {
        const double v = x[i];
        const bool within = v > -kBound && v < kBound;
        const double r = within ? v : 0.0;
        whole &= within && static_cast<double>(static_cast<std::int32_t>(r)) == r &&
                 std::bit_cast<std::int64_t>(v) != kMinusZero;
    }
    return whole;
}

// From this length on whole keys pay for the look at every value they take.
inline constexpr std::size_t kWholeKeysWindow = 64;

// The values of x[0, t) below v and those up to it; for a NaN v the numbers
// and all of them (NaN ranking above every number, as one value).  The
// counts go in lanes as wide as the values.
struct Around {
    std::size_t below, up_to;
};
template <class T>
Around count_around(const T* x, std::size_t t, T v) {
    using Count = std::conditional_t<sizeof(T) == 4, std::int32_t, std::int64_t>;
    Count below = 0, up_to = 0;
    if constexpr (std::is_floating_point_v<T>) {
        if (std::isnan(v)) {
            for (std::size_t k = 0; k < t; ++k) below = static_cast<Count>(below + (x[k] == x[k]));
            return {static_cast<std::size_t>(below), t};
        }
    }
    for (std::size_t k = 0; k < t; ++k) {
        below = static_cast<Count>(below + (x[k] < v));
        up_to = static_cast<Count>(up_to + (x[k] <= v));
    }
    return {static_cast<std::size_t>(below), static_cast<std::size_t>(up_to)};
}

// Whether windows of t of the n values of x go in whole keys: long enough
// windows of values that whole keys key.
inline bool whole_keyed(const double* x, std::size_t n, std::size_t t) {
    return t >= kWholeKeysWindow && whole_keys(x, n);
}

// answer(i, around) at each bar i from t - 1 on, around counting the t
// values of x up to bar i against bar i's (n at least t), in whole keys if
// whole (whole_keyed).
template <class Answer>
void slide_counted(const double* x, std::size_t n, std::size_t t, bool whole, Answer answer) {
    const auto slide = [&]<class T>(const T* values) {
        for (std::size_t i = t - 1; i < n; ++i)
            answer(i, count_around(values + i + 1 - t, t, values[i]));
    };
    if (whole) {
        std::vector<WholeKeys::Key> keys(n);
        for (std::size_t i = 0; i < n; ++i) keys[i] = WholeKeys::key(x[i]);
        slide(keys.data());
    } else {
        slide(x);
    }
}

// The values of two ranks in a row of a window.
struct Ranked {
    double low, high;
};

// A window of up to kShortWindow values, each slot holding a value's key
// (Keys) and its rank: the values of the window before it, ties in the
// order they came.  A value going out (the oldest) and one coming in
// change each other rank by -1, 0 or 1, all slots at once side by side, in
// the same pass that finds the slots of the two ranks asked for.  A slot
// not yet filled is idle: its key lies above every value's and its rank
// below every rank, so that filling it is a value coming in and an idle
// one going out.
template <class Keys>
class RankedWindow {
    using Key = typename Keys::Key;

public:
    // For windows of t values, asked for the values of ranks k and k + 1.
    RankedWindow(std::size_t t, std::size_t k)
        : t_(t),
          slots_((t + kLanes - 1) / kLanes * kLanes),
          asked_(static_cast<Key>(k)),
          keys_(slots_, kIdleKey),
          ranks_(slots_, kIdleRank) {}

    // v into the window, its oldest value out once it holds t.  The slot
    // that changes hands is written with the run of slots it is in, so that
    // each pass over the slots reads them as whole runs were written.
    void push(double v) {
        Key* const keys = keys_.data();
        Key* const ranks = ranks_.data();
        const Key in = Keys::key(v), out = keys[next_];
        Key above = 0, low = 0, high = 0;
        for (std::size_t k = 0; k < slots_; ++k) {
            const Key at = keys[k];
            const bool up = in < at;
            const Key rank = static_cast<Key>(ranks[k] + up - (out <= at));
            ranks[k] = rank;
            above = static_cast<Key>(above + up);
            low ^= rank == asked_ ? at : 0;
            high ^= rank == asked_ + 1 ? at : 0;
        }
        const Key before = static_cast<Key>(static_cast<Key>(slots_) - above - (out <= in));
        // The leaving value's rank moved too, and may have matched; the
        // choices are masks, which no branch can guess wrong.
        const Key moved = ranks[next_];
        low = pick(before == asked_, in, low ^ (out & mask(moved == asked_)));
        high = pick(before == asked_ + 1, in, high ^ (out & mask(moved == asked_ + 1)));
        write_lane(keys, in);
        write_lane(ranks, before);
        ranked_ = {Keys::value(low), Keys::value(high)};
        nans_ += (in == Keys::kNaN) - (out == Keys::kNaN);
        if (++next_ == t_) next_ = 0;
    }
    // The NaNs of the window.
    std::size_t nans() const { return static_cast<std::size_t>(nans_); }
    // The values of ranks k and k + 1 in the window, from 0 (its lowest):
    // 0 past the window.
    Ranked ranked() const { return ranked_; }

private:
    // Slots go side by side in runs of this many, 256 bits.
    static constexpr std::size_t kLanes = 32 / sizeof(Key);
    static Key mask(bool c) { return static_cast<Key>(-static_cast<Key>(c)); }
    static Key pick(bool c, Key a, Key b) { return (a & mask(c)) | (b & ~mask(c)); }
    // v into the slot that changes hands, its whole run read and written
    // at once, so that the next pass reads the run as it was written.
    using Run = typename Keys::Run;
    void write_lane(Key* slots, Key v) const {
        Key* const at = slots + next_ / kLanes * kLanes;
        Run run, lanes;
        for (std::size_t k = 0; k < kLanes; ++k) lanes[k] = static_cast<Key>(k);
        std::memcpy(&run, at, sizeof run);
        const Run chosen = lanes == static_cast<Key>(next_ % kLanes);
        run = (run & ~chosen) | (v & chosen);
        std::memcpy(at, &run, sizeof run);
    }
    static constexpr Key kIdleKey = std::numeric_limits<Key>::max();
    static constexpr Key kIdleRank = std::numeric_limits<Key>::min() / 2;

    std::size_t t_, slots_;
    Key asked_;
    std::vector<Key> keys_, ranks_;
    std::size_t next_ = 0;
    std::int64_t nans_ = 0;
    Ranked ranked_{0.0, 0.0};
};

// answer(i, window) at each bar i from t - 1 on, the window holding the t
// values of x up to it and asked for the values of ranks k and k + 1, for
// t up to kShortWindow and n at least t, in whole keys if whole
// (whole_keyed).
template <class Answer>
void slide_ranked(const double* x, std::size_t n, std::size_t t, std::size_t k, bool whole,
                  Answer answer) {
    const auto slide = [&]<class Keys>(RankedWindow<Keys> window) {
        for (std::size_t i = 0; i < n; ++i) {
            window.push(x[i]);
            if (i + 1 >= t) answer(i, window);
        }
    };
    if (whole)
        slide(RankedWindow<WholeKeys>(t, k));
    else
        slide(RankedWindow<AnyKeys>(t, k));
}

// A window of t values for long windows, for the windows that end in one
// block of t bars: the t bars before the block's last and the t after,
// each run sorted once and the two merged, and a Fenwick tree over their
// places counting those in the window (a NaN counted apart).  Taking a bar
// in or out, finding the value of a rank and the place of a value are
// O(log t) each, the sort O(t log t) per block: O(log t) a bar.
class OrderWindow {
public:
    // For windows of t values of x, asked for the values of ranks k and
    // k + 1.
    OrderWindow(const double* x, std::size_t t, std::size_t k)
        : x_(x),
          t_(t),
          asked_(k),
          older_(t),
          newer_(t),
          sorted_(2 * t),
          place_(2 * t),
          in_(2 * t),
          tree_(2 * t + 1) {}

    // The bars [lo, hi) sorted, the run of [lo, mid) being the one sorted
    // last time (or none when lo == mid), and those of [lo, first) taken in.
    void start(std::size_t lo, std::size_t mid, std::size_t hi, std::size_t first) {
        lo_ = lo;
        m_ = hi - lo;
        if (lo == mid) sort_run(lo, mid = std::min(lo + t_, hi), older_);
        sort_run(mid, hi, newer_);
        std::merge(older_.begin(), older_.begin() + (mid - lo), newer_.begin(),
                   newer_.begin() + (hi - mid), sorted_.begin(), placed_before);
        std::swap(older_, newer_);
        for (std::size_t k = 0; k < m_; ++k) place_[sorted_[k].bar - lo] = k;
        std::fill(tree_.begin(), tree_.begin() + m_ + 1, 0);
        std::fill(in_.begin(), in_.begin() + m_, false);
        nans_ = 0;
        for (std::size_t i = lo; i < first; ++i) take(i, 1);
    }
    // Takes bar i in (+1) or out (-1).
    void take(std::size_t i, int sign) {
        if (std::isnan(x_[i])) {
            nans_ += sign;
            return;
        }
        const std::size_t at = place_[i - lo_];
        in_[at] = sign > 0;
        for (std::size_t k = at + 1; k <= m_; k += k & (~k + 1)) tree_[k] += sign;
    }

    // The NaNs of the window.
    std::size_t nans() const { return static_cast<std::size_t>(nans_); }
    // The values of ranks k and k + 1 in the window, from 0 (its lowest):
    // NaN past its numbers.
    Ranked ranked() const {
        if (asked_ >= numbers()) return {kNaN, kNaN};
        const std::size_t at = smallest(asked_);
        return {value(at), asked_ + 1 < numbers() ? value(next(at)) : kNaN};
    }
    // The values of the window below bar i's and those up to it, as
    // count_around counts them: bar i one of those sorted, in the window or
    // the bar after it.
    Around around(std::size_t i) const {
        if (std::isnan(x_[i])) return {numbers(), t_};
        const double v = x_[i];
        const auto first = sorted_.begin();
        // The run of places of values equal to v, from bar i's outwards.
        std::size_t lower = place_[i - lo_], upper = lower + 1;
        if (lower > 0 && value(lower - 1) == v)
            lower = static_cast<std::size_t>(
                std::partition_point(first, first + static_cast<std::ptrdiff_t>(lower),
                                     [v](const Entry& e) { return key_value(e.key) < v; }) -
                first);
        if (upper < m_ && value(upper) == v)
            upper = static_cast<std::size_t>(
                std::partition_point(first + static_cast<std::ptrdiff_t>(upper),
                                     first + static_cast<std::ptrdiff_t>(m_),
                                     [v](const Entry& e) { return key_value(e.key) <= v; }) -
                first);
        return {up_to(lower), up_to(upper)};
    }

private:
    static constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
    struct Entry {
        std::int64_t key;
        std::size_t bar;
    };
    // The order of the places: by key, so that a rank's value is the
    // window's whatever the blocks.
    static bool placed_before(const Entry& a, const Entry& b) { return a.key < b.key; }
    double value(std::size_t at) const { return key_value(sorted_[at].key); }
    // Bars [from, to) in order into run.
    void sort_run(std::size_t from, std::size_t to, std::vector<Entry>& run) const {
        for (std::size_t i = from; i < to; ++i) {
            // A NaN is never in the tree: its place does not matter.
            run[i - from] = {order_key(x_[i]), i};
        }
        std::sort(run.begin(), run.begin() + static_cast<std::ptrdiff_t>(to - from), placed_before);
    }
    std::size_t numbers() const { return t_ - nans(); }
    // The place of the value of rank k of the window, from 0.
    std::size_t smallest(std::size_t k) const {
        std::size_t at = 0;
        int left = static_cast<int>(k) + 1;
        for (std::size_t step = std::bit_floor(m_); step > 0; step >>= 1) {
            if (at + step <= m_ && tree_[at + step] < left) {
                at += step;
                left -= tree_[at];
            }
        }
        return at;
    }
    // The place of the next value of the window after the one at `at`.
    std::size_t next(std::size_t at) const {
        do ++at;
        while (!in_[at]);
        return at;
    }
    // The values of the window at the places before `place`.
    std::size_t up_to(std::size_t place) const {
        int count = 0;
        for (; place > 0; place &= place - 1) count += tree_[place];
        return static_cast<std::size_t>(count);
    }

    const double* x_;
    std::size_t t_, asked_;
    std::vector<Entry> older_, newer_, sorted_;
    std::vector<std::size_t> place_;
    std::vector<char> in_;
    std::vector<int> tree_;
    std::size_t lo_ = 0, m_ = 0;
    int nans_ = 0;
};

// answer(i, window) at each bar i from `from` on, over long windows: the
// window holding the t values of x up to bar i - lag, lag being 0 (the
// window ending at the bar answered) or 1 (the t bars before it, the bar
// then ranked against them by around), from at least t - 1 + lag.  Each
// block's span reaches one bar past its last window, the bar answered.
template <class Answer>
void slide_ordered(const double* x, std::size_t from, std::size_t n, std::size_t t, std::size_t k,
                   std::size_t lag, Answer answer) {
    OrderWindow window(x, t, k);
    const std::size_t first = from - lag;
    for (std::size_t s = first; s + lag < n; s += t) {
        const std::size_t lo = s + 1 - t;
        const std::size_t hi = std::min(s + 1 + t, n);
        window.start(lo, s == first ? lo : s + 1, hi, s);
        for (std::size_t i = s; i < std::min(s + t, n - lag); ++i) {
            window.take(i, 1);
            if (i > s) window.take(i - t, -1);
            answer(i + lag, window);
        }
    }
}

}  // namespace kernels
