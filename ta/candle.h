// The bars of a candlestick pattern and the thresholds its rules compare
// with.  Each threshold is a candle setting's factor times the mean of its
// range over the period bars before the bar tested (the bar's own range when
// the period is 0), halved for the shadows range: factor x (sum / period) / 2,
// in that order.  The prices are doubles (a store's in price units), so a
// sum's last bits depend on how it was made, and a body or shadow exactly at
// a threshold in decimal falls on the side the doubles put it: each sum is
// made as TA-Lib makes it.  A rule reads the bar k bars before its newest
// through a sum of its own, begun at the first bar the rule is told at (k
// bars before it, so the window of its first bar), added up from the oldest
// bar of that window and then slid by the difference of the bar that enters
// and the bar that leaves.  Over whole numbers below 2^53 every such sum is
// exact, however made.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <initializer_list>

#include "ta/function.h"

namespace ta {

// TA-Lib's settings: BodyLong, BodyVeryLong, BodyShort, BodyDoji, ShadowLong,
// ShadowVeryLong, ShadowShort, ShadowVeryShort, Near, Far, Equal.
extern constinit const CandleSettings kDefaultCandleSettings;

// The names of the settings and of their ranges as the ta commands spell them.
extern constinit const char* const kCandleSettingNames[kCandleSettingCount];
extern constinit const char* const kCandleRangeNames[4];  // null after the last

// A set of settings, as bits of their names.
using CandleUses = unsigned;
constexpr CandleUses uses(std::initializer_list<CandleSettingName> names) {
    CandleUses bits = 0;
    for (CandleSettingName k : names) bits |= 1u << k;
    return bits;
}

// The bars before the first one a pattern can be told at: the longest period
// of the settings it uses, plus the bars of the pattern after its first.
std::size_t candle_lookback(const CandleSettings& s, CandleUses used, std::size_t later_bars);

// The bars of one call, walked from the oldest a block at a time: fill()
// slides each used setting's sums of its range over the period bars before
// each bar of the block, one sum for each bar of a pattern, and keeps their
// thresholds there and at the kKept bars before the block, so that a
// pattern's comparisons cost no memory beyond the block and the divisions
// run in one plain loop.
class Candles {
public:
    static constexpr std::size_t kBlock = 128;
    // The bars of a pattern, its newest one included.
    static constexpr std::size_t kBars = 6;
    // The bars before a block whose thresholds its bars read at most: a
    // pattern's bars before its newest, and those before it that the rule
    // looks back over for one.
    static constexpr std::size_t kKept = kBars - 1;

    // A rule told from bar `first` on, reading `bars` bars of a pattern and
    // looking back for one at the `early` bars before its bar; with state
    // columns (state_columns(used, bars) of them, else null), each sum at
    // every bar is kept there, all that going on from any bar after the
    // first kKept needs.
    Candles(const Inputs& in, CandleUses used, std::size_t first, std::size_t bars,
            std::size_t early, double* const* state);

    static constexpr std::size_t state_columns(CandleUses used, std::size_t bars) {
        return static_cast<std::size_t>(__builtin_popcount(used)) * std::min(bars, kBars);
    }

    // Goes on from bar `from`, at least kKept: the sums and the thresholds
    // of the bars before it that the bars from there read, read back from
    // the state columns.
    void resume(std::size_t from);

    // Moves to the block of bars from..to (to - from <= kBlock), the one
    // after the last block moved to (from 0 first, or the bar resumed at).
    void fill(std::size_t from, std::size_t to);

    // The newest bar of the pattern that a rule tests: the thresholds of the
    // bars before it are read as of it.
    void focus(std::size_t i) const { focus_ = i; }
    std::size_t focused() const { return focus_; }

    double open(std::size_t i) const { return o_[i]; }
    double high(std::size_t i) const { return h_[i]; }
    double low(std::size_t i) const { return l_[i]; }
    double close(std::size_t i) const { return c_[i]; }

