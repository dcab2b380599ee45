/*
 * Checks price-change, candle-body and rank indicators on short integer series whose answers can
 * be worked out by hand. Calls go through the shared object calc, return 0 or 1 as a status and
 * write the result through a pointer. Failure tests preload that result with -7 and require it to
 * be unchanged after a 1. A zero divisor shows up in two ways: roc fails, while rsi and rci
 * succeed and deliver NaN. Results are compared with plain equality, so the expected expressions
 * divide first and scale by 100 afterwards. A second rank calculation, based on sorting,
 * cross-checks rci on longer data.
 */
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

const indicators::Series kCloses = {80, 90, 120};

// A bar index e and a distance n back from it. Both e and e - n must be indices of the series:
// with three closes {3, 2} reaches index -1, and {-1, 2} reaches forward to index 3.
struct Lag {
    int n;
    std::int64_t e;
};

// Lags that reach outside the three closes.
const Lag kLagsOutside[] = {
    {3, 2},  {2, 1},     {-1, 2},    {kMin, 2},     {kMax, 2},     {0, 3},
    {0, -1}, {0, kHuge}, {0, kTiny}, {kMax, kHuge}, {kMin, kTiny}, {1, kTiny},
};

TEST(Momentum, DifferenceToTheBarNBack) {
    struct Case {
        int n;
        std::int64_t e;
        std::int64_t want;
    };
    // Bar 2 minus bar 0 is 120 - 80 = 40, and bar 1 minus bar 0 is 90 - 80 = 10. A lag of 0 is
    // valid and compares a bar with itself, even at index 0.
    for (const Case c : {Case{2, 2, 40}, Case{0, 2, 0}, Case{1, 1, 10}, Case{0, 0, 0}}) {
        std::int64_t out = -7;
        ASSERT_EQ(calc.momentum(c.n, kCloses, c.e, &out), 0) << c.n << " " << c.e;
        EXPECT_EQ(out, c.want);
    }
}

TEST(Momentum, DifferenceOfExtremesIsExact) {
    std::int64_t out = 0;
    ASSERT_EQ(calc.momentum(1, indicators::Series{kMin, kMax}, 1, &out), 0);
    // 2147483647 - (-2147483648) needs 33 bits, so the subtraction has to be done in 64 bits and
    // not merely stored there.
    EXPECT_EQ(out, 4294967295);
    ASSERT_EQ(calc.momentum(1, indicators::Series{kMax, kMin}, 1, &out), 0);
    EXPECT_EQ(out, -4294967295);
}

TEST(MomentumAndRoc, FailOutsideTheSeries) {
    for (const Lag& l : kLagsOutside) {
        SCOPED_TRACE(testing::Message() << "n=" << l.n << " e=" << l.e);
        std::int64_t difference = -7;
        double ratio = -7.0;
        EXPECT_EQ(calc.momentum(l.n, kCloses, l.e, &difference), 1);
        EXPECT_EQ(calc.roc(l.n, kCloses, l.e, &ratio), 1);
        // A failed call must leave the caller's variable alone; neither 0 nor NaN may be written
        // as an error value.
        EXPECT_EQ(difference, -7);
        EXPECT_EQ(ratio, -7.0);
    }
    std::int64_t difference = -7;
    // With no bars even lag 0 has nothing to read. Index -1 is tried too because it equals size -
    // 1 for an empty series.
    EXPECT_EQ(calc.momentum(0, indicators::Series{}, 0, &difference), 1);
    EXPECT_EQ(calc.momentum(0, indicators::Series{}, -1, &difference), 1);
}

