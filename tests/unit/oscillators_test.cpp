// Chande momentum oscillator and stochastic RSI.
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

double cmo(int t, const indicators::Series& x, std::int64_t e) {
    double out = -7.0;
    // The ASSERT macros can only be used in functions returning void, so the helper records a
    // failed status with EXPECT and goes on to return the value.
    EXPECT_EQ(calc.cmo(t, x, e, &out), 0) << t << " " << e;
    return out;
}

TEST(Cmo, HandWorked) {
    const indicators::Series x = {10, 12, 11, 14, 14};  // changes +2, -1, +3, 0
    // The result is rises minus falls over rises plus falls, in per cent. Four bars mean four
    // changes, which need five values.
    EXPECT_SAME_BITS(cmo(4, x, 4), 4.0 / 6.0 * 100.0);  // (5 - 1) / (5 + 1)
    EXPECT_SAME_BITS(cmo(3, x, 4), 2.0 / 4.0 * 100.0);  // (3 - 1) / (3 + 1)
    EXPECT_EQ(cmo(2, x, 2), 1.0 / 3.0 * 100.0);
    // A window of only falls gives -100 and one of only rises 100; the zero change at bar 4 adds
    // to neither sum.
    EXPECT_EQ(cmo(1, x, 2), -100.0);
    EXPECT_EQ(cmo(2, x, 4), 100.0);
    EXPECT_TRUE(std::isnan(cmo(1, x, 4)));  // no change: 0 / 0
}

TEST(Cmo, ExactSumsOfTheLargestChanges) {
    indicators::Series x;
    // Even indices hold kMin and odd ones kMax, so the change into an odd index is a rise.
    for (int i = 0; i < 101; ++i) x.push_back(i % 2 ? kMax : kMin);
    // 50 rises and 50 falls of 2^32 - 1 each.
    EXPECT_EQ(cmo(100, x, 100), 0.0);
    // 50 rises and 49 falls.
    EXPECT_SAME_BITS(cmo(99, x, 99), 4294967295.0 / (99.0 * 4294967295.0) * 100.0);
}

TEST(Cmo, FailsOutsideItsBars) {
    const indicators::Series x = {10, 12, 11, 14, 14};
    // A length of 5 at index 4 would need the bar before the first one; 4 is the longest window
    // that fits.
    for (int t : {0, -1, 5, kMin, kMax}) {
        double out = -7.0;
        EXPECT_EQ(calc.cmo(t, x, 4, &out), 1) << t;
        EXPECT_EQ(out, -7.0);
    }
    // Index 0 is inside the series but has no earlier bar to form a change with.
    for (std::int64_t e : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{5}, kHuge, kTiny}) {
        double out = -7.0;
        EXPECT_EQ(calc.cmo(1, x, e, &out), 1) << e;
        EXPECT_EQ(out, -7.0);
    }
}

// Open and close prices of the same bars. Both must be equally long, since the indicator rejects
// series of different lengths.
struct Bodies {
    indicators::Series open, close;
};

// Bars opening at 100 and closing body points away.
Bodies bodies(std::initializer_list<std::int32_t> points) {
    Bodies b;
    for (std::int32_t p : points) {
        b.open.push_back(100);
        // The body is close minus open, so it equals p.
        b.close.push_back(100 + p);
    }
    return b;
}

double stochrsi(int t, int k, const Bodies& b, std::int64_t e) {
    double out = -7.0;
    EXPECT_EQ(calc.stochrsi(t, k, b.open, b.close, e, &out), 0) << t << " " << k << " " << e;
    return out;
}

TEST(StochRsi, HandWorked) {
    // Bodies +2, -2, +1, +3, -1; rsi 2 at bars 1 .. 4: 2/4, 1/3, 4/4, 3/4 (x 100).
    const Bodies b = bodies({2, -2, 1, 3, -1});
    // Lowest of the three rsi values in the first check, written as divide then scale so that its
    // bits match.
    const double r2 = 1.0 / 3.0 * 100.0;
    // Bar 4, k = 3: rsi 100/3, 100, 75; the newest 75 lies 5/8 of the way up.
    EXPECT_SAME_BITS(stochrsi(2, 3, b, 4), (75.0 - r2) / (100.0 - r2) * 100.0);
    // Confirms the hand-worked 5/8 independently of the expression above; a tolerance is needed
    // because 100 / 3 is not exact.
    EXPECT_NEAR(stochrsi(2, 3, b, 4), 62.5, 1e-12);
    // Bar 3: rsi 50, 100/3, 100: at the top.
    EXPECT_EQ(stochrsi(2, 3, b, 3), 100.0);
    // Bar 2, k = 2: rsi 50, 100/3: at the bottom.
    EXPECT_EQ(stochrsi(2, 2, b, 2), 0.0);
    // k = 1: one value, range 0: 0 / 0.
    EXPECT_TRUE(std::isnan(stochrsi(2, 1, b, 4)));
    // t = 1: rsi 100 or 0 by the body's sign.
    EXPECT_EQ(stochrsi(1, 2, b, 2), 100.0);
    // The bodies at bars 3 and 4 are +3 and -1, so the two rsi values are 100 and 0 and the newest
    // is the lowest.
    EXPECT_EQ(stochrsi(1, 2, b, 4), 0.0);
}

