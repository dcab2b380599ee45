// The windowed indicators, each computed one way: a window of bars that
// starts at any bar from the window's bars alone and slides on one bar at a
// time, carrying its exact integer sums, its extremes in blocks, its ranks in
// Fenwick trees.  The calculator's value at bar e is the window
// started at e (answer_at below), and a whole series is the window started at
// its first output bar and slid on, so the two agree to the bit: sliding
// exact sums gives the sums taken afresh.  Each has
//
//   first()   its first output bar (its lookback), after which every bar of
//             the series has a value (kNoBar when its parameters are never
//             met);
//   start(e)  its value at bar e >= first(), from the window alone;
//   next()    its value at the bar after the last one given.
//
// and holds references to the series it reads.  Where a window's double sums
// are only exact in integers up to some length, longer windows are summed in
// doubles afresh at each bar, in the order that defines them.
#pragma once

#include "indicators/indicator_calc.h"
#include "indicators/sliding.h"
#include "kernels/reused.h"
#include "kernels/sliding_sums.h"

#include <array>
#include <cstdint>
#include <vector>

namespace indicators {

// The first output bar of a window of t bars that reaches `back` bars
// further back (its lookback is t - 1 + back).
inline std::int64_t window_first_bar(std::int64_t t, std::int64_t back) {
    return t >= 1 ? t - 1 + back : kNoBar;
}

inline bool same_lengths(const Series& a, const Series& b, const Series& c) {
    return a.size() == c.size() && b.size() == c.size();
}

// The calculator's value at bar e of a series of n bars: the window started
// there, written to *out when out is not null; 1 when e lies before the
// window's first output bar or past the series.
template <typename Window, typename Value>
int answer_at(Window&& window, std::size_t n, std::int64_t e, Value* out) {
    if (e < window.first() || e >= static_cast<std::int64_t>(n)) return 1;
    const auto value = window.start(e);
    if (out) *out = value;
    return 0;
}

// The plain sum of a series' values.
struct ValueSum {
    const Series* x;
    std::int64_t sum = 0;
    void add(std::int64_t i, std::int64_t sign) { sum += sign * (*x)[i]; }
};

class SmaWindow {
public:
    SmaWindow(int t, const Series& x) : t_(t), sums_(t, {&x}) {}
    std::int64_t first() const { return window_first_bar(t_, 0); }
    double start(std::int64_t e) { return answer(sums_.start(e)); }
    double next() { return answer(sums_.next()); }

private:
    double answer(const ValueSum& s) const;
    int t_;
    kernels::ExactSlidingSums<ValueSum> sums_;
};

// The weighted sum slides as W(e) = W(e - 1) + t x(e) - S(e - 1), S the
// plain sum of the window.
class WmaWindow {
public:
    WmaWindow(int t, const Series& x) : t_(t), x_(x), sums_(t, {&x}) {}
    std::int64_t first() const { return window_first_bar(t_, 0); }
    double start(std::int64_t e);
    double next();

private:
    double answer() const;
    int t_;
    const Series& x_;
    kernels::ExactSlidingSums<ValueSum> sums_;
    std::int64_t e_ = 0;
    std::int64_t plain_ = 0;
    __int128 weighted_ = 0;
};

struct VolumeWeighted {
    const Series* x;
    const Series* volume;
    __int128 value = 0;
    std::int64_t shares = 0;
    void add(std::int64_t i, std::int64_t sign);
};

class VwmaWindow {
public:
    VwmaWindow(int t, const Series& x, const Series& volume)
        : t_(t), sums_(t, {&x, &volume}), same_(x.size() == volume.size()) {}
    std::int64_t first() const { return same_ ? window_first_bar(t_, 0) : kNoBar; }
    double start(std::int64_t e) { return answer(sums_.start(e)); }
    double next() { return answer(sums_.next()); }

private:
    static double answer(const VolumeWeighted& s);
    int t_;
    kernels::ExactSlidingSums<VolumeWeighted> sums_;
    bool same_;
};

struct Rises {
    const Series* x;
    std::int64_t count = 0;
    void add(std::int64_t i, std::int64_t sign) { count += sign * ((*x)[i] > (*x)[i - 1]); }
};

class PsychologicalWindow {
public:
    PsychologicalWindow(int t, const Series& x) : t_(t), sums_(t, {&x}) {}
    std::int64_t first() const { return window_first_bar(t_, 1); }
    double start(std::int64_t e) { return answer(sums_.start(e)); }
    double next() { return answer(sums_.next()); }

private:
    double answer(const Rises& s) const;
    int t_;
    kernels::ExactSlidingSums<Rises> sums_;
};

// The rank correlation index from the window's ranks kept by value in
// Fenwick trees over the bars of a block of 2t bars, rebuilt every t bars:
// O(log t) a bar.  The sum of squared rank differences is carried from bar to
// bar in exact integers (twice each difference, squared), which is the
// index's double sum of squares while that is exact: windows below 2^17;
// longer ones rank their bars afresh at each bar.
class RciWindow {
public:
    RciWindow(int t, const Series& x) : t_(t), x_(x) {}
    std::int64_t first() const { return window_first_bar(t_, 0); }
    double start(std::int64_t e);
    double next();

private:
    bool exact() const { return t_ < (1 << 17); }
    double answer() const;
    void rebuild();
    std::int64_t rank_of(std::int64_t i) const {
        return (*ranks_)[static_cast<std::size_t>(i - block_first_)];
    }
    void enter(std::int64_t rank, std::int64_t i, std::int64_t sign);
    struct Standing {
        std::int64_t lower, lower_ages, equal, equal_ages;
    };
    Standing standing(std::int64_t rank, std::int64_t e) const;
    static std::int64_t below(const std::vector<std::int64_t>& tree, std::int64_t rank);