TEST(Roc, RatioInPerCent) {
    struct Case {
        indicators::Series x;
        int n;
        std::int64_t e;
        double want;
    };
    // The ratio is the newer bar over the older one, not the change between them: 120 / 80 gives
    // 150, and lag 0 gives 100. Negative bases are legal, so {80, -40} gives -50 and a base of -1
    // just flips the sign of kMax.
    const Case cases[] = {
        {kCloses, 2, 2, 150.0},
        {kCloses, 0, 2, 100.0},
        {{80, -40}, 1, 1, -50.0},
        {{kMin, kMax}, 1, 1, (static_cast<double>(kMax) / kMin) * 100.0},
        {{-1, kMax}, 1, 1, -214748364700.0},
    };
    for (const Case& c : cases) {
        double out = 0.0;
        ASSERT_EQ(calc.roc(c.n, c.x, c.e, &out), 0);
        EXPECT_EQ(out, c.want);
    }
}

TEST(Roc, ZeroBaseFails) {
    double out = -7.0;
    // The base is bar e - n. Here it is bar 0 with value 0, once seen from bar 1 and once from
    // itself, so 0 / 0 is a failure too and not NaN.
    EXPECT_EQ(calc.roc(1, indicators::Series{0, 5}, 1, &out), 1);
    EXPECT_EQ(calc.roc(0, indicators::Series{0, 5}, 0, &out), 1);
    EXPECT_EQ(out, -7.0);
}

TEST(Rsi, BodiesOfTheLastTBars) {
    const indicators::Series open = {10, 12, 11};
    const indicators::Series close = {12, 11, 12};
    double out = 0.0;
    // The bodies, close minus open, are +2, -1 and +1. Three bars give 3 up and 1 down, so 3 / (3
    // + 1) is 75 per cent. The last two give 1 / 2, bar 1 alone has no rise and gives 0, and bars
    // 0 and 1 give 2 / 3.
    ASSERT_EQ(calc.rsi(3, open, close, 2, &out), 0);
    EXPECT_EQ(out, 75.0);
    ASSERT_EQ(calc.rsi(2, open, close, 2, &out), 0);
    EXPECT_EQ(out, (1.0 / 2.0) * 100.0);
    ASSERT_EQ(calc.rsi(1, open, close, 1, &out), 0);
    EXPECT_EQ(out, 0.0);
    ASSERT_EQ(calc.rsi(2, open, close, 1, &out), 0);
    EXPECT_EQ(out, (2.0 / 3.0) * 100.0);
}

TEST(Rsi, FlatBodiesGiveNaN) {
    double out = 0.0;
    // Neither rises nor falls make the quotient 0 / 0. The window itself is valid, so the status
    // stays 0 and callers have to test for NaN.
    ASSERT_EQ(calc.rsi(3, indicators::Series{5, 6, 7}, indicators::Series{5, 6, 7}, 2, &out), 0);
    EXPECT_TRUE(std::isnan(out));
}

TEST(Rsi, ExtremeBodiesAreExact) {
    // Bodies of 2^32 - 1 up and down: 32-bit sums would wrap.
    const indicators::Series open = {kMin, kMax, kMin, kMin};
    const indicators::Series close = {kMax, kMin, kMax, kMax};
    double out = 0.0;
    // The bodies run up, down, up, up with equal size, so the shares are 3 / 4 over all four bars
    // and 1 / 2 over the first two.
    ASSERT_EQ(calc.rsi(4, open, close, 3, &out), 0);
    EXPECT_EQ(out, 75.0);
    ASSERT_EQ(calc.rsi(2, open, close, 1, &out), 0);
    EXPECT_EQ(out, 50.0);
}

TEST(Rsi, FailsOutsideTheSeries) {
    const indicators::Series open = {10, 12, 11};
    const indicators::Series close = {12, 11, 12};
    struct Case {
        int t;
        std::int64_t e;
    };
    // A window of t bars ending at e needs t >= 1, e inside the series and e - t + 1 >= 0. Case{4,
    // 2} would start at index -1.
    for (const Case c :
         {Case{4, 2}, Case{0, 2}, Case{-1, 2}, Case{kMin, 2}, Case{kMax, 2}, Case{1, 3},
          Case{1, -1}, Case{1, kHuge}, Case{1, kTiny}, Case{kMax, kTiny}}) {
        double out = -7.0;
        EXPECT_EQ(calc.rsi(c.t, open, close, c.e, &out), 1) << c.t << " " << c.e;
        EXPECT_EQ(out, -7.0);
    }
    double out = -7.0;
    // Bar 1 exists in both series here, yet the call fails: open and close must have the same
    // length, whichever one is shorter.
    EXPECT_EQ(calc.rsi(1, indicators::Series{10, 12}, close, 1, &out), 1);
    EXPECT_EQ(calc.rsi(1, open, indicators::Series{12, 11}, 1, &out), 1);
    EXPECT_EQ(calc.rsi(1, indicators::Series{}, indicators::Series{}, 0, &out), 1);
    EXPECT_EQ(out, -7.0);
}

