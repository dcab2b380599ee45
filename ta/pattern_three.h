// The three-bar patterns: a first bar that sets the scene, a second that
// gaps, stalls or sits inside it, and a third that confirms or reverses.
#pragma once

#include "ta/pattern_rules.h"

namespace ta {
namespace {

// Scores three-bar patterns, with bar i - 2 as the first bar and bar i as the one that completes
// the shape. The tests combine colours, gaps and closes with body and shadow thresholds, which are
// taken at the bar they describe or at the earlier bar of a compared pair. Two helpers carry
// shared work: rising_three for the runs of white bars, and star for the morning and evening
// stars, whose wrappers fix its direction and kind. The constants at the end give each function
// its reach, settings and use of a penetration.
int two_crows(const Candles& b, std::size_t i, double) {
    return all(b.white(i - 2), b.long_body(i - 2), b.black(i - 1), b.body_gap_up(i - 1, i - 2),
               b.black(i), b.open(i) < b.open(i - 1), b.open(i) > b.close(i - 1),
               b.close(i) > b.open(i - 2), b.close(i) < b.close(i - 2))
               ? -100
               : 0;
}

int three_inside(const Candles& b, std::size_t i, double) {
    if (!b.long_body(i - 2) || !b.small_body(i - 1)) return 0;
    // The second body must lie strictly inside the first; a shared edge fails.
    if (!(b.top(i - 1) < b.top(i - 2) && b.bottom(i - 1) > b.bottom(i - 2))) return 0;
    // The open of a black first bar is the top of its body, so this close clears that body
    // entirely. With a first bar from 20 to 15 and a second from 16 to 18, a third close of 20.5
    // gives 100.
    if (all(b.black(i - 2), b.white(i), b.close(i) > b.open(i - 2))) return 100;
    if (all(b.white(i - 2), b.black(i), b.close(i) < b.open(i - 2))) return -100;
    return 0;
}

// The second bar's body must engulf the first one, strictly at both ends. The third bar is judged
// by its close alone, and its colour is not tested.
int three_outside(const Candles& b, std::size_t i, double) {
    if (all(b.white(i - 1), b.black(i - 2), b.close(i - 1) > b.open(i - 2),
            b.open(i - 1) < b.close(i - 2), b.close(i) > b.close(i - 1)))
        return 100;
    if (all(b.black(i - 1), b.white(i - 2), b.open(i - 1) > b.close(i - 2),
            b.close(i - 1) < b.open(i - 2), b.close(i) < b.close(i - 1)))
        return -100;
    return 0;
}

int three_stars_in_south(const Candles& b, std::size_t i, double) {
    // Three black bars first: most bars end there, a branch easily foreseen.
    if (!all(b.black(i - 2), b.black(i - 1), b.black(i))) return 0;
    // Selling fades step by step: the second bar has a smaller body and holds the first low, and
    // the third stays strictly inside the second's range. The second must still trade below the
    // first close, so that its lower shadow tests the ground the first one covered.
    return all(b.long_body(i - 2), b.above(b.lower(i - 2), kShadowLong, i - 2),
               b.body(i - 1) < b.body(i - 2), b.open(i - 1) > b.close(i - 2),
               b.open(i - 1) <= b.high(i - 2), b.low(i - 1) < b.close(i - 2),
               b.low(i - 1) >= b.low(i - 2), b.above(b.lower(i - 1), kShadowVeryShort, i - 1),
               b.short_body(i), b.shaven(i), b.low(i) > b.low(i - 1), b.high(i) < b.high(i - 1))
               ? 100
               : 0;
}

// Three white bars closing higher, each opening above the open of the one
// before and no more than Near above its close.
bool rising_three(const Candles& b, std::size_t i) {
    // Near is taken at the earlier bar of each pair. With a close of 30 and Near 0.5, the next
    // open may be up to 30.5, which lets it lie slightly above the previous body.
    return all(b.white(i - 2), b.white(i - 1), b.white(i), b.close(i) > b.close(i - 1),
               b.close(i - 1) > b.close(i - 2), b.open(i - 1) > b.open(i - 2),
               b.open(i - 1) <= b.close(i - 2) + b.average(kNear, i - 2), b.open(i) > b.open(i - 1),
               b.open(i) <= b.close(i - 1) + b.average(kNear, i - 1));
}

int three_white_soldiers(const Candles& b, std::size_t i, double) {
    // A body may shrink from one bar to the next, but by less than Far: after a body of 10 with
    // Far 2, the next must exceed 8. The last must also be larger than the short-body average, so
    // the run does not end on a weak bar.
    return all(rising_three(b, i), b.below(b.upper(i - 2), kShadowVeryShort, i - 2),
               b.below(b.upper(i - 1), kShadowVeryShort, i - 1),
               b.below(b.upper(i), kShadowVeryShort, i),
               b.body(i - 1) > b.body(i - 2) - b.average(kFar, i - 2),
               b.body(i) > b.body(i - 1) - b.average(kFar, i - 1),
               b.body(i) > b.average(kBodyShort, i))
               ? 100
               : 0;
}

// Starts from the same run as three_white_soldiers, but looks for signs that it is tiring and so
// gives a bearish result.
int advance_block(const Candles& b, std::size_t i, double) {
    if (!rising_three(b, i) || !b.long_body(i - 2) || !b.below(b.upper(i - 2), kShadowShort, i - 2))
        return 0;
    // The digit counts bars back: b2 is the first body and b0 the newest.
    const double b2 = b.body(i - 2), b1 = b.body(i - 1), b0 = b.body(i);
    // Any one of four signs is enough: a second body smaller by more than Far with no clear
    // recovery in the third; a third smaller by more than Far; bodies shrinking twice with an
    // upper shadow on either later bar that is not short; or a smaller third body with a long
    // upper shadow. With bodies 10, 7 and 7.5, Far 2 and Near 1, the first holds, as 7 < 8 and 7.5
    // < 8.
    const bool weakening =
        (b1 < b2 - b.average(kFar, i - 2) && b0 < b1 + b.average(kNear, i - 1)) ||
        b0 < b1 - b.average(kFar, i - 1) ||
        (b0 < b1 && b1 < b2 &&
         (b.above(b.upper(i), kShadowShort, i) || b.above(b.upper(i - 1), kShadowShort, i - 1))) ||
        (b0 < b1 && b.above(b.upper(i), kShadowLong, i));
    return weakening ? -100 : 0;
}

int abandoned_baby(const Candles& b, std::size_t i, double penetration) {
    if (!b.long_body(i - 2) || !b.doji(i - 1) || !(b.body(i) > b.average(kBodyShort, i))) return 0;
    // How far past the first close the third must go into the first body. For a white bar from 100
    // to 110 and a penetration of 0.3 the reach is 3, so the third must close below 107.
    const double reach = b.body(i - 2) * penetration;
    // The doji must be cut off on both sides, from the first bar and from the third. These are
    // gap_up and gap_down, not the body gaps that suffice in star.
    if (all(b.white(i - 2), b.black(i), b.close(i) < b.close(i - 2) - reach, b.gap_up(i - 1, i - 2),
            b.gap_down(i, i - 1)))
        return -100;
    if (all(b.black(i - 2), b.white(i), b.close(i) > b.close(i - 2) + reach,
            b.gap_down(i - 1, i - 2), b.gap_up(i, i - 1)))
        return 100;
    return 0;
}

// A long bar, a star (a short body, or a doji) gapping beyond it, and a bar
// of the other colour closing deep into the first body.
int star(const Candles& b, std::size_t i, double penetration, bool doji, int direction) {
    // Direction is the sign of the result and the colour of the third bar, so the first bar must
    // have the opposite colour.
    if (!b.long_body(i - 2) || b.color(i - 2) != -direction) return 0;
    // The doji flag picks the test for the middle bar; the rest is common to the four stars.
    if (!(doji ? b.doji(i - 1) : b.small_body(i - 1))) return 0;
    if (!(b.body(i) > b.average(kBodyShort, i)) || b.color(i) != direction) return 0;
    const double reach = b.body(i - 2) * penetration;
    // Only the gap between the first body and the star is required. The third bar needs no gap of
    // its own, unlike in abandoned_baby.
    if (direction < 0)
        return all(b.body_gap_up(i - 1, i - 2), b.close(i) < b.close(i - 2) - reach) ? -100 : 0;
    return all(b.body_gap_down(i - 1, i - 2), b.close(i) > b.close(i - 2) + reach) ? 100 : 0;
}

// The four wrappers exist because a rule takes a function of fixed signature as a template
// argument, leaving no room for the flag and the direction.
int evening_doji_star(const Candles& b, std::size_t i, double p) { return star(b, i, p, true, -1); }
int evening_star(const Candles& b, std::size_t i, double p) { return star(b, i, p, false, -1); }
int morning_doji_star(const Candles& b, std::size_t i, double p) { return star(b, i, p, true, 1); }
int morning_star(const Candles& b, std::size_t i, double p) { return star(b, i, p, false, 1); }

int gap_side_side_white(const Candles& b, std::size_t i, double) {
    // Both later bars are compared with bar i - 2, not with each other, since they should stand
    // side by side beyond the same gap.
    const bool up = b.body_gap_up(i - 1, i - 2) && b.body_gap_up(i, i - 2);
    const bool down = b.body_gap_down(i - 1, i - 2) && b.body_gap_down(i, i - 2);
    if (!(up || down) || !b.white(i - 1) || !b.white(i)) return 0;
    // The white pair must match in body size within Near and in open within Equal, both taken at
    // bar i - 1. The sign comes from the side of the gap, so two white bars below it give -100.
    return all(b.within(b.body(i), b.body(i - 1), kNear, i - 1),
               b.within(b.open(i), b.open(i - 1), kEqual, i - 1))
               ? (up ? 100 : -100)
               : 0;
}

int identical_three_crows(const Candles& b, std::size_t i, double) {
    if (!all(b.black(i - 2), b.black(i - 1), b.black(i))) return 0;
    // Beyond falling closes and very short lower shadows, each bar must open at about the previous
    // close. The tolerance is Equal at that previous bar, so the three bodies join almost end to
    // end.
    return all(b.below(b.lower(i - 2), kShadowVeryShort, i - 2),
               b.below(b.lower(i - 1), kShadowVeryShort, i - 1),
               b.below(b.lower(i), kShadowVeryShort, i), b.close(i - 2) > b.close(i - 1),
               b.close(i - 1) > b.close(i), b.within(b.open(i - 1), b.close(i - 2), kEqual, i - 2),
               b.within(b.open(i), b.close(i - 1), kEqual, i - 1))
               ? -100
               : 0;
}

// Two long white bars followed by a short one that still closes higher: the rise goes on, but the
// smaller last body makes the result bearish.
int stalled_pattern(const Candles& b, std::size_t i, double) {
    return all(b.white(i - 2), b.white(i - 1), b.white(i), b.close(i) > b.close(i - 1),
               b.close(i - 1) > b.close(i - 2), b.long_body(i - 2), b.long_body(i - 1),
               b.below(b.upper(i - 1), kShadowVeryShort, i - 1), b.open(i - 1) > b.open(i - 2),
               b.open(i - 1) <= b.close(i - 2) + b.average(kNear, i - 2), b.short_body(i),
               b.open(i) >= b.close(i - 1) - b.body(i) - b.average(kNear, i - 1))
               ? -100
               : 0;
}

// The two black bars must close at about the same level, within Equal at the first one. The white
// bar between them holds its low above that level, which makes the shared close act as a floor.
int stick_sandwich(const Candles& b, std::size_t i, double) {
    return all(b.black(i - 2), b.white(i - 1), b.black(i), b.low(i - 1) > b.close(i - 2),
               b.within(b.close(i), b.close(i - 2), kEqual, i - 2))
               ? 100
               : 0;
}

int tasuki_gap(const Candles& b, std::size_t i, double) {
    // The last two bodies must be of similar size, differing by less than Near; a difference of
    // exactly Near fails.
    if (!(std::fabs(b.body(i - 1) - b.body(i)) < b.average(kNear, i - 1))) return 0;
    // The third bar opens inside the second body and closes in the gap without filling it. With
    // the first body's top at 20 and a second bar from 22 to 25, a third from 24 down to 21 gives
    // 100. The colour of the first bar is not tested.
    if (all(b.body_gap_up(i - 1, i - 2), b.white(i - 1), b.black(i), b.open(i) < b.close(i - 1),
            b.open(i) > b.open(i - 1), b.close(i) < b.open(i - 1), b.close(i) > b.top(i - 2)))
        return 100;
    if (all(b.body_gap_down(i - 1, i - 2), b.black(i - 1), b.white(i), b.open(i) < b.open(i - 1),
            b.open(i) > b.close(i - 1), b.close(i) > b.open(i - 1), b.close(i) < b.bottom(i - 2)))
        return -100;
    return 0;
}

int tri_star(const Candles& b, std::size_t i, double) {
    // One threshold, taken at the first bar, judges the three bodies alike, rather than each bar
    // having its own.
    const double doji = b.average(kBodyDoji, i - 2);
    if (!(b.body(i - 2) <= doji && b.body(i - 1) <= doji && b.body(i) <= doji)) return 0;
    // The middle doji has to stand out: it gaps above the first, and the third's top falls back
    // below its own. An upward star is bearish, and the next line is its mirror.
    if (all(b.body_gap_up(i - 1, i - 2), b.top(i) < b.top(i - 1))) return -100;
    if (all(b.body_gap_down(i - 1, i - 2), b.bottom(i) > b.bottom(i - 1))) return 100;
    return 0;
}

int unique_three_river(const Candles& b, std::size_t i, double) {
    // The second body stays within the first while its low goes below the first bar's low, so the
    // new low is made by the shadow. The short white bar then opens above that low.
    return all(b.black(i - 2), b.long_body(i - 2), b.black(i - 1), b.close(i - 1) > b.close(i - 2),
               b.open(i - 1) <= b.open(i - 2), b.low(i - 1) < b.low(i - 2), b.white(i),
               b.short_body(i), b.open(i) > b.low(i - 1))
               ? 100
               : 0;
}

int upside_gap_two_crows(const Candles& b, std::size_t i, double) {
    // The second crow engulfs the first one's body, yet closes above the first bar's close, so the
    // gap stays open. In two_crows the last close falls inside the first body instead.
    return all(b.white(i - 2), b.long_body(i - 2), b.black(i - 1), b.short_body(i - 1),
               b.body_gap_up(i - 1, i - 2), b.black(i), b.open(i) > b.open(i - 1),
               b.close(i) < b.close(i - 1), b.close(i) > b.close(i - 2))
               ? -100
               : 0;
}

int xside_gap_three_methods(const Candles& b, std::size_t i, double) {
    if (b.color(i - 2) != b.color(i - 1) || b.color(i) != -b.color(i - 1)) return 0;
    // The third bar opens inside the second body and closes inside the first, which carries it
    // across the gap between them. With white bars from 10 to 12 and from 13 to 15, a black bar
    // from 14 to 11 qualifies.
    if (!(b.open(i) < b.top(i - 1) && b.open(i) > b.bottom(i - 1) && b.close(i) < b.top(i - 2) &&
          b.close(i) > b.bottom(i - 2)))
        return 0;
    // The sign follows the gap and the first two bars, not the third: closing an upward gap still
    // gives 100.
    if (all(b.white(i - 2), b.body_gap_up(i - 1, i - 2))) return 100;
    if (all(b.black(i - 2), b.body_gap_down(i - 1, i - 2))) return -100;
    return 0;
}

// The reach of 2 matches the oldest bar read, i - 2. The settings must cover averages read through
// helpers as well as those in the function itself.
constexpr PatternRule kCdl2Crows = rule<two_crows, 2, uses({kBodyLong})>();
constexpr PatternRule kCdl3Inside = rule<three_inside, 2, uses({kBodyLong, kBodyShort})>();
constexpr PatternRule kCdl3Outside = rule<three_outside, 3, uses({})>();
constexpr PatternRule kCdl3StarsInSouth =
    rule<three_stars_in_south, 2, uses({kBodyLong, kShadowLong, kShadowVeryShort, kBodyShort})>();
// Near is listed for rising_three, Far for the body comparisons, and BodyShort for the last body.
constexpr PatternRule kCdl3WhiteSoldiers =
    rule<three_white_soldiers, 2, uses({kShadowVeryShort, kBodyShort, kFar, kNear})>();
// The flag true passes the caller's first parameter on as penetration. At 0 the third bar would
// only have to close past the first close.
constexpr PatternRule kCdlAbandonedBaby =
    rule<abandoned_baby, 2, uses({kBodyLong, kBodyShort, kBodyDoji}), true>();
constexpr PatternRule kCdlAdvanceBlock =
    rule<advance_block, 2, uses({kShadowLong, kShadowShort, kFar, kNear, kBodyLong})>();
constexpr PatternRule kCdlEveningDojiStar =
    rule<evening_doji_star, 2, uses({kBodyLong, kBodyShort, kBodyDoji}), true>();
constexpr PatternRule kCdlEveningStar =
    rule<evening_star, 2, uses({kBodyLong, kBodyShort, kBodyShort}), true>();
constexpr PatternRule kCdlGapSideSideWhite = rule<gap_side_side_white, 2, uses({kNear, kEqual})>();
constexpr PatternRule kCdlIdentical3Crows =
    rule<identical_three_crows, 2, uses({kShadowVeryShort, kEqual})>();
constexpr PatternRule kCdlMorningDojiStar =
    rule<morning_doji_star, 2, uses({kBodyLong, kBodyShort, kBodyDoji}), true>();
constexpr PatternRule kCdlMorningStar =
    rule<morning_star, 2, uses({kBodyLong, kBodyShort, kBodyShort}), true>();
constexpr PatternRule kCdlStalledPattern =
    rule<stalled_pattern, 2, uses({kBodyLong, kBodyShort, kShadowVeryShort, kNear})>();
constexpr PatternRule kCdlStickSandwich = rule<stick_sandwich, 2, uses({kEqual})>();
constexpr PatternRule kCdlTasukiGap = rule<tasuki_gap, 2, uses({kNear})>();
constexpr PatternRule kCdlTriStar = rule<tri_star, 2, uses({kBodyDoji})>();
constexpr PatternRule kCdlUnique3River =
    rule<unique_three_river, 2, uses({kBodyLong, kBodyShort})>();
constexpr PatternRule kCdlUpsideGap2Crows =
    rule<upside_gap_two_crows, 2, uses({kBodyLong, kBodyShort})>();
// No settings are listed because the test uses prices, colours and gaps, and no average.
constexpr PatternRule kCdlXSideGap3Methods = rule<xside_gap_three_methods, 2, uses({})>();

}  // namespace
}  // namespace ta