    int t_;
    const Series& x_;
    std::int64_t e_ = 0;
    std::int64_t cross_ = 0;  // sum of age times twice the rank
    std::int64_t ties_ = 0;   // sum over tied groups of q (q^2 - 1) / 3
    std::int64_t block_first_ = 0, block_last_ = 0;
    kernels::Reused<std::int32_t> values_;      // the block's distinct values
    kernels::Reused<std::int64_t> ranks_;       // each block bar's value's place
    kernels::Reused<std::int64_t> count_tree_;  // bars in the window by value
    kernels::Reused<std::int64_t> index_tree_;  // their indices summed by value
    kernels::Reused<std::int64_t> count_at_;    // the same per value
    kernels::Reused<std::int64_t> index_at_;
};

// Stochastics %K and Williams %R: the close within the range of the t bars.
class RangePlaceWindow {
public:
    enum Kind { kStochasticK, kWilliamsR };
    RangePlaceWindow(Kind kind, int t, const Series& high, const Series& low, const Series& close)
        : kind_(kind),
          t_(t),
          close_(close),
          range_(t, high, low),
          same_(same_lengths(high, low, close)) {}
    std::int64_t first() const { return same_ ? window_first_bar(t_, 0) : kNoBar; }
    double start(std::int64_t e);
    double next();

private:
    double answer() const;
    Kind kind_;
    int t_;
    const Series& close_;
    RangeWindow range_;
    std::int64_t e_ = 0;
    bool same_;
};

// Stochastics %D and slow %D: the t-bar ranges of the bars slid, the m-bar
// sums of their places and widths slid in exact integers, and the y values of
// %D of slow %D summed newest first.  Each term of a %D sum is an integer
// below 2^33, so up to 2^20 terms the exact sums are %D's double sums;
// longer ones are summed in doubles afresh at each bar.
class StochasticDWindow {
public:
    StochasticDWindow(int t, int m, const Series& high, const Series& low, const Series& close)
        : StochasticDWindow(t, m, 1, false, high, low, close) {}
    StochasticDWindow(int t, int m, int y, const Series& high, const Series& low,
                      const Series& close)
        : StochasticDWindow(t, m, y, true, high, low, close) {}
    std::int64_t first() const;
    double start(std::int64_t e);
    double next();

private:
    struct Place {
        std::int64_t position = 0;
        std::int64_t width = 0;
    };
    StochasticDWindow(int t, int m, int y, bool slow, const Series& high, const Series& low,
                      const Series& close)
        : t_(t),
          m_(m),
          y_(y),
          slow_(slow),
          high_(high),
          low_(low),
          close_(close),
          range_(t, high, low) {}
    bool exact() const { return m_ <= (1 << 20); }
    double point(std::int64_t e) const;
    double take(std::int64_t j);
    double answer(double d) const;

