// The rules of the candlestick patterns: for each, the bars before its first
// answer under given settings and its answer at a bar (0 for none, 100 or
// -100 for a bullish or bearish pattern, 80/-80 and 200/-200 where a weaker
// form or a confirmation is told apart).  Bar i is the pattern's newest bar.
// The rules themselves, by the number of bars they read, are in
// pattern_one.h, pattern_two.h, pattern_three.h and pattern_long.h, which
// patterns.cpp alone includes: its rows hold each rule's series and reach as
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

// A pattern's rule: its answer at bar i of the bars, the thresholds of bar i
// and of the bars before it kept.
using PatternAt = int (*)(const Candles& b, std::size_t i, double penetration);

// A pattern's whole series and how far back its answers read.
struct PatternRule {
    Compute compute;
    Reach reach;
};

// The series of the rule At, which reads the Later bars before its bar and
// compares with the Used settings (and a penetration when Penetrating): the
// rule at every bar from its first answer on, the rule inlined in the loop.
template <PatternAt At, std::size_t Later, CandleUses Used, bool Penetrating>
std::size_t pattern_series(const Inputs& in, const double* params, double* const* out) {
    const std::size_t first = candle_lookback(*in.candle, Used, Later);
    if (first >= in.n) return in.n;
    Candles bars(in, Used);
    const double penetration = Penetrating ? params[0] : 0.0;
    double* answer = out[0];
    for (std::size_t from = 0; from < in.n; from += Candles::kBlock) {
        const std::size_t to = std::min(in.n, from + Candles::kBlock);
        bars.fill(from, to);
        for (std::size_t i = std::max(from, first); i < to; ++i)
            answer[i] = At(bars, i, penetration);
    }
    return first;
}

// A rule reads the thresholds of its bar and the Candles::kKept bars before
// it at most, and no bar before those but the settings' periods.
template <CandleUses Used>
std::size_t pattern_reach(const double*, const CandleSettings* candle) {
    return candle_lookback(*candle, Used, Candles::kKept);
}

template <PatternAt At, std::size_t Later, CandleUses Used, bool Penetrating = false>
constexpr PatternRule rule() {
    return {pattern_series<At, Later, Used, Penetrating>, pattern_reach<Used>};
}

}  // namespace ta
