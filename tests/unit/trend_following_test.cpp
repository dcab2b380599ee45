// Trend following: parabolic SAR, Aroon and Ichimoku.
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// High and low of bar i share the index i. Each row given to hl() is {high, low}.
struct Hl {
    indicators::Series high, low;
};

Hl hl(std::initializer_list<std::array<std::int32_t, 2>> rows) {
    Hl b;
    for (const auto& r : rows) {
        b.high.push_back(r[0]);
        b.low.push_back(r[1]);
    }
    return b;
}

Hl uneven(int n) {
    Hl b;
    // The generator is unsigned, so its overflow wraps by definition and the bars are the same on
    // every run. The middle moves by -2000 to 2000 a bar and the half range is 0 to 1499, so a
    // high is never below its low but may equal it.
    std::uint32_t state = 1618;
    std::int32_t mid = 500000;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        mid += static_cast<std::int32_t>(state % 4001u) - 2000;
        state = state * 1103515245u + 12345u;
        const auto half = static_cast<std::int32_t>(state % 1500u);
        b.high.push_back(mid + half);
        b.low.push_back(mid - half);
    }
    return b;
}

double sar(double step, double max, const Hl& b, std::int64_t e) {
    // The -7 shows up as the answer when the call fails without writing. The check is an EXPECT
    // because gtest's ASSERT macros cannot be used in a function that returns a value.
    double out = -7.0;
    EXPECT_EQ(calc.sar(step, max, b.high, b.low, e, &out), 0) << e;
    return out;
}

TEST(Sar, HandWorked) {
    const Hl b = hl({{10, 8}, {11, 9}, {12, 10}, {11, 8}, {10, 7}, {9, 6}, {11, 9}, {12, 10}});
    // step 1/8, max 1/4; bar 0 starts long: extreme 10, factor 1/8, SAR 8.
    // Bar 1: 8 + (10 - 8) / 8 = 8.25, held to the lows 8 and 9: 8; new
    //   extreme 11, factor 1/4.
    // Bar 2: 8 + (11 - 8) / 4 = 8.75; extreme 12, factor stays at the max.
    // Bar 3: the low 8 is not above 8.75: short at the extreme 12, factor 1/8.
    // Bar 4: 12 + (12 - 12) / 8 = 12, not below the highs 11 and 10; extreme 7,
    //   factor 1/4.
    // Bar 5: 12 + (7 - 12) / 4 = 10.75; extreme 6.
    // Bar 6: the high 11 is not below 10.75: long at the extreme 6.
    // Bar 7: 6 + (6 - 6) / 8 = 6; extreme 12.
    const double want[] = {8.0, 8.75, 12.0, 12.0, 10.75, 6.0, 6.0};
    // The first value belongs to bar 1, hence want[e - 1]. Steps of 1/8 and 1/4 keep these numbers
    // exact in binary, so plain equality holds.
    for (std::int64_t e = 1; e <= 7; ++e) EXPECT_EQ(sar(0.125, 0.25, b, e), want[e - 1]) << e;
}

// The parabolic SAR restated bar by bar with its state.
std::vector<double> plain_sar(double step, double max, const Hl& b) {
    std::vector<double> out(b.high.size(), kNaN);
    bool up = true;
    // The walk starts long at the low of bar 0, with the high as its extreme. From here on, p
    // enters each turn as the value left by the bar before.
    double x = b.high[0], f = step, p = b.low[0];
    for (std::size_t i = 1; i < b.high.size(); ++i) {
        const double lo = std::min(b.low[i - 1], b.low[i]);
        const double hi = std::max(b.high[i - 1], b.high[i]);
        // The test is strict: a bar that only touches the carried value already turns the trend.
        const bool holds = up ? b.low[i] > p : b.high[i] < p;
        const double nx = up ? std::max(hi, x) : std::min(lo, x);
        if (holds) {
            // The move uses the extreme and the factor from before this bar; what the bar changes
            // takes effect on the next one. In the hand-worked bars, bar 1 moves by (10 - 8) / 8
            // and only then raises the factor to 1/4.
            p = p + (x - p) * f;
            p = up ? std::min(p, lo) : std::max(p, hi);
            if (nx != x) f = std::min(f + step, max);
        } else {
            // A turn restarts at the extreme of the ended trend, this bar included. That value is
            // also the new extreme, so the next bar's move is zero before the hold: 12 + (12 - 12)
            // / 8.
            p = nx;
            f = step;
            up = !up;
        }
        x = nx;
        out[i] = p;
    }
    return out;
}