TEST(Psychological, ShareOfRisingBars) {
    const indicators::Series x = {10, 11, 11, 12, 13};
    struct Case {
        int t;
        std::int64_t e;
        double want;
    };
    // Rises are at indices 1, 3 and 4; the equal pair at index 2 does not count as one. Four bars
    // give 3 / 4, and the last three give 2 / 3.
    for (const Case c :
         {Case{4, 4, 75.0}, Case{1, 4, 100.0}, Case{1, 2, 0.0}, Case{3, 4, (2.0 / 3.0) * 100.0}}) {
        double out = 0.0;
        ASSERT_EQ(calc.psychological(c.t, x, c.e, &out), 0) << c.t << " " << c.e;
        EXPECT_EQ(out, c.want) << c.t << " " << c.e;
    }
}

TEST(Psychological, FailsWhenTheBarBeforeTheWindowIsMissing) {
    const indicators::Series x = {10, 11, 11, 12, 13};
    struct Case {
        int t;
        std::int64_t e;
    };
    // Each bar is compared with its predecessor, so t bars need t + 1 values. Case{5, 4} fits the
    // five values but lacks the one before them, and bar 0 can never be judged.
    for (const Case c :
         {Case{5, 4}, Case{1, 0}, Case{0, 4}, Case{-1, 4}, Case{kMin, 4}, Case{kMax, 4}, Case{1, 5},
          Case{1, kHuge}, Case{1, kTiny}, Case{kMax, kTiny}}) {
        double out = -7.0;
        EXPECT_EQ(calc.psychological(c.t, x, c.e, &out), 1) << c.t << " " << c.e;
        EXPECT_EQ(out, -7.0);
    }
}

TEST(Psychological, ExtremeValues) {
    double out = 0.0;
    // The steps are up, down, up. A rise found from a 32-bit difference would overflow on each of
    // them.
    ASSERT_EQ(calc.psychological(3, indicators::Series{kMin, kMax, kMin, kMax}, 3, &out), 0);
    EXPECT_EQ(out, (2.0 / 3.0) * 100.0);
}

TEST(Rci, KnownValues) {
    const indicators::Series x = {10, 12, 12, 11};
    struct Case {
        indicators::Series x;
        int t;
        std::int64_t e;
        double want;
    };
    // For {x, 4, 3} the bars newest first are 11, 12, 12, 10 with price ranks 3, 1.5, 1.5, 4,
    // highest first. Against the time ranks 1 to 4 the squared differences sum to 6.5, and 1 - 6 *
    // 6.5 / 60 = 0.35. Rising prices give 100, falling ones -100.
    const Case cases[] = {
        {x, 4, 3, 35.0},
        {x, 3, 3, -62.5},
        {x, 3, 2, 87.5},
        {{1, 2, 3, 4}, 4, 3, 100.0},
        {{4, 3, 2, 1}, 4, 3, -100.0},
        {{7, 7, 7, 7}, 4, 3, 50.0},
        {{kMin, kMin + 1, kMax - 1, kMax}, 4, 3, 100.0},
        {{kMax, kMin}, 2, 1, -100.0},
    };
    for (const Case& c : cases) {
        double out = 0.0;
        ASSERT_EQ(calc.rci(c.t, c.x, c.e, &out), 0) << c.t << " " << c.e;
        EXPECT_EQ(out, c.want) << c.t << " " << c.e;
    }
}

