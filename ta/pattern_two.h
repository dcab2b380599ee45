// The two-bar patterns: the newer bar's open and close against the older
// bar's body, range and close.
#pragma once

#include "ta/pattern_rules.h"

namespace ta {
namespace {

// Each rule tests bar i against bar i - 1 and answers a signed whole number, 0 when the pattern is
// absent, so i must be at least 1. Conditions that several rules share sit in inside_body,
// neck_setup and kicking_pair. The constants at the end bind each test to the candle settings it
// reads, and patterns.cpp makes table rows of them. Near equality takes its tolerance at the older
// bar, i - 1.
int counter_attack(const Candles& b, std::size_t i, double) {
    return all(b.color(i) == -b.color(i - 1), b.long_body(i - 1), b.long_body(i),
               b.within(b.close(i), b.close(i - 1), kEqual, i - 1))
               ? 100 * b.color(i)
               : 0;
}

int dark_cloud_cover(const Candles& b, std::size_t i, double penetration) {
    // With an older body from 100 to 110 and a penetration of 0.5, the close must lie strictly
    // between 100 and 105; at or below 100 the newer bar would span the whole older body.
    return all(b.white(i - 1), b.long_body(i - 1), b.black(i), b.open(i) > b.high(i - 1),
               b.close(i) > b.open(i - 1),
               b.close(i) < b.close(i - 1) - b.body(i - 1) * penetration)
               ? -100
               : 0;
}

int doji_star(const Candles& b, std::size_t i, double) {
    if (!b.long_body(i - 1) || !b.doji(i)) return 0;
    // The gap has to continue the older bar's direction; the answer then takes the opposite sign,
    // -100 after a white bar.
    const bool gap = b.white(i - 1) ? b.body_gap_up(i, i - 1) : b.body_gap_down(i, i - 1);
    return gap ? -100 * b.color(i - 1) : 0;
}

int engulfing(const Candles& b, std::size_t i, double) {
    if (b.color(i) == b.color(i - 1)) return 0;
    const double o = b.open(i), c = b.close(i), o1 = b.open(i - 1), c1 = b.close(i - 1);
    // The colours differ here, so the newer open faces the older close and the newer close the
    // older open. One end may coincide but not both: an older black body from 12 to 10 and a white
    // one from 10 to 13 engulf, and the shared 10 makes the answer 80.
    const bool engulfs = b.white(i) ? (c >= o1 && o < c1) || (c > o1 && o <= c1)
                                    : (o >= c1 && c < o1) || (o > c1 && c <= o1);
    if (!engulfs) return 0;
    return (o != c1 && c != o1 ? 100 : 80) * b.color(i);
}

// Bar i's body inside bar i-1's: 100 strictly inside, 80 touching an end.
int inside_body(const Candles& b, std::size_t i) {
    const double top = b.top(i), bottom = b.bottom(i), top1 = b.top(i - 1),
                 bottom1 = b.bottom(i - 1);
    // The strict test comes first because the looser one below accepts the same bodies and would
    // answer 80 for them.
    if (all((top < top1), (bottom > bottom1))) return 100;
    if (all(top <= top1, bottom >= bottom1)) return 80;
    return 0;
}

int harami(const Candles& b, std::size_t i, double) {
    // The sign comes from the older bar alone, turned round; the newer bar's colour plays no part.
    return all(b.long_body(i - 1), b.small_body(i)) ? -inside_body(b, i) * b.color(i - 1) : 0;
}

int harami_cross(const Candles& b, std::size_t i, double) {
    return all(b.long_body(i - 1), b.doji(i)) ? -inside_body(b, i) * b.color(i - 1) : 0;
}

int homing_pigeon(const Candles& b, std::size_t i, double) {
    // Both bars are black, so open is the top and close the bottom of each body; a shared end
    // gives 0 here, where harami gives 80.
    return all(b.black(i - 1), b.black(i), b.long_body(i - 1), b.small_body(i),
               b.open(i) < b.open(i - 1), b.close(i) > b.close(i - 1))
               ? 100
               : 0;
}

// A long black bar, then a white one opening below its low.
bool neck_setup(const Candles& b, std::size_t i) {
    return all(b.black(i - 1), b.long_body(i - 1), b.white(i), b.open(i) < b.low(i - 1));
}

int in_neck(const Candles& b, std::size_t i, double) {
    // For an older body from 110 to 100 and an equality average of 0.5, this takes closes from 100
    // to 100.5, thrusting those above 100.5 up to 105, and piercing those above 105 and below 110.
    return all(neck_setup(b, i), b.close(i) <= b.close(i - 1) + b.average(kEqual, i - 1),
               b.close(i) >= b.close(i - 1))
               ? -100
               : 0;
}

int on_neck(const Candles& b, std::size_t i, double) {
    return all(neck_setup(b, i), b.within(b.close(i), b.low(i - 1), kEqual, i - 1)) ? -100 : 0;
}

int thrusting(const Candles& b, std::size_t i, double) {
    return all(neck_setup(b, i), b.close(i) > b.close(i - 1) + b.average(kEqual, i - 1),
               b.close(i) <= b.close(i - 1) + b.body(i - 1) * 0.5)
               ? -100
               : 0;
}

int piercing(const Candles& b, std::size_t i, double) {
    return all(b.black(i - 1), b.long_body(i - 1), b.white(i), b.long_body(i),
               b.open(i) < b.low(i - 1), b.close(i) < b.open(i - 1),
               b.close(i) > b.close(i - 1) + b.body(i - 1) * 0.5)
               ? 100
               : 0;
}

// Two long bars of opposite colours without shadows, the newer one gapping
// away from the older one in its own direction.
bool kicking_pair(const Candles& b, std::size_t i) {
    if (b.color(i) == b.color(i - 1)) return false;
    if (!b.long_body(i - 1) || !b.shaven(i - 1) || !b.long_body(i) || !b.shaven(i)) return false;
    return b.white(i) ? b.gap_up(i, i - 1) : b.gap_down(i, i - 1);
}

int kicking(const Candles& b, std::size_t i, double) {
    return kicking_pair(b, i) ? 100 * b.color(i) : 0;
}

int kicking_by_length(const Candles& b, std::size_t i, double) {
    if (!kicking_pair(b, i)) return 0;
    // The longer body decides the sign, and on equal lengths the older bar does, since the
    // comparison is strict.
    return 100 * (b.body(i) > b.body(i - 1) ? b.color(i) : b.color(i - 1));
}

int matching_low(const Candles& b, std::size_t i, double) {
    return all(b.black(i - 1), b.black(i), b.within(b.close(i), b.close(i - 1), kEqual, i - 1))
               ? 100
               : 0;
}

int separating_lines(const Candles& b, std::size_t i, double) {
    if (b.color(i) == b.color(i - 1) || !b.long_body(i)) return 0;
    if (!b.within(b.open(i), b.open(i - 1), kEqual, i - 1)) return 0;
    // This is the shadow on the opening side: below a white body, above a black one.
    const double shaven = b.white(i) ? b.lower(i) : b.upper(i);
    return b.below(shaven, kShadowVeryShort, i) ? 100 * b.color(i) : 0;
}

constexpr PatternRule kCdlCounterAttack = rule<counter_attack, 1, uses({kBodyLong, kEqual})>();
constexpr PatternRule kCdlDarkCloudCover = rule<dark_cloud_cover, 1, uses({kBodyLong}), true>();
constexpr PatternRule kCdlDojiStar = rule<doji_star, 1, uses({kBodyLong, kBodyDoji})>();
// No candle setting is listed because the test compares prices and colours directly.
constexpr PatternRule kCdlEngulfing = rule<engulfing, 2, uses({})>();
constexpr PatternRule kCdlHarami = rule<harami, 1, uses({kBodyLong, kBodyShort})>();
constexpr PatternRule kCdlHaramiCross = rule<harami_cross, 1, uses({kBodyLong, kBodyDoji})>();
constexpr PatternRule kCdlHomingPigeon = rule<homing_pigeon, 1, uses({kBodyLong, kBodyShort})>();
constexpr PatternRule kCdlInNeck = rule<in_neck, 1, uses({kBodyLong, kEqual})>();
constexpr PatternRule kCdlKicking = rule<kicking, 1, uses({kBodyLong, kShadowVeryShort})>();
constexpr PatternRule kCdlKickingByLength =
    rule<kicking_by_length, 1, uses({kBodyLong, kShadowVeryShort})>();
constexpr PatternRule kCdlMatchingLow = rule<matching_low, 1, uses({kEqual})>();
constexpr PatternRule kCdlOnNeck = rule<on_neck, 1, uses({kBodyLong, kEqual})>();
constexpr PatternRule kCdlPiercing = rule<piercing, 1, uses({kBodyLong})>();
constexpr PatternRule kCdlSeparatingLines =
    rule<separating_lines, 1, uses({kBodyLong, kShadowVeryShort, kEqual})>();
constexpr PatternRule kCdlThrusting = rule<thrusting, 1, uses({kBodyLong, kEqual})>();

}  // namespace
}  // namespace ta
