// The four- and five-bar patterns, and the inside-bar breakouts that a later
// close may confirm.
#pragma once

#include "ta/pattern_rules.h"

namespace ta {
namespace {

// Scores four- and five-bar patterns and inside-bar breakouts at bar i, giving 0 or a value whose
// sign tells the bullish from the bearish side. The functions compare prices at bar i with those
// of earlier bars and take thresholds from b's averages. A breakout runs through a setup function
// and then confirmed, which moves b's focus to an earlier bar and puts it back. The constants at
// the end bind a function to its reach and its settings, and both must agree with what the
// function reads.
int three_black_crows(const Candles& b, std::size_t i, double) {
    return all(b.white(i - 3), b.black(i - 2), b.black(i - 1), b.black(i),
               b.below(b.lower(i - 2), kShadowVeryShort, i - 2),
               b.below(b.lower(i - 1), kShadowVeryShort, i - 1),
               b.below(b.lower(i), kShadowVeryShort, i), b.open(i - 1) < b.open(i - 2),
               b.open(i - 1) > b.close(i - 2), b.open(i) < b.open(i - 1),
               b.open(i) > b.close(i - 1), b.high(i - 3) > b.close(i - 2),
               b.close(i - 2) > b.close(i - 1), b.close(i - 1) > b.close(i))
               ? -100
               : 0;
}

// The sign follows the colour of the three bars being struck, not that of the striking bar: a
// black bar i that undoes three white ones gives 100.
int three_line_strike(const Candles& b, std::size_t i, double) {
    const int c = b.color(i - 1);
    if (b.color(i - 3) != c || b.color(i - 2) != c || b.color(i) != -c) return 0;
    // The open must lie in the previous body widened by Near on both sides, with Near taken at the
    // previous bar. For a body from 10 to 12 and Near 0.5, opens from 9.5 to 12.5 pass.
    const auto opens_in = [&](std::size_t j) {
        const double near = b.average(kNear, j - 1);
        return all(b.open(j) >= b.bottom(j - 1) - near, b.open(j) <= b.top(j - 1) + near);
    };
    if (!opens_in(i - 2) || !opens_in(i - 1)) return 0;
    // Bar i has to open beyond the last close and close beyond the first open, so its body covers
    // the ground of the whole run.
    if (c > 0)
        return all(b.close(i - 1) > b.close(i - 2), b.close(i - 2) > b.close(i - 3),
                   b.open(i) > b.close(i - 1), b.close(i) < b.open(i - 3))
                   ? 100
                   : 0;
    return all(b.close(i - 1) < b.close(i - 2), b.close(i - 2) < b.close(i - 3),
               b.open(i) < b.close(i - 1), b.close(i) > b.open(i - 3))
               ? -100
               : 0;
}

// The colour of bar i - 2 is left untested; that bar only has to carry the highs and lows further.
// The result opposes the first bar's colour, as bar i turns against the move.
int breakaway(const Candles& b, std::size_t i, double) {
    const int c = b.color(i - 4);
    if (!b.long_body(i - 4) || b.color(i - 3) != c || b.color(i - 1) != c || b.color(i) != -c)
        return 0;
    // The last close must fall in the gap between the first two bodies without filling it. With a
    // first black bar from 20 to 15 and a second from 14 to 13, a close of 14.6 passes, while 15
    // or more does not.
    if (c < 0)
        return all(b.body_gap_down(i - 3, i - 4), b.high(i - 2) < b.high(i - 3),
                   b.low(i - 2) < b.low(i - 3), b.high(i - 1) < b.high(i - 2),
                   b.low(i - 1) < b.low(i - 2), b.close(i) > b.open(i - 3),
                   b.close(i) < b.close(i - 4))
                   ? 100
                   : 0;
    return all(b.body_gap_up(i - 3, i - 4), b.high(i - 2) > b.high(i - 3),
               b.low(i - 2) > b.low(i - 3), b.high(i - 1) > b.high(i - 2),
               b.low(i - 1) > b.low(i - 2), b.close(i) < b.open(i - 3), b.close(i) > b.close(i - 4))
               ? -100
               : 0;
}

// Four black bars give a bullish 100. Bar i - 1 gaps down by its body, yet its upper shadow
// reaches back over the close of bar i - 2, and bar i must then exceed its range strictly at both
// ends.
int conceal_babys_wall(const Candles& b, std::size_t i, double) {
    return all(b.black(i - 3), b.black(i - 2), b.black(i - 1), b.black(i), b.shaven(i - 3),
               b.shaven(i - 2), b.body_gap_down(i - 1, i - 2),
               b.above(b.upper(i - 1), kShadowVeryShort, i - 1), b.high(i - 1) > b.close(i - 2),
               b.high(i) > b.high(i - 1), b.low(i) < b.low(i - 1))
               ? 100
               : 0;
}

// The fourth black bar is not compared with the three falling ones; what counts is its upper
// shadow. Bar i must close above that bar's high, so it takes back the shadow as well as the body.
int ladder_bottom(const Candles& b, std::size_t i, double) {
    return all(b.black(i - 4), b.black(i - 3), b.black(i - 2), b.open(i - 4) > b.open(i - 3),
               b.open(i - 3) > b.open(i - 2), b.close(i - 4) > b.close(i - 3),
               b.close(i - 3) > b.close(i - 2), b.black(i - 1),
               b.above(b.upper(i - 1), kShadowVeryShort, i - 1), b.white(i),
               b.open(i) > b.open(i - 1), b.close(i) > b.high(i - 1))
               ? 100
               : 0;
}

// Only the first of the three pullback bars must be black. The other two are held by position:
// short bodies, with tops stepping down and bottoms below the first close.
int mat_hold(const Candles& b, std::size_t i, double penetration) {
    if (!(b.white(i - 4) && b.long_body(i - 4) && b.short_body(i - 3) && b.short_body(i - 2) &&
          b.short_body(i - 1) && b.black(i - 3) && b.body_gap_up(i - 3, i - 4)))
        return 0;
    // Penetration is the share of the first body that the pullback may give back. For a white bar
    // from 100 to 110 and a penetration of 0.5 the floor is 105, and the bottoms of bars i - 2 and
    // i - 1 must lie between 105 and 110, both ends excluded.
    const double floor = b.close(i - 4) - b.body(i - 4) * penetration;
    return all(b.bottom(i - 2) < b.close(i - 4), b.bottom(i - 1) < b.close(i - 4),
               b.bottom(i - 2) > floor, b.bottom(i - 1) > floor, b.top(i - 2) < b.open(i - 3),
               b.top(i - 1) < b.top(i - 2), b.white(i), b.open(i) > b.close(i - 1),
               b.close(i) > std::max({b.high(i - 3), b.high(i - 2), b.high(i - 1)}))
               ? 100
               : 0;
}

// One body serves both directions, with c as the sign of the first bar and of the result.
int rise_fall_three_methods(const Candles& b, std::size_t i, double) {
    const int c = b.color(i - 4);
    if (!(b.long_body(i - 4) && b.short_body(i - 3) && b.short_body(i - 2) && b.short_body(i - 1) &&
          b.long_body(i)))
        return 0;
    if (b.color(i - 3) != -c || b.color(i - 2) != -c || b.color(i - 1) != -c || b.color(i) != c)
        return 0;
    // The three middle bodies need only overlap the first bar's range, not stay within it: against
    // a range of 90 to 110, a body from 108 to 112 passes.
    for (std::size_t j = i - 3; j < i; ++j) {
        if (!(b.bottom(j) < b.high(i - 4) && b.top(j) > b.low(i - 4))) return 0;
    }
    // Each price times the colour: the rising form and the falling one alike.
    return all((b.close(i - 2) * c < b.close(i - 3) * c), (b.close(i - 1) * c < b.close(i - 2) * c),
               (b.open(i) * c > b.close(i - 1) * c), (b.close(i) * c > b.close(i - 4) * c))
               ? 100 * c
               : 0;
}

// An inside bar (i - 1 within i - 2's range) broken on one side by bar i:
// 100 when bar i's high and low are both lower, -100 when both higher.
inline int inside_break(const Candles& b, std::size_t i) {
    // Both comparisons are strict, so a bar that shares a high or a low with the one before it is
    // not an inside bar.
    if (!(b.high(i - 1) < b.high(i - 2) && b.low(i - 1) > b.low(i - 2))) return 0;
    // The sign is opposite to the break because the pattern bets on its failure: a break downwards
    // counts as bullish, and confirmed later waits for a close above the inside bar. A bar i that
    // passes both ends, or neither, gives 0.
    if (all(b.high(i) < b.high(i - 1), b.low(i) < b.low(i - 1))) return 100;
    if (all(b.high(i) > b.high(i - 1), b.low(i) > b.low(i - 1))) return -100;
    return 0;
}

inline int hikkake_setup(const Candles& b, std::size_t i) { return inside_break(b, i); }

// Adds an earlier bar to the plain setup: bar i - 2 must itself be an inside bar of i - 3, so two
// inside bars are nested before the break.
inline int hikkake_mod_setup(const Candles& b, std::size_t i) {
    if (!(b.high(i - 2) < b.high(i - 3) && b.low(i - 2) > b.low(i - 3))) return 0;
    const int side = inside_break(b, i);
    const double near = b.average(kNear, i - 2);
    // The close before the inside bar must sit near the end that is then broken. With a low of 50
    // and Near 0.4, a bullish setup needs that close at 50.4 or less.
    if (all(side > 0, b.close(i - 2) <= b.low(i - 2) + near)) return 100;
    if (all(side < 0, b.close(i - 2) >= b.high(i - 2) - near)) return -100;
    return 0;
}

// A breakout at bar i, or the confirmation of the latest one within the
// three bars before: a close beyond the inside bar's far side.
// A breakout before bar i is told as of its own bar.
template <int (*Setup)(const Candles&, std::size_t)>
int confirmed(const Candles& b, std::size_t i, std::size_t first) {
    // A new breakout at bar i takes precedence over confirming an older one.
    if (const int side = Setup(b, i)) return side;
    // For i = 10 this tries bars 9, 8 and 7. The limit is written as a sum so that the unsigned
    // index cannot wrap below zero, and first keeps Setup from reading before bar 0.
    for (std::size_t j = i - 1; j + 3 >= i && j >= first; --j) {
        // Setup reads thresholds relative to the focused bar, and few bars of them are kept, so
        // the focus must move to j and return to i before going on.
        b.focus(j);
        const int side = Setup(b, j);
        b.focus(i);
        if (!side) continue;
        // A close beyond the inside bar before bar i has already confirmed this setup, so it is
        // not reported twice. For a setup at bar 7 confirmed at bar 8, bars 9 and 10 get 0 from
        // it.
        for (std::size_t k = j + 1; k < i; ++k) {
            if (side > 0 ? b.close(k) > b.high(j - 1) : b.close(k) < b.low(j - 1)) return 0;
        }
        // Bar j - 1 is the inside bar of the setup found at j.
        if (all(side > 0, b.close(i) > b.high(j - 1))) return 200;
        if (all(side < 0, b.close(i) < b.low(j - 1))) return -200;
        // The latest setup decides alone: if it is unconfirmed, older ones are not tried.
        return 0;
    }
    return 0;
}

int hikkake(const Candles& b, std::size_t i, double) { return confirmed<hikkake_setup>(b, i, 2); }

int hikkake_mod(const Candles& b, std::size_t i, double) {
    return confirmed<hikkake_mod_setup>(b, i, 3);
}

// The number is how many bars back the function reads, and the settings listed are those whose
// averages it asks for. A change to either in a function has to be carried over here.
constexpr PatternRule kCdl3BlackCrows = rule<three_black_crows, 3, uses({kShadowVeryShort})>();
constexpr PatternRule kCdl3LineStrike = rule<three_line_strike, 3, uses({kNear})>();
constexpr PatternRule kCdlBreakaway = rule<breakaway, 4, uses({kBodyLong})>();
constexpr PatternRule kCdlConcealBabysWall =
    rule<conceal_babys_wall, 3, uses({kShadowVeryShort})>();
// A setup reads two bars back and may be three bars old, which makes five; the final 3 has
// thresholds ready from three bars before the first output.
constexpr PatternRule kCdlHikkake = rule<hikkake, 5, uses({}), false, 3>();
// Five reaches the oldest Near, at bar i - 5. The setup's prices go back to i - 6, which the bound
// of 3 passed to confirmed guards.
constexpr PatternRule kCdlHikkakeMod = rule<hikkake_mod, 5, uses({kNear}), false, 3>();
constexpr PatternRule kCdlLadderBottom = rule<ladder_bottom, 4, uses({kShadowVeryShort})>();
// The flag true hands the caller's first parameter to mat_hold; without it penetration would be 0,
// the floor would equal the first close, and no bar could match.
constexpr PatternRule kCdlMatHold = rule<mat_hold, 4, uses({kBodyShort, kBodyLong}), true>();
constexpr PatternRule kCdlRiseFall3Methods =
    rule<rise_fall_three_methods, 4, uses({kBodyShort, kBodyLong})>();

}  // namespace
}  // namespace ta