// A window of flat bodies makes its rsi NaN, wherever it lies among the k.
TEST(StochRsi, ANaNRsiMakesTheAnswerNaN) {
    // Comparisons with NaN are false, so a plain search for minimum and maximum could pass over
    // it; it has to be carried into the result on purpose.
    const Bodies b = bodies({0, 0, 2, -1, 3, 1});
    // rsi 2: NaN at bar 1, then 100, 2/3, 1/4 ... (x 100).
    EXPECT_TRUE(std::isnan(stochrsi(2, 3, b, 3)));  // NaN oldest of the three
    EXPECT_TRUE(std::isnan(stochrsi(2, 1, b, 1)));  // NaN newest
    // The three rsi values now start at bar 2, so the NaN of bar 1 is no longer among them and
    // must leave no trace.
    EXPECT_FALSE(std::isnan(stochrsi(2, 3, b, 4)));
    const Bodies flat_newest = bodies({2, -1, 0, 0});
    EXPECT_TRUE(std::isnan(stochrsi(2, 3, flat_newest, 3)));
    EXPECT_TRUE(std::isnan(stochrsi(1, 2, flat_newest, 2)));
}

TEST(StochRsi, EqualsTheFormulaOverThePackagesRsi) {
    Bodies b;
    std::uint32_t state = 99;
    for (int i = 0; i < 120; ++i) {
        state = state * 1103515245u + 12345u;
        b.open.push_back(static_cast<std::int32_t>(state % 2001u));
        state = state * 1103515245u + 12345u;
        b.close.push_back(static_cast<std::int32_t>(state % 2001u));
    }
    for (int t : {1, 3, 14}) {
        for (int k : {1, 2, 14}) {
            // The oldest rsi needed is at index e - k + 1 and exists from t - 1 on, hence the
            // start at t + k - 2.
            for (std::int64_t e = t + k - 2; e < 120; ++e) {
                // The starting limits lie far outside the 0 to 100 range of rsi, so the first
                // value replaces both.
                double lo = 1e300, hi = -1e300, newest = 0.0;
                for (std::int64_t j = e - k + 1; j <= e; ++j) {
                    double r = 0.0;
                    ASSERT_EQ(calc.rsi(t, b.open, b.close, j, &r), 0);
                    lo = std::min(lo, r);
                    hi = std::max(hi, r);
                    newest = r;
                }
                const double want = (newest - lo) / (hi - lo) * 100.0;
                // Compares bits because k = 1 gives 0 / 0 on both sides, and NaN is unequal to
                // itself under a plain comparison.
                ASSERT_EQ(bits(stochrsi(t, k, b, e)), bits(want)) << t << " " << k << " " << e;
            }
        }
    }
}

TEST(StochRsi, FailsBeforeItsFirstBar) {
    const Bodies b = bodies({2, -2, 1, 3, -1});
    struct Case {
        int t, k;
        std::int64_t e;
    };
    // The rule is e >= t + k - 2 with t and k at least 1: {2, 3, 2} needs index 3, and {4, 3, 4}
    // needs 5. For large t and k that sum does not fit in 32 bits.
    const Case cases[] = {{2, 3, 2},  {0, 1, 4},    {1, 0, 4},          {-1, 1, 4},
                          {1, -1, 4}, {kMax, 1, 4}, {1, kMax, 4},       {kMin, kMin, 4},
                          {1, 1, 5},  {1, 1, -1},   {1, 1, kHuge},      {1, 1, kTiny},
                          {6, 1, 4},  {4, 3, 4},    {kMax, kMax, kHuge}};
    for (const Case& c : cases) {
        double out = -7.0;
        EXPECT_EQ(calc.stochrsi(c.t, c.k, b.open, b.close, c.e, &out), 1)
            << c.t << " " << c.k << " " << c.e;
        EXPECT_EQ(out, -7.0);
    }
    double out = -7.0;
    EXPECT_EQ(calc.stochrsi(1, 1, indicators::Series{100, 100}, b.close, 1, &out), 1);
    // Counterparts to the rejected cases: both need only index 3, so index 4 succeeds. With k = 1
    // the value is NaN, yet the status is still 0.
    EXPECT_EQ(calc.stochrsi(4, 1, b.open, b.close, 4, &out), 0);
    EXPECT_EQ(calc.stochrsi(3, 2, b.open, b.close, 4, &out), 0);
}

}  // namespace
