// The rules of the candlestick patterns: for each, its lookback under given
// settings and its value at a bar (0 for none, 100 or
// -100 for a bullish or bearish pattern, 80/-80 and 200/-200 where a weaker
// form or a confirmation is told apart).  Bar i is the pattern's newest bar.
// The rules themselves, by the number of bars they read, are in
// pattern_one.h, pattern_two.h, pattern_three.h and pattern_long.h, which
// patterns.cpp alone includes: its rows hold each rule's series as
// constants.
#pragma once

#include <algorithm>
#include <cstddef>

#include "ta/candle.h"

namespace ta {

// Whether every condition holds, each one evaluated: the conditions of the
// rules are cheap and valid at every bar, and taken together they spare the
// processor the branches of a chain that it cannot foresee.
template <typename... Conditions>
constexpr bool all(Conditions... holds) {
    return (... & holds);
}

// A pattern's rule: its value at bar i of the bars, the thresholds of bar i
// and of the bars before it kept.
using PatternAt = int (*)(const Candles& b, std::size_t i, double penetration);

// A pattern's whole series, and its series from a bar on.  Its thresholds
// come from sums slid from its first bar, whose last bits may tell a tie: a
// value may depend on every bar before it, and the series goes on from the
// sums kept at each bar in `state_count` state columns.
struct PatternRule {
    Compute compute;
    Resume resume;
    int state_count;
};

// The series of the rule At, which reads the Later bars before its bar and
// compares with the Used settings (and a penetration when Penetrating): the
// rule at every bar from its first output bar on, the rule inlined in the loop.
// A rule that looks back for a pattern Early bars before its bar reads
// thresholds from that many bars before its first output bar.  From bar `from`
// on when that lies past the first output bar and the bars whose thresholds
// the rules read before it, else from bar 0; the state columns, when there
// are any, keep the sums that going on needs.
template <PatternAt At, std::size_t Later, CandleUses Used, bool Penetrating, std::size_t Early>
std::size_t pattern_from(const Inputs& in, const double* params, double* const* columns,
                         std::size_t from) {
    const std::size_t first = candle_lookback(*in.candle, Used, Later);
    if (first >= in.n) return in.n;
    Candles bars(in, Used, first - Early, Later - Early + 1, Early,
                 columns[1] ? columns + 1 : nullptr);
    if (from <= first || from < Candles::kKept) from = 0;
    if (from) bars.resume(from);
    const double penetration = Penetrating ? params[0] : 0.0;
    double* answer = columns[0];
    for (std::size_t block = from; block < in.n; block += Candles::kBlock) {
        const std::size_t to = std::min(in.n, block + Candles::kBlock);
        bars.fill(block, to);
        for (std::size_t i = std::max(block, first); i < to; ++i) {
            bars.focus(i);
            answer[i] = At(bars, i, penetration);
        }
    }
    return first;
}

// The whole series, keeping no state.
template <PatternAt At, std::size_t Later, CandleUses Used, bool Penetrating, std::size_t Early>
std::size_t pattern_series(const Inputs& in, const double* params, double* const* out) {
    double* const columns[] = {out[0], nullptr};
    return pattern_from<At, Later, Used, Penetrating, Early>(in, params, columns, 0);
}

template <PatternAt At, std::size_t Later, CandleUses Used, bool Penetrating = false,
          std::size_t Early = 0>
constexpr PatternRule rule() {
    static_assert(Later - Early < Candles::kBars && Later <= Candles::kKept);
    constexpr auto state_count = static_cast<int>(Candles::state_columns(Used, Later - Early + 1));
    return {pattern_series<At, Later, Used, Penetrating, Early>,
            pattern_from<At, Later, Used, Penetrating, Early>, state_count};
}

}  // namespace ta
