// Statistics beyond TA-Lib's classic set, each defined by its own words: a
// percentile of a sliding window and the drawdown from the running maximum.
// A short window's values are ranked at each bar (kernels/order_window.h),
// a long one's kept in order block by block.
#include "kernels/order_window.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Statistic Functions";

// The values of a window of t bars in order, for the windows that end in one
// block of t bars: the t bars before the block's last and the t after,
// each run sorted once and the two merged, and a Fenwick tree over their
// places counting those in the window (a NaN is counted apart).  Taking a
// bar in or out and finding the k-th smallest are O(log t) each, the sort
// O(t log t) per block: O(log t) a bar.
class BlockOrder {
public:
    explicit BlockOrder(const double* x, std::size_t t)
        : x_(x),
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
        if (lo == mid) sort_run(lo, mid = std::min(lo + older_.size(), hi), older_);
        sort_run(mid, hi, newer_);
        std::merge(older_.begin(), older_.begin() + (mid - lo), newer_.begin(),
                   newer_.begin() + (hi - mid), sorted_.begin(), by_key);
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
    bool has_nan() const { return nans_ > 0; }
    // The place of the k-th smallest value of the window, from 0.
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
    double value(std::size_t at) const { return sorted_[at].key; }

private:
    struct Entry {
        double key;
        std::size_t bar;
    };
    static bool by_key(const Entry& a, const Entry& b) { return a.key < b.key; }
    // Bars [from, to) in order into run.
    void sort_run(std::size_t from, std::size_t to, std::vector<Entry>& run) const {
        for (std::size_t i = from; i < to; ++i) {
            // A NaN is never in the tree: its place does not matter.
            run[i - from] = {std::isnan(x_[i]) ? HUGE_VAL : x_[i], i};
        }
        std::sort(run.begin(), run.begin() + (to - from), by_key);
    }

    const double* x_;
    std::vector<Entry> older_, newer_, sorted_;
    std::vector<std::size_t> place_;
    std::vector<char> in_;
    std::vector<int> tree_;
    std::size_t lo_ = 0, m_ = 0;
    int nans_ = 0;
};

// The p-th percentile of the t values of each window, linearly interpolated
// between the closest ranks: at rank r = p / 100 (t - 1) of the values in
// order from 0, v(floor r) + (r - floor r)(v(floor r + 1) - v(floor r)).
// From bar t - 1; NaN where the window holds a NaN.
struct Percentile {
    std::size_t below;  // floor r
    double fraction;    // r - floor r
    double between(double low, double high) const {
        return fraction > 0.0 ? low + fraction * (high - low) : low;
    }
};

void short_percentiles(const double* x, std::size_t n, std::size_t t, Percentile p, double* out) {
    kernels::slide_ranked(x, n, t, p.below, [&](std::size_t i, const kernels::RankedWindow& w) {
        out[i] = w.nans() ? kNaN : p.between(w.low(), w.high());
    });
}

// The same for long windows, in blocks of t bars.
void long_percentiles(const double* x, std::size_t n, std::size_t t, Percentile p, double* out) {
    BlockOrder window(x, t);
    for (std::size_t s = t - 1; s < n; s += t) {
        const std::size_t lo = s + 1 - t;
        const std::size_t hi = std::min(s + 1 + t, n);
        window.start(lo, s == t - 1 ? lo : s + 1, hi, s);
        for (std::size_t i = s; i < std::min(s + t, n); ++i) {
            window.take(i, 1);
            if (i > s) window.take(i - t, -1);
            if (window.has_nan()) {
                out[i] = kNaN;
                continue;
            }
            const std::size_t at = window.smallest(p.below);
            const double low = window.value(at);
            out[i] = p.fraction > 0.0 ? p.between(low, window.value(window.next(at))) : low;
        }
    }
}

std::size_t percentile(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double rank = params[1] / 100.0 * static_cast<double>(t - 1);
    const std::size_t below = std::min(static_cast<std::size_t>(rank), t - 1);
    const Percentile p{below, rank - static_cast<double>(below)};
    if (t <= kernels::kShortWindow)
        over_whole_windows<short_percentiles>(in.build, t, in.real, in.n, t, p, out[0]);
    else
        long_percentiles(in.real, in.n, t, p, out[0]);
    return t - 1;
}

std::size_t percentile_reach(const double* params, const CandleSettings*) {
    return whole(params[0]) - 1;
}

// x / the running maximum of x - 1, and the least of it so far, from bar 0:
// NaN at a zero maximum, a NaN x leaving both running values as they were.
// The running maximum is its state column, the least drawdown its output.
std::size_t drawdown(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double highest = from > 0 ? out[2][from - 1] : kNaN;
    double least = from > 0 ? out[1][from - 1] : kNaN;
    for (std::size_t i = from; i < in.n; ++i) {
        highest = std::fmax(highest, in.real[i]);
        const double d = quotient(in.real[i], highest) - 1.0;
        least = std::fmin(least, d);
        out[0][i] = d;
        out[1][i] = least;
        out[2][i] = highest;
    }
    return 0;
}

constexpr Function kRows[] = {
    recurrence<drawdown, 2, 1>(
        {"drawdown", kGroup, kReal, {}, {Output::ratio("drawdown"), Output::ratio("maxdrawdown")}}),
    {"percentile",
     kGroup,
     kReal,
     {period(20, 1), {"percentile", ParamType::kReal, 50, 0, 100}},
     {kValue},
     percentile,
     reach_back<percentile_reach>},
};

}  // namespace

constinit const std::span<const Function> kAuthorStatisticFunctions{kRows};

}  // namespace ta