TEST(Rci, SingleBarGivesNaN) {
    double out = 0.0;
    // For t = 1 both the rank difference and t^3 - t are 0, so the result is 0 / 0 with a success
    // status.
    ASSERT_EQ(calc.rci(1, indicators::Series{10, 12}, 1, &out), 0);
    EXPECT_TRUE(std::isnan(out));
}

TEST(Rci, FailsOutsideTheSeries) {
    const indicators::Series x = {10, 12, 12, 11};
    struct Case {
        int t;
        std::int64_t e;
    };
    for (const Case c :
         {Case{5, 3}, Case{0, 3}, Case{-1, 3}, Case{kMin, 3}, Case{kMax, 3}, Case{1, 4},
          Case{1, -1}, Case{1, kHuge}, Case{1, kTiny}, Case{kMax, kTiny}}) {
        double out = -7.0;
        EXPECT_EQ(calc.rci(c.t, x, c.e, &out), 1) << c.t << " " << c.e;
        EXPECT_EQ(out, -7.0);
    }
    double out = -7.0;
    EXPECT_EQ(calc.rci(1, indicators::Series{}, 0, &out), 1);
    EXPECT_EQ(out, -7.0);
}

// Spearman's coefficient from ranks found by sorting, ties sharing the mean rank.
double sorted_rank_rci(const indicators::Series& x, std::int64_t e, int t) {
    // Copies bars e - t + 1 to e, oldest first. The caller must keep that range inside x.
    std::vector<std::int32_t> window(x.begin() + (e - t + 1), x.begin() + e + 1);
    std::vector<std::int32_t> sorted = window;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    double s = 0.0;
    for (int k = 0; k < t; ++k) {
        const std::int32_t v = window[t - 1 - k];  // newest first
        const auto first = std::lower_bound(sorted.begin(), sorted.end(), v, std::greater<>());
        const auto last = std::upper_bound(sorted.begin(), sorted.end(), v, std::greater<>());
        // With descending order 12, 12, 11, 10 the value 12 has first at 0 and last at 2, so its
        // 1-based ranks 1 and 2 average to 1.5.
        const double price_rank = ((first - sorted.begin() + 1) + (last - sorted.begin())) / 2.0;
        const double d = (k + 1) - price_rank;
        // Differences are multiples of 0.5, so these squares add up without rounding and the
        // summing order cannot affect the exact comparison.
        s += d * d;
    }
    // Held as double so that n * n * n is not computed in int.
    const double n = t;
    return (1.0 - (s * 6.0) / (n * n * n - n)) * 100.0;
}

TEST(Rci, RanksAgreeWithSpearmansMeanRanks) {
    indicators::Series x;
    std::uint32_t state = 99;
    for (int i = 0; i < 120; ++i) {
        // Unsigned wraparound is well defined, so the series is the same on each run. The values
        // come from the upper bits because the low bits of such a generator repeat quickly.
        state = state * 1103515245u + 12345u;
        x.push_back(static_cast<std::int32_t>((state >> 16) % 9));  // many ties
    }
    for (int t : {2, 3, 5, 9, 26, 60, 120}) {
        // Index t - 1 is the first with a full window. For t = 120 it is also the last.
        for (std::int64_t e = t - 1; e < 120; e += 13) {
            double out = 0.0;
            ASSERT_EQ(calc.rci(t, x, e, &out), 0);
            EXPECT_EQ(out, sorted_rank_rci(x, e, t)) << t << " " << e;
        }
    }
}

TEST(Rci, LargeWindowDenominator) {
    // t^3 leaves the 32-bit range above 1290; all values equal give exactly 50.
    const indicators::Series x(2000, 3);
    double out = 0.0;
    // 2000^3 is 8 * 10^9. Each bar has the mean rank 1000.5, the squared differences sum to (t^3 -
    // t) / 12, and six times that over t^3 - t is one half.
    ASSERT_EQ(calc.rci(2000, x, 1999, &out), 0);
    EXPECT_EQ(out, 50.0);
}

}  // namespace