TEST(Sar, SameBitsAsThePlainRestatement) {
    const Hl b = uneven(500);
    // The last pair has a step above its max. The first factor is then the uncapped 0.5, and the
    // first new extreme brings it down to 0.25.
    for (const auto& [step, max] : {std::array<double, 2>{0.02, 0.2}, {0.125, 0.5}, {0.5, 0.25}}) {
        const std::vector<double> want = plain_sar(step, max, b);
        for (std::int64_t e = 1; e < 500; ++e) {
            ASSERT_EQ(bits(sar(step, max, b, e)), bits(want[e])) << step << " " << max << " " << e;
        }
    }
}

TEST(Sar, FailsOnBadParametersAndBeforeBarOne) {
    const Hl b = hl({{10, 8}, {11, 9}, {12, 10}});
    // Negative zero counts as zero here, and NaN needs care because it compares false with
    // everything, so a test for step <= 0 alone would let it pass.
    for (double bad : {0.0, -0.0, -0.02, kInf, -kInf, kNaN}) {
        double out = -7.0;
        EXPECT_EQ(calc.sar(bad, 0.2, b.high, b.low, 2, &out), 1) << bad;
        EXPECT_EQ(calc.sar(0.02, bad, b.high, b.low, 2, &out), 1) << bad;
        EXPECT_EQ(out, -7.0);
    }
    for (std::int64_t e : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{3}, kHuge, kTiny}) {
        double out = -7.0;
        EXPECT_EQ(calc.sar(0.02, 0.2, b.high, b.low, e, &out), 1) << e;
        EXPECT_EQ(out, -7.0);
    }
    double out = -7.0;
    // Bar 1 exists in both series, so the unequal lengths alone make this call fail.
    EXPECT_EQ(calc.sar(0.02, 0.2, b.high, indicators::Series{8, 9}, 1, &out), 1);
    EXPECT_EQ(calc.sar(0.02, 0.2, indicators::Series{}, indicators::Series{}, 0, &out), 1);
}

struct Aroon {
    double up, down, oscillator;
};

Aroon aroon(int t, const Hl& b, std::int64_t e) {
    Aroon a{-7.0, -7.0, -7.0};
    EXPECT_EQ(calc.aroon(t, b.high, b.low, e, &a.up, &a.down, &a.oscillator), 0) << t << " " << e;
    return a;
}