    int t_, m_, y_;
    bool slow_;
    const Series& high_;
    const Series& low_;
    const Series& close_;
    RangeWindow range_;
    std::int64_t e_ = 0;
    Place sums_;
    kernels::Recent<Place> places_;
    kernels::Recent<double> values_;
};

struct Pressures {
    const Series* high;
    const Series* low;
    const Series* close;
    std::int64_t pressure = 0;
    std::int64_t range = 0;
    void add(std::int64_t i, std::int64_t sign);
};

// The ultimate oscillator's three windows of t, 2t and 4t bars, each slid;
// its double sums are exact integers up to t = 2^17, and are summed in
// doubles afresh at each bar beyond.
class UltimateWindow {
public:
    UltimateWindow(int t, const Series& high, const Series& low, const Series& close);
    std::int64_t first() const;
    double start(std::int64_t e);
    double next();

private:
    static double answer(const Pressures& a, const Pressures& b, const Pressures& c);
    double point(std::int64_t e) const;
    bool exact() const { return t_ <= (1 << 17); }
    int t_;
    const Series& high_;
    const Series& low_;
    const Series& close_;
    std::int64_t e_ = 0;
    kernels::ExactSlidingSums<Pressures> one_, two_, four_;
};

class HlbandWindow {
public:
    HlbandWindow(int t, const Series& high, const Series& low)
        : t_(t), range_(t, high, low), same_(high.size() == low.size()) {}
    std::int64_t first() const { return same_ ? window_first_bar(t_, 1) : kNoBar; }
    std::array<std::int32_t, 3> start(std::int64_t e) {
        range_.start(e - 1);
        return answer();
    }
    std::array<std::int32_t, 3> next() {
        range_.next();
        return answer();
    }

private:
    std::array<std::int32_t, 3> answer() const;
    int t_;
    RangeWindow range_;
    bool same_;
};

// The volume of the window's rising, falling and unchanged closes.
struct VolumeSums {
    const Series* close;
    const Series* volume;
    std::int64_t up = 0;
    std::int64_t down = 0;
    std::int64_t unchanged = 0;
    void add(std::int64_t i, std::int64_t sign);
};

enum class VolumeRatio { kVr1, kVr2, kWvr };

class VolumeRatioWindow {
public:
    VolumeRatioWindow(VolumeRatio ratio, int t, const Series& close, const Series& volume)
        : ratio_(ratio), t_(t), sums_(t, {&close, &volume}), same_(close.size() == volume.size()) {}
    std::int64_t first() const { return same_ ? window_first_bar(t_, 1) : kNoBar; }
    double start(std::int64_t e) { return answer(sums_.start(e)); }
    double next() { return answer(sums_.next()); }

private:
    double answer(const VolumeSums& s) const;
    VolumeRatio ratio_;
    int t_;
    kernels::ExactSlidingSums<VolumeSums> sums_;
    bool same_;
};

// Aroon over the t + 1 bars e - t .. e.
class AroonWindow {
public:
    AroonWindow(int t, const Series& high, const Series& low)
        : t_(t), range_(std::int64_t{t} + 1, high, low), same_(high.size() == low.size()) {}
    std::int64_t first() const { return same_ ? window_first_bar(t_, 1) : kNoBar; }
    std::array<double, 3> start(std::int64_t e) {
        e_ = e;
        range_.start(e);
        return answer();
    }
    std::array<double, 3> next() {
        ++e_;
        range_.next();
        return answer();
    }

private:
    std::array<double, 3> answer() const;
    int t_;
    RangeWindow range_;
    std::int64_t e_ = 0;
    bool same_;
};

class IchimokuWindow {
public:
    IchimokuWindow(int a, int b, int n, const Series& high, const Series& low)
        : a_(a),
          b_(b),
          n_(n),
          ranges_{RangeWindow(a, high, low), RangeWindow(b, high, low), RangeWindow(n, high, low)},
          same_(high.size() == low.size()) {}
    std::int64_t first() const;
    std::array<double, 4> start(std::int64_t e) {
        for (RangeWindow& r : ranges_) r.start(e);
        return answer();
    }
    std::array<double, 4> next() {
        for (RangeWindow& r : ranges_) r.next();
        return answer();
    }

private:
    std::array<double, 4> answer() const;
    int a_, b_, n_;
    RangeWindow ranges_[3];
    bool same_;
};

// Chaikin money flow: the volume sum slid; the flow, a double sum over the
// window, is added up at every bar from the flows of its bars.
class CmfWindow {
public:
    CmfWindow(int t, const Series& high, const Series& low, const Series& close,
              const Series& volume)
        : t_(t), high_(high), low_(low), close_(close), volume_(volume), shares_(t, {&volume}) {}
    std::int64_t first() const;
    double start(std::int64_t e);
    double next();

private:
    double flow(std::int64_t i) const;
    double answer(const ValueSum& shares) const;
    int t_;
    const Series& high_;
    const Series& low_;
    const Series& close_;
    const Series& volume_;
    kernels::ExactSlidingSums<ValueSum> shares_;
    kernels::Recent<double> flows_;
    std::int64_t e_ = 0;
};

// Gains and losses of each bar's own body over a window, as rsi sums them.
struct Bodies {
    const Series* open;
    const Series* close;
    std::int64_t up = 0;
    std::int64_t down = 0;
    void add(std::int64_t i, std::int64_t sign) {
        const std::int64_t body = std::int64_t{(*close)[i]} - (*open)[i];
        up += sign * (body > 0 ? body : 0);
        down += sign * (body > 0 ? 0 : -body);
    }
    // The index as rsi forms it from its exact sums.
    double index() const {
        return (static_cast<double>(up) / static_cast<double>(up + down)) * 100.0;
    }
};

// StochRSI: the rsi sums slid, and the range of the last k values of rsi in
// monotonic queues; a NaN among them is the value.
class StochRsiWindow {
public:
    StochRsiWindow(int t, int k, const Series& open, const Series& close)
        : t_(t), k_(k), bodies_(t, {&open, &close}), same_(open.size() == close.size()) {}
    std::int64_t first() const;
    double start(std::int64_t e);
    double next();

private:
    double enter(double r);
    int t_, k_;
    kernels::ExactSlidingSums<Bodies> bodies_;
    kernels::QueueHighest<double> highest_;
    kernels::QueueLowest<double> lowest_;
    std::int64_t e_ = 0;
    std::int64_t nan_bar_ = -1;  // the newest bar whose rsi is NaN
    double nan_ = 0.0;
    bool same_;
};

}  // namespace indicators