    double body(std::size_t i) const { return std::fabs(c_[i] - o_[i]); }
    double top(std::size_t i) const { return std::max(o_[i], c_[i]); }
    double bottom(std::size_t i) const { return std::min(o_[i], c_[i]); }
    double upper(std::size_t i) const { return h_[i] - top(i); }
    double lower(std::size_t i) const { return bottom(i) - l_[i]; }
    double span(std::size_t i) const { return h_[i] - l_[i]; }
    // +1 for a white bar (close at or above the open), -1 for a black one.
    int color(std::size_t i) const { return c_[i] >= o_[i] ? 1 : -1; }
    bool white(std::size_t i) const { return c_[i] >= o_[i]; }
    bool black(std::size_t i) const { return c_[i] < o_[i]; }

    // Bar i's body wholly above (below) bar j's; bar i's range wholly above
    // (below) bar j's.
    bool body_gap_up(std::size_t i, std::size_t j) const { return bottom(i) > top(j); }
    bool body_gap_down(std::size_t i, std::size_t j) const { return top(i) < bottom(j); }
    bool gap_up(std::size_t i, std::size_t j) const { return l_[i] > h_[j]; }
    bool gap_down(std::size_t i, std::size_t j) const { return h_[i] < l_[j]; }

    // The threshold of setting k at bar i, a bar of the block or one of the
    // kKept bars before it, as of the focused bar (at most kBars - 1 later).
    double average(CandleSettingName k, std::size_t i) const {
        return thresholds_[k][focus_ - i][i + kKept - from_];
    }

    bool long_body(std::size_t i) const { return body(i) > average(kBodyLong, i); }
    bool short_body(std::size_t i) const { return body(i) < average(kBodyShort, i); }
    bool small_body(std::size_t i) const { return body(i) <= average(kBodyShort, i); }
    bool doji(std::size_t i) const { return body(i) <= average(kBodyDoji, i); }
    // A shadow longer, or shorter, than setting k's threshold at bar i.
    bool above(double shadow, CandleSettingName k, std::size_t i) const {
        return shadow > average(k, i);
    }
    bool below(double shadow, CandleSettingName k, std::size_t i) const {
        return shadow < average(k, i);
    }
    // Both shadows very short.
    bool shaven(std::size_t i) const {
        return below(upper(i), kShadowVeryShort, i) && below(lower(i), kShadowVeryShort, i);
    }
    // x within setting k's threshold at bar i of y, both ends included.
    bool within(double x, double y, CandleSettingName k, std::size_t i) const {
        const double d = average(k, i);
        return x >= y - d && x <= y + d;
    }

private:
    double range(CandleRange r, std::size_t i) const {
        switch (r) {
        case CandleRange::kRealBody: return body(i);
        case CandleRange::kHighLow: return span(i);
        case CandleRange::kShadows: return upper(i) + lower(i);
        }
        return 0.0;
    }
    // The sum of a range over the period bars before bar i.
    double window(const CandleSetting& s, std::size_t i) const;
    // Setting s's threshold from a sum of its range, or from bar i's range
    // for a period of 0.
    double threshold(const CandleSetting& s, double sum, std::size_t i) const;
    // The bars before a block whose thresholds read d bars before the
    // newest its bars read: d, and the bars the rule looks back over.
    std::size_t reach(std::size_t d) const { return d + early_; }
    // The state column of setting k's sum read d bars before the newest.
    double* column(int k, std::size_t d) const {
        return state_
                   ? state_[static_cast<std::size_t>(__builtin_popcount(used_ & ((1u << k) - 1))) *
                                bars_ +
                            d]
                   : nullptr;
    }

    const double* o_;
    const double* h_;
    const double* l_;
    const double* c_;
    const CandleSettings& settings_;
    CandleUses used_;
    std::size_t first_;
    std::size_t bars_;
    std::size_t early_;
    double* const* state_;
    mutable std::size_t focus_ = 0;
    // sums_[k][d]: the sum of setting k's range that the rule reads d bars
    // before its newest, over the period bars before the last bar of the
    // block; thresholds_[k][d][i + kKept - from_] its threshold at bar i,
    // written for each bar as a block is filled (a call streaming one bar
    // touches a few of them, not the whole array).
    std::size_t from_ = 0;
    double sums_[kCandleSettingCount][kBars] = {};
    double thresholds_[kCandleSettingCount][kBars][kKept + kBlock];
};

}  // namespace ta