TEST(Aroon, HandWorkedWithTies) {
    const Hl b = hl({{10, 5}, {12, 4}, {12, 4}, {11, 6}, {10, 7}, {9, 3}, {9, 3}, {8, 6}});
    // t = 3 looks at bars E - 3 .. E.  At bar 3 the highs 12 of bars 1 and 2
    // tie and the newer counts, 1 bar back: (3 - 1) / 3; likewise the lows.
    const Aroon a3 = aroon(3, b, 3);
    // The expected value is written in the order divide, then multiply by 100. Another order, such
    // as 200.0 / 3.0, may round to a different last bit.
    EXPECT_SAME_BITS(a3.up, 2.0 / 3.0 * 100.0);
    EXPECT_SAME_BITS(a3.down, 2.0 / 3.0 * 100.0);
    EXPECT_EQ(a3.oscillator, 0.0);
    const Aroon a4 = aroon(3, b, 4);  // the 12 and the 4 of bar 2, 2 bars back
    EXPECT_SAME_BITS(a4.up, 1.0 / 3.0 * 100.0);
    EXPECT_SAME_BITS(a4.down, 1.0 / 3.0 * 100.0);
    const Aroon a5 = aroon(3, b, 5);  // the 12 of bar 2, 3 bars back; the low 3 now
    EXPECT_EQ(a5.up, 0.0);
    EXPECT_EQ(a5.down, 100.0);
    EXPECT_EQ(a5.oscillator, -100.0);
    const Aroon a7 = aroon(3, b, 7);  // the 10 of bar 4; of the lows 3 the newer, bar 6
    EXPECT_EQ(a7.up, 0.0);
    EXPECT_SAME_BITS(a7.down, 2.0 / 3.0 * 100.0);
    // The oscillator is up minus down, so it goes negative when the low is the more recent
    // extreme.
    EXPECT_SAME_BITS(a7.oscillator, 0.0 - 2.0 / 3.0 * 100.0);
    // The oldest bar of the window counts: t = 3 at bar 3 sees bar 0.
    const Hl falling = hl({{13, 12}, {12, 11}, {11, 10}, {10, 9}});
    // The highest high is bar 0, 3 bars back: (3 - 3) / 3 gives 0. The lowest low is bar 3 itself,
    // 0 bars back, which gives 100. A window of t therefore spans t + 1 bars.
    EXPECT_EQ(aroon(3, falling, 3).up, 0.0);
    EXPECT_EQ(aroon(3, falling, 3).down, 100.0);
    EXPECT_EQ(aroon(1, falling, 1).up, 0.0);
}

struct Ichimoku {
    double conversion, base, span_a, span_b;
};

// The three lengths belong, in this order, to the conversion line, the base line and span B. Span
// A has none of its own.
Ichimoku ichimoku(int a, int b, int n, const Hl& bars, std::int64_t e) {
    Ichimoku i{-7.0, -7.0, -7.0, -7.0};
    EXPECT_EQ(calc.ichimoku(a, b, n, bars.high, bars.low, e, &i.conversion, &i.base, &i.span_a,
                            &i.span_b),
              0);
    return i;
}

TEST(Ichimoku, HandWorked) {
    const Hl b = hl({{10, 6}, {12, 8}, {11, 7}, {15, 9}, {13, 11}});
    // conversion over bars 3, 4: (15 + 9) / 2; base over 2 .. 4: (15 + 7) / 2;
    // span A their mean; span B over 0 .. 4: (15 + 6) / 2.
    const Ichimoku i = ichimoku(2, 3, 5, b, 4);
    EXPECT_EQ(i.conversion, 12.0);
    EXPECT_EQ(i.base, 11.0);
    EXPECT_EQ(i.span_a, 11.5);
    EXPECT_EQ(i.span_b, 10.5);
    // The windows in any order of length.
    const Ichimoku j = ichimoku(5, 1, 2, b, 4);
    // Conversion now covers bars 0 to 4: (15 + 6) / 2. Base covers bar 4 alone: (13 + 11) / 2.
    // Span B covers bars 3 and 4: (15 + 9) / 2.
    EXPECT_EQ(j.conversion, 10.5);
    EXPECT_EQ(j.base, 12.0);
    EXPECT_EQ(j.span_a, 11.25);
    EXPECT_EQ(j.span_b, 12.0);
    // Halves, not truncated integers.
    const Hl negative = hl({{-3, -6}});
    EXPECT_EQ(ichimoku(1, 1, 1, negative, 0).conversion, -4.5);
    const Hl extremes = hl({{kMax, kMin}, {kMax, kMax}});
    // kMax + kMin is -1, so the mean is -0.5. In the next check kMax + kMax no longer fits 32
    // bits, so the sum has to be formed in a wider type.
    EXPECT_EQ(ichimoku(2, 1, 2, extremes, 1).conversion, -0.5);
    EXPECT_EQ(ichimoku(2, 1, 2, extremes, 1).base, static_cast<double>(kMax));
}

