// The one-bar patterns: a bar's body against the recent bodies or ranges,
// its shadows against its body or the recent ranges; the hammer family also
// places the bar against the one before it.
#pragma once

#include "ta/pattern_rules.h"

namespace ta {
namespace {

// Scores single bars by weighing body and shadows against averages of recent bars, giving 0, a
// fixed sign, or 100 times the bar's colour where the shape itself has no direction. The hammer
// family shares two shape helpers and then adds the place of the body relative to the previous
// bar, which decides between bullish and bearish. The line patterns share a helper that receives
// the body test as a ready result. The constants at the end tie each function to the bars and
// averages it reads.
int belt_hold(const Candles& b, std::size_t i, double) {
    if (!b.long_body(i)) return 0;
    // The shadow tested is the one at the open: the lower for a white bar, the upper for a black
    // one. The shadow at the close is free.
    const double shaven = b.white(i) ? b.lower(i) : b.upper(i);
    return b.below(shaven, kShadowVeryShort, i) ? 100 * b.color(i) : 0;
}

int closing_marubozu(const Candles& b, std::size_t i, double) {
    if (!b.long_body(i)) return 0;
    // The mirror of belt_hold: here the shadow at the close must be very short, the upper for a
    // white bar and the lower for a black one.
    const double shaven = b.white(i) ? b.upper(i) : b.lower(i);
    return b.below(shaven, kShadowVeryShort, i) ? 100 * b.color(i) : 0;
}

// The 100 only marks a match; a body this small gives no direction, so colour is not consulted.
int doji(const Candles& b, std::size_t i, double) { return b.doji(i) ? 100 : 0; }

// The lower shadow need only exceed the very short threshold, a much weaker demand than the one
// takuri makes.
int dragonfly_doji(const Candles& b, std::size_t i, double) {
    return all(b.doji(i), b.below(b.upper(i), kShadowVeryShort, i),
               b.above(b.lower(i), kShadowVeryShort, i))
               ? 100
               : 0;
}

// Swaps the shadows of dragonfly_doji. The result is still 100, so the sign does not tell the two
// apart.
int gravestone_doji(const Candles& b, std::size_t i, double) {
    return all(b.doji(i), b.below(b.lower(i), kShadowVeryShort, i),
               b.above(b.upper(i), kShadowVeryShort, i))
               ? 100
               : 0;
}

// A short body with a long lower shadow and almost no upper one.
bool hammer_shape(const Candles& b, std::size_t i) {
    return all(b.short_body(i), b.above(b.lower(i), kShadowLong, i),
               b.below(b.upper(i), kShadowVeryShort, i));
}

// A short body with a long upper shadow and almost no lower one.
bool star_shape(const Candles& b, std::size_t i) {
    return all(b.short_body(i), b.above(b.upper(i), kShadowLong, i),
               b.below(b.lower(i), kShadowVeryShort, i));
}

int hammer(const Candles& b, std::size_t i, double) {
    // Near is taken at the previous bar, the one whose low is the reference. With that low at 50
    // and Near 0.3, a body bottom of up to 50.3 passes.
    return all(hammer_shape(b, i), b.bottom(i) <= b.low(i - 1) + b.average(kNear, i - 1)) ? 100 : 0;
}

// The same shape as hammer, but near or above the previous high, turns bearish. The two are not
// exclusive: with a previous range of 50 to 50.4 and Near 0.3, a body bottom at 50.2 meets both.
int hanging_man(const Candles& b, std::size_t i, double) {
    return all(hammer_shape(b, i), b.bottom(i) >= b.high(i - 1) - b.average(kNear, i - 1)) ? -100
                                                                                           : 0;
}

int inverted_hammer(const Candles& b, std::size_t i, double) {
    // The gap is measured between bodies, so the shadows of the two bars may overlap. The colour
    // of neither bar matters.
    return all(star_shape(b, i), b.body_gap_down(i, i - 1)) ? 100 : 0;
}

// Has the shape of inverted_hammer; the direction of the body gap alone turns the sign.
int shooting_star(const Candles& b, std::size_t i, double) {
    return all(star_shape(b, i), b.body_gap_up(i, i - 1)) ? -100 : 0;
}

// Both shadows must be very long, and the sign only reports the bar's colour.
int high_wave(const Candles& b, std::size_t i, double) {
    return all(b.short_body(i), b.above(b.upper(i), kShadowVeryLong, i),
               b.above(b.lower(i), kShadowVeryLong, i))
               ? 100 * b.color(i)
               : 0;
}

int long_legged_doji(const Candles& b, std::size_t i, double) {
    // One long shadow on either side is enough, where rickshaw_man asks for both.
    return all(b.doji(i),
               (b.above(b.lower(i), kShadowLong, i) || b.above(b.upper(i), kShadowLong, i)))
               ? 100
               : 0;
}

// A body of the kind a line asks for, with both shadows short: its colour.
int short_shadowed(const Candles& b, std::size_t i, bool body) {
    return all(body, b.below(b.upper(i), kShadowShort, i), b.below(b.lower(i), kShadowShort, i))
               ? 100 * b.color(i)
               : 0;
}

// The body test runs before the call, so the helper needs no knowledge of which average was used.
int long_line(const Candles& b, std::size_t i, double) {
    return short_shadowed(b, i, b.long_body(i));
}

int marubozu(const Candles& b, std::size_t i, double) {
    return all(b.long_body(i), b.shaven(i)) ? 100 * b.color(i) : 0;
}

int rickshaw_man(const Candles& b, std::size_t i, double) {
    // The body, widened by Near, must hold the middle of the bar's range. With a low of 10 and a
    // span of 4 the middle is 12; for Near 0.3 the bottom may be at most 12.3 and the top must be
    // at least 11.7.
    const double middle = b.low(i) + b.span(i) / 2;
    const double near = b.average(kNear, i);
    return all(b.doji(i), b.above(b.lower(i), kShadowLong, i), b.above(b.upper(i), kShadowLong, i),
               b.bottom(i) <= middle + near, b.top(i) >= middle - near)
               ? 100
               : 0;
}

int short_line(const Candles& b, std::size_t i, double) {
    return short_shadowed(b, i, b.short_body(i));
}

// The shadows are measured against this bar's own body, not an average, so the rule lists only the
// body setting. A shadow equal to the body fails.
int spinning_top(const Candles& b, std::size_t i, double) {
    return all(b.short_body(i), b.upper(i) > b.body(i), b.lower(i) > b.body(i)) ? 100 * b.color(i)
                                                                                : 0;
}

// A dragonfly_doji with a stricter lower shadow: it must exceed the very long threshold instead of
// merely the very short one.
int takuri(const Candles& b, std::size_t i, double) {
    return all(b.doji(i), b.below(b.upper(i), kShadowVeryShort, i),
               b.above(b.lower(i), kShadowVeryLong, i))
               ? 100
               : 0;
}

// A reach of 0 means that the function reads bar i alone. Each setting whose average a function
// uses has to be listed, as the bars' thresholds are prepared from this list.
constexpr PatternRule kCdlBeltHold = rule<belt_hold, 0, uses({kBodyLong, kShadowVeryShort})>();
constexpr PatternRule kCdlClosingMarubozu =
    rule<closing_marubozu, 0, uses({kBodyLong, kShadowVeryShort})>();
constexpr PatternRule kCdlDoji = rule<doji, 0, uses({kBodyDoji})>();
constexpr PatternRule kCdlDragonflyDoji =
    rule<dragonfly_doji, 0, uses({kBodyDoji, kShadowVeryShort})>();
constexpr PatternRule kCdlGravestoneDoji =
    rule<gravestone_doji, 0, uses({kBodyDoji, kShadowVeryShort})>();
// The reach is 1 because the low and the Near average of the previous bar are read.
constexpr PatternRule kCdlHammer =
    rule<hammer, 1, uses({kBodyShort, kShadowLong, kShadowVeryShort, kNear})>();
constexpr PatternRule kCdlHangingMan =
    rule<hanging_man, 1, uses({kBodyShort, kShadowLong, kShadowVeryShort, kNear})>();
constexpr PatternRule kCdlHighWave = rule<high_wave, 0, uses({kBodyShort, kShadowVeryLong})>();
// The previous bar is read for its body only, so the reach is 1 but Near is not needed.
constexpr PatternRule kCdlInvertedHammer =
    rule<inverted_hammer, 1, uses({kBodyShort, kShadowLong, kShadowVeryShort})>();
constexpr PatternRule kCdlLongLeggedDoji =
    rule<long_legged_doji, 0, uses({kBodyDoji, kShadowLong})>();
constexpr PatternRule kCdlLongLine = rule<long_line, 0, uses({kBodyLong, kShadowShort})>();
constexpr PatternRule kCdlMarubozu = rule<marubozu, 0, uses({kBodyLong, kShadowVeryShort})>();
constexpr PatternRule kCdlRickshawMan =
    rule<rickshaw_man, 0, uses({kBodyDoji, kShadowLong, kNear})>();
constexpr PatternRule kCdlShootingStar =
    rule<shooting_star, 1, uses({kBodyShort, kShadowLong, kShadowVeryShort})>();
constexpr PatternRule kCdlShortLine = rule<short_line, 0, uses({kBodyShort, kShadowShort})>();
constexpr PatternRule kCdlSpinningTop = rule<spinning_top, 0, uses({kBodyShort})>();
constexpr PatternRule kCdlTakuri =
    rule<takuri, 0, uses({kBodyDoji, kShadowVeryShort, kShadowVeryLong})>();

}  // namespace
}  // namespace ta