TEST(AroonAndIchimoku, FailOutsideTheirBars) {
    const Hl b = hl({{10, 6}, {12, 8}, {11, 7}, {15, 9}, {13, 11}});
    for (std::int64_t e : {std::int64_t{-1}, std::int64_t{5}, kHuge, kTiny}) {
        Aroon a{-7.0, -7.0, -7.0};
        EXPECT_EQ(calc.aroon(1, b.high, b.low, e, &a.up, &a.down, &a.oscillator), 1);
        EXPECT_EQ(a.up, -7.0);
    }
    // A t of 5 fails at bar 4 because Aroon would need bar -1. An Ichimoku window of 5 fits there,
    // and the cases below start failing at 6.
    for (int t : {0, -1, 5, kMin, kMax}) {
        double out = -7.0;
        // The three outputs share one variable, so a write through any of them would show.
        EXPECT_EQ(calc.aroon(t, b.high, b.low, 4, &out, &out, &out), 1) << t;
        EXPECT_EQ(out, -7.0);
    }
    struct Case {
        int a, b, n;
        std::int64_t e;
    };
    // In {2, 3, 4, 2} the windows of 2 and 3 fit the three bars up to bar 2 and the 4 does not:
    // one window too long fails the whole call.
    const Case cases[] = {{0, 1, 1, 4},    {1, 0, 1, 4},    {1, 1, 0, 4},    {6, 1, 1, 4},
                          {1, 6, 1, 4},    {1, 1, 6, 4},    {1, 1, 1, 5},    {1, 1, 1, -1},
                          {2, 3, 4, 2},    {kMax, 1, 1, 4}, {1, kMin, 1, 4}, {1, 1, kMax, kHuge},
                          {1, 1, 1, kTiny}};
    for (const Case& c : cases) {
        double out = -7.0;
        EXPECT_EQ(calc.ichimoku(c.a, c.b, c.n, b.high, b.low, c.e, &out, &out, &out, &out), 1)
            << c.a << " " << c.b << " " << c.n << " " << c.e;
        EXPECT_EQ(out, -7.0);
    }
    double out = -7.0;
    EXPECT_EQ(calc.aroon(1, b.high, indicators::Series{6, 8}, 1, &out, &out, &out), 1);
    EXPECT_EQ(calc.ichimoku(1, 1, 1, b.high, indicators::Series{6, 8}, 1, &out, &out, &out, &out),
              1);
    EXPECT_EQ(calc.aroon(1, b.high, b.low, 1, nullptr, nullptr, nullptr), 0);
}

TEST(TrendFollowing, LimitValues) {
    Hl b;
    for (int i = 0; i < 40; ++i) {
        // Highs sit at kMin on each third bar and lows at kMax on each even one, so some bars, bar
        // 0 among them, have their high below their low.
        b.high.push_back(i % 3 ? kMax : kMin);
        b.low.push_back(i % 2 ? kMin : kMax);
    }
    for (std::int64_t e = 1; e < 40; ++e) {
        EXPECT_TRUE(std::isfinite(sar(0.02, 0.2, b, e)));
        // In the terms of plain_sar, (x - p) * f can overflow to infinity with such a step; the
        // hold to the lows or highs of two bars is what brings the value back to a price.
        EXPECT_TRUE(std::isfinite(sar(std::numeric_limits<double>::max(), 1e300, b, e)));
        for (int t : {1, 2, 39}) {
            // Aroon needs e >= t, so t = 39 runs at the last bar alone.
            if (e < t) continue;
            const Aroon a = aroon(t, b, e);
            EXPECT_TRUE(a.up >= 0.0 && a.up <= 100.0);
            const Ichimoku i = ichimoku(t, 1, t, b, e);
            EXPECT_TRUE(i.span_b >= kMin && i.span_b <= kMax);
        }
    }
}

}  // namespace
