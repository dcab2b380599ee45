/*
 * Tests the moving averages, the sample deviation and the bands and oscillators built from them.
 * Small series pin down hand-worked values, while the longer generated ones are compared bit for
 * bit with formulas written out in the tests, which fixes the order of the floating-point
 * operations. The references build on one another: the exponential one takes its seed from
 * calc.sma, and the conv and MACD ones call calc.ema, so a fault in a basic average can surface in
 * several tests. A window outside the series must return 1 and leave the outputs alone, whereas a
 * zero divisor returns 0 with NaN or infinity.
 */
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <vector>

namespace {

// Each value is its index plus 1, so a window of t bars ending at index e has the mean e + 1 - (t
// - 1) / 2.
indicators::Series one_to_ten() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}; }

// A deterministic series with wide uneven steps, so that the order of the
// floating-point operations shows in the last bits.
indicators::Series wobbly(int n) {
    indicators::Series x;
    std::uint32_t state = 12345;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        // The remainder lies in 0 to 2000000000, which fits an int32, and the shift brings it to
        // -10^9 to 10^9. Without the remainder the cast could not hold all 32-bit states.
        x.push_back(static_cast<std::int32_t>(state % 2000000001u) - 1000000000);
    }
    return x;
}

// The exponential average exactly as defined: seeded with the simple average at
// index t - 1, one smoothing step per later index (recursion kept short here).
double reference_ema(int t, const indicators::Series& x, std::int64_t e) {
    // For t = 1 the factor k would be 1 and the average is the bar itself, so it is read directly
    // at any index. Otherwise e must not be below t - 1, since the recursion only stops on
    // reaching that index.
    if (t == 1 || e == t - 1) {
        double seed;
        calc.sma(t, x, e, &seed);
        return seed;
    }
    const double p = reference_ema(t, x, e - 1);
    const double k = 2.0 / (t + 1);
    // Keep this form: difference, product, then sum. The algebraically equal k * x + (1 - k) * p
    // can round differently and would break the bit comparisons.
    const double d = x[e] - p;
    const double kd = k * d;
    return kd + p;
}

// The t bars that end at index e, so indices e - t + 1 to e. Both ends must lie in 0 to 9 for the
// series used here; {4, 2} would start at -1.
struct Window {
    int t;
    std::int64_t e;
};

// Windows that do not lie inside the ten-bar series.
const Window kOutside[] = {
    {0, 9},  {-1, 9}, {kMin, 9},  {kMax, 9},  {11, 9},       {4, 2},
    {1, -1}, {1, 10}, {3, kHuge}, {3, kTiny}, {kMax, kHuge}, {kMin, kTiny},
};

TEST(WindowCheck, EveryWindowedComputationRejectsAWindowOutsideTheSeries) {
    const indicators::Series x = one_to_ten();
    for (const Window& w : kOutside) {
        SCOPED_TRACE(testing::Message() << "t=" << w.t << " e=" << w.e);
        double out = -7.0;
        EXPECT_EQ(calc.sma(w.t, x, w.e, &out), 1);
        EXPECT_EQ(calc.ema(w.t, x, w.e, &out), 1);
        EXPECT_EQ(calc.stdev(w.t, x, w.e, &out), 1);
        // All six outputs share one variable, so a write to any of them would show up in the check
        // for -7 below.
        EXPECT_EQ(calc.bollingerband(w.t, x, w.e, &out, &out, &out, &out, &out, &out), 1);
        // The bad length is tried as the short window with simple averages and then as the long
        // one with exponential averages. The other window has length 2.
        EXPECT_EQ(calc.conv(w.t, 2, 0, x, w.e, &out), 1);
        EXPECT_EQ(calc.conv(2, w.t, 1, x, w.e, &out), 1);
        EXPECT_EQ(out, -7.0);
    }
}

TEST(WindowCheck, EmptySeriesFailsEverywhere) {
    const indicators::Series x;
    double out = -7.0;
    // For an empty series -1 is size - 1 and 0 is the size, the two indices that an off-by-one
    // check might let through.
    for (std::int64_t e : {std::int64_t{-1}, std::int64_t{0}}) {
        EXPECT_EQ(calc.sma(1, x, e, &out), 1);
        EXPECT_EQ(calc.ema(1, x, e, &out), 1);
        EXPECT_EQ(calc.stdev(1, x, e, &out), 1);
        EXPECT_EQ(calc.bollingerband(1, x, e, &out, &out, &out, &out, &out, &out), 1);
        EXPECT_EQ(calc.macd(1, 1, 1, x, e, &out, &out), 1);
    }
    EXPECT_EQ(out, -7.0);
}

TEST(WindowCheck, NullOutputsAreAllowed) {
    const indicators::Series x = one_to_ten();
    // A null pointer means that the value is not wanted; the status is still that of a full
    // computation.
    EXPECT_EQ(calc.sma(3, x, 9, nullptr), 0);
    EXPECT_EQ(calc.ema(3, x, 9, nullptr), 0);
    EXPECT_EQ(calc.stdev(3, x, 9, nullptr), 0);
    EXPECT_EQ(calc.conv(2, 4, 1, x, 9, nullptr), 0);
    EXPECT_EQ(calc.macd(2, 3, 2, x, 9, nullptr, nullptr), 0);
    double lower2 = 0.0;
    // Outputs are independent of each other: five are null and the remaining one still gets mean
    // minus two deviations, 9 - 2 * 1 = 7.
    EXPECT_EQ(calc.bollingerband(3, x, 9, nullptr, nullptr, nullptr, &lower2, nullptr, nullptr), 0);
    EXPECT_EQ(lower2, 7.0);
}

TEST(Sma, WindowsOfOneToTen) {
    const indicators::Series x = one_to_ten();
    struct Case {
        int t;
        std::int64_t e;
        double want;
    };
    // Bars 8, 9, 10 average to 9, and all ten sum to 55. Case{3, 2} and Case{1, 0} sit on the
    // first index that has a full window.
    for (const Case c : {Case{3, 9, 9.0}, Case{10, 9, 5.5}, Case{3, 2, 2.0}, Case{1, 0, 1.0}}) {
        double out = 0.0;
        ASSERT_EQ(calc.sma(c.t, x, c.e, &out), 0) << c.t << " " << c.e;
        EXPECT_EQ(out, c.want) << c.t << " " << c.e;
    }
}

TEST(Sma, SumOfExtremeBarsIsExact) {
    double out = 0.0;
    // Four times kMax is 8589934588, beyond 32 bits, but the mean must come back as kMax itself.
    ASSERT_EQ(calc.sma(4, indicators::Series(4, kMax), 3, &out), 0);
    EXPECT_EQ(out, kMax);
    ASSERT_EQ(calc.sma(4, indicators::Series(4, kMin), 3, &out), 0);
    EXPECT_EQ(out, kMin);
    // The large terms cancel only in part: 2 * kMax + kMin is 2147483646, and a third of it is
    // 715827882.
    ASSERT_EQ(calc.sma(3, indicators::Series{kMax, kMax, kMin}, 2, &out), 0);
    EXPECT_EQ(out, (2.0 * kMax + kMin) / 3.0);
}

TEST(Ema, KnownValues) {
    const indicators::Series x = one_to_ten();
    struct Case {
        int t;
        std::int64_t e;
        double want;
    };
    // For t = 3 the seed at index 2 is 2 and k is 0.5. Bar 4 moves it to 2 + 0.5 * (4 - 2) = 3, so
    // the average stays 1 behind the bar and reaches 9 at index 9. Case{10, 9} is the seed alone.
    for (const Case c : {Case{3, 9, 9.0}, Case{1, 9, 10.0}, Case{3, 2, 2.0}, Case{10, 9, 5.5}}) {
        double out = 0.0;
        ASSERT_EQ(calc.ema(c.t, x, c.e, &out), 0) << c.t << " " << c.e;
        EXPECT_EQ(out, c.want) << c.t << " " << c.e;
    }
    double out = 0.0;
    // The seed is (10 + 20) / 2 = 15 and k is 2 / 3, so the steps give 25, 35 and 45.
    ASSERT_EQ(calc.ema(2, indicators::Series{10, 20, 30, 40, 50}, 4, &out), 0);
    EXPECT_EQ(out, 45.0);
}

TEST(Ema, MatchesTheRecurrenceBitForBit) {
    const indicators::Series x = wobbly(300);
    for (int t : {1, 2, 3, 7, 26, 299, 300}) {
        // Starts on the seed index itself, so the case with no smoothing step is covered for each
        // length; for t = 300 it is the only one.
        for (std::int64_t e = t - 1; e < 300; e += 17) {
            double out = 0.0;
            ASSERT_EQ(calc.ema(t, x, e, &out), 0);
            EXPECT_SAME_BITS(out, reference_ema(t, x, e));
        }
    }
}

TEST(Ema, ExtremeBarsStayFinite) {
    indicators::Series x(50, kMax);
    // Bars alternate between kMin and kMax, so the gap between bar and average exceeds the 32-bit
    // range and has to be taken in double.
    for (std::size_t i = 0; i < x.size(); i += 2) x[i] = kMin;
    double out = 0.0;
    ASSERT_EQ(calc.ema(5, x, 49, &out), 0);
    EXPECT_SAME_BITS(out, reference_ema(5, x, 49));
    EXPECT_GT(out, kMin);
    EXPECT_LT(out, kMax);
}

TEST(Ema, LongSeriesDoesNotRecurse) {
    const indicators::Series x(5'000'000, 7);
    double out = 0.0;
    // From the seed at index 2 there are 4999997 smoothing steps. One stack frame for each would
    // exhaust a usual stack, so the average has to be computed in a loop. Equal bars leave the
    // difference at 0 and the result at exactly 7.
    ASSERT_EQ(calc.ema(3, x, 4'999'999, &out), 0);
    EXPECT_EQ(out, 7.0);
}

TEST(Stdev, KnownValues) {
    double out = 0.0;
    // The divisor is t - 1: bars 8, 9, 10 give sqrt(2 / 2) = 1, and 10 to 50 give sqrt(1000 / 4).
    // A single bar therefore leads to 0 / 0, which is NaN with a success status.
    ASSERT_EQ(calc.stdev(3, one_to_ten(), 9, &out), 0);
    EXPECT_EQ(out, 1.0);
    ASSERT_EQ(calc.stdev(5, indicators::Series{10, 20, 30, 40, 50}, 4, &out), 0);
    EXPECT_EQ(out, std::sqrt(250.0));
    ASSERT_EQ(calc.stdev(1, one_to_ten(), 9, &out), 0);
    EXPECT_TRUE(std::isnan(out));
}

TEST(Stdev, MatchesTheDefinitionBitForBit) {
    const indicators::Series x = wobbly(80);
    for (int t : {2, 3, 7, 20, 41, 80}) {
        for (std::int64_t e = t - 1; e < 80; e += 11) {
            double sum = 0.0;
            for (std::int64_t i = e; i > e - t; --i) sum += x[i];
            const double m = sum / t;
            double q = 0.0;
            // Squares of deviations near 10^9 exceed 2^53 and round, so the direction of this
            // loop, newest bar first, is part of the expected result. The sum for the mean stays
            // below 2^53 and is exact in any order.
            for (std::int64_t i = e; i > e - t; --i) q += (x[i] - m) * (x[i] - m);
            double out = 0.0;
            ASSERT_EQ(calc.stdev(t, x, e, &out), 0);
            EXPECT_SAME_BITS(out, std::sqrt(q / (t - 1)));
        }
    }
}

TEST(Stdev, ExtremeBars) {
    double out = 0.0;
    ASSERT_EQ(calc.stdev(2, indicators::Series{kMin, kMax}, 1, &out), 0);
    // The mean is -0.5 and each bar lies kMax + 0.5 from it, so the variance is twice that square
    // over 1. This closed form rounds in other places than the computation, hence the comparison
    // with a small tolerance.
    EXPECT_DOUBLE_EQ(out, std::sqrt(2.0) * (static_cast<double>(kMax) + 0.5));
    ASSERT_EQ(calc.stdev(3, indicators::Series(3, kMax), 2, &out), 0);
    EXPECT_EQ(out, 0.0);
}

TEST(Bollingerband, BandsAtOneTwoAndThreeDeviations) {
    double b[6];
    ASSERT_EQ(calc.bollingerband(3, one_to_ten(), 9, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 0);
    // Mean 9 and deviation 1. The outputs come in pairs, upper before lower, at one, two and three
    // deviations.
    const double want[6] = {10.0, 8.0, 11.0, 7.0, 12.0, 6.0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(b[i], want[i]) << i;
}

TEST(Bollingerband, MatchesMeanAndDeviationBitForBit) {
    const indicators::Series x = wobbly(60);
    for (int t : {2, 5, 21, 60}) {
        for (std::int64_t e = t - 1; e < 60; e += 7) {
            double b[6];
            ASSERT_EQ(calc.bollingerband(t, x, e, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 0);
            double sum = 0.0;
            for (std::int64_t i = e; i > e - t; --i) sum += x[i];
            const double m = sum / t;
            double s = 0.0;
            ASSERT_EQ(calc.stdev(t, x, e, &s), 0);
            // s + s is exact, while s * 3.0 rounds once before the mean is added. Writing the
            // third band as s + s + s could change the last bit.
            const double want[6] = {m + s,       m - s,       m + (s + s),
                                    m - (s + s), m + s * 3.0, m - s * 3.0};
            for (int i = 0; i < 6; ++i) EXPECT_SAME_BITS(b[i], want[i]);
        }
    }
}

TEST(Bollingerband, SingleBarGivesNaNBands) {
    double b[6];
    ASSERT_EQ(calc.bollingerband(1, one_to_ten(), 4, &b[0], &b[1], &b[2], &b[3], &b[4], &b[5]), 0);
    // The mean of a single bar is defined, but its deviation is NaN and that carries over into all
    // six bands.
    for (double v : b) EXPECT_TRUE(std::isnan(v));
}

TEST(Conv, SimpleAverages) {
    const indicators::Series x = one_to_ten();
    double out = 0.0;
    // Kind 0 uses simple averages. The last two bars average 9.5 and the last four 8.5, and the
    // result is the percentage by which the first exceeds the second. Swapping the lengths is
    // allowed and turns the sign, and equal lengths give exactly 0.
    ASSERT_EQ(calc.conv(2, 4, 0, x, 9, &out), 0);
    EXPECT_EQ(out, ((9.5 / 8.5) - 1.0) * 100.0);
    ASSERT_EQ(calc.conv(4, 2, 0, x, 9, &out), 0);
    EXPECT_LT(out, 0.0);
    ASSERT_EQ(calc.conv(3, 3, 0, x, 9, &out), 0);
    EXPECT_EQ(out, 0.0);
    EXPECT_EQ(calc.conv(2, 11, 0, x, 9, &out), 1);
}

TEST(Conv, UnknownKindFails) {
    double out = -7.0;
    // Only kinds 0 and 1 exist. Their direct neighbours -1 and 2 are rejected along with the
    // extremes, although both windows are valid.
    for (int kind : {-1, 2, kMax, kMin}) EXPECT_EQ(calc.conv(2, 4, kind, one_to_ten(), 9, &out), 1);
    EXPECT_EQ(out, -7.0);
}

TEST(Conv, ZeroLongAverageGivesNonFinite) {
    double out = 0.0;
    // The long average of -5 and 5 is 0. The short average then decides: 5 / 0 is infinity, -5 / 0
    // is minus infinity and 0 / 0 is NaN. The status is 0 in each case, unlike roc with a zero
    // base.
    ASSERT_EQ(calc.conv(1, 2, 0, indicators::Series{3, -5, 5}, 2, &out), 0);
    EXPECT_EQ(out, std::numeric_limits<double>::infinity());
    ASSERT_EQ(calc.conv(1, 2, 0, indicators::Series{5, -5}, 1, &out), 0);
    EXPECT_EQ(out, -std::numeric_limits<double>::infinity());
    ASSERT_EQ(calc.conv(2, 2, 0, indicators::Series{5, -5}, 1, &out), 0);
    EXPECT_TRUE(std::isnan(out));
    // With kind 1 index 1 is the seed of the two-bar average, so its value is again the simple
    // mean 0.
    ASSERT_EQ(calc.conv(1, 2, 1, indicators::Series{-5, 5}, 1, &out), 0);
    EXPECT_EQ(out, std::numeric_limits<double>::infinity());
}

TEST(Conv, ExponentialRatioEqualsSeparateAverages) {
    const indicators::Series x = wobbly(200);
    struct Pair {
        int s, l;
    };
    for (const Pair p :
         {Pair{12, 26}, Pair{26, 12}, Pair{1, 5}, Pair{5, 1}, Pair{9, 9}, Pair{3, 200}}) {
        // First index at which both averages exist; the longer one decides.
        const std::int64_t seed = std::max(p.s, p.l) - 1;
        for (std::int64_t e : {std::int64_t{199}, std::int64_t{120}, seed}) {
            // Needed for Pair{3, 200}, where index 120 comes before the first 200-bar average at
            // 199.
            if (e < seed) continue;
            double a = 0.0;
            double b = 0.0;
            ASSERT_EQ(calc.ema(p.s, x, e, &a), 0);
            ASSERT_EQ(calc.ema(p.l, x, e, &b), 0);
            double out = 0.0;
            ASSERT_EQ(calc.conv(p.s, p.l, 1, x, e, &out), 0) << p.s << " " << p.l << " " << e;
            EXPECT_SAME_BITS(out, ((a / b) - 1.0) * 100.0);
        }
    }
}

// MACD as defined: both averages at each of the last sig indices, the running
// sum taken newest first.
void reference_macd(int t1, int t2, int sig, const indicators::Series& x, std::int64_t e,
                    double& value, double& signal) {
    double r = 0.0;
    // Reads the averages back to index e - sig + 1, which must be at least max(t1, t2) - 1. The
    // signal is a plain mean of the differences, not another exponential average.
    for (std::int64_t i = e; i > e - sig; --i) {
        double a = 0.0;
        double b = 0.0;
        calc.ema(t1, x, i, &a);
        calc.ema(t2, x, i, &b);
        if (i == e) value = a - b;
        // The new difference is added to the running sum from the newest index backwards; adding
        // in the other direction could round differently.
        r = (a - b) + r;
    }
    signal = r / sig;
}

TEST(Macd, KnownValues) {
    const indicators::Series x = one_to_ten();
    struct Case {
        int t1, t2, sig;
        std::int64_t e;
        double value, signal;
    };
    // On this series the two-bar average trails the bar by 0.5 and the three-bar one by 1, so each
    // difference is 0.5 and so is its mean. Index 3 in the second case is the earliest one allowed
    // for these lengths.
    for (const Case c : {Case{2, 3, 2, 9, 0.5, 0.5}, Case{2, 3, 2, 3, 0.5, 0.5},
                         Case{3, 3, 1, 9, 0.0, 0.0}, Case{3, 2, 2, 9, -0.5, -0.5}}) {
        double value = 0.0;
        double signal = 0.0;
        ASSERT_EQ(calc.macd(c.t1, c.t2, c.sig, x, c.e, &value, &signal), 0);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(signal, c.signal);
    }
}

TEST(Macd, FailsOutsideItsBounds) {
    const indicators::Series x = one_to_ten();
    struct Case {
        int t1, t2, sig;
        std::int64_t e;
    };
    // The call needs e >= max(t1, t2) + sig - 2, so {2, 3, 2, 2} misses by one and {2, 3, 9, 9}
    // would need index 10. With kMax for all three that bound would wrap to -4 in 32 bits and
    // admit index 9.
    const Case cases[] = {
        {2, 3, 2, 2},          {3, 2, 2, 2},        {0, 3, 2, 9},        {2, 0, 2, 9},
        {2, 3, 0, 9},          {-1, 3, 2, 9},       {2, 3, 9, 9},        {10, 1, 2, 9},
        {2, 3, 2, 10},         {2, 3, 2, -1},       {2, 3, 2, kHuge},    {2, 3, 2, kTiny},
        {kMax, kMax, kMax, 9}, {kMax, 1, 1, kHuge}, {1, 1, kMax, kHuge}, {kMin, kMin, kMin, 9},
    };
    for (const Case& c : cases) {
        double value = -7.0;
        double signal = -7.0;
        EXPECT_EQ(calc.macd(c.t1, c.t2, c.sig, x, c.e, &value, &signal), 1)
            << c.t1 << " " << c.t2 << " " << c.sig << " " << c.e;
        EXPECT_EQ(value, -7.0);
        EXPECT_EQ(signal, -7.0);
    }
}

TEST(Macd, MatchesTheDefinitionBitForBit) {
    const indicators::Series x = wobbly(250);
    struct Case {
        int t1, t2, sig;
    };
    // Long signals first, then short ones reusing the buffer they grew.
    for (const Case c : {Case{12, 26, 200}, Case{12, 26, 9}, Case{26, 12, 9}, Case{1, 1, 250},
                         Case{1, 5, 1}, Case{7, 7, 3}, Case{2, 40, 1}, Case{5, 3, 40}}) {
        // The oldest of the sig differences sits at index e - sig + 1, and the longer average must
        // already exist there.
        const std::int64_t first = std::max(c.t1, c.t2) + c.sig - 2;
        for (std::int64_t e = first; e < 250; e += 19) {
            double value = 0.0;
            double signal = 0.0;
            ASSERT_EQ(calc.macd(c.t1, c.t2, c.sig, x, e, &value, &signal), 0)
                << c.t1 << " " << c.t2 << " " << c.sig << " " << e;
            double want_value = 0.0;
            double want_signal = 0.0;
            reference_macd(c.t1, c.t2, c.sig, x, e, want_value, want_signal);
            EXPECT_SAME_BITS(value, want_value);
            EXPECT_SAME_BITS(signal, want_signal);
        }
    }
}

TEST(Macd, LongSeriesInLinearTime) {
    // sig times e would be 10^12 steps here.
    indicators::Series x(1'000'000);
    for (std::size_t i = 0; i < x.size(); ++i) x[i] = static_cast<std::int32_t>(i);
    double value = 0.0;
    double signal = 0.0;
    // The earliest index allowed is 3 + 999000 - 2 = 999001, so this call lies just inside. On a
    // ramp both averages trail by constant amounts, which makes each difference 0.5.
    ASSERT_EQ(calc.macd(2, 3, 999'000, x, 999'999, &value, &signal), 0);
    EXPECT_EQ(value, 0.5);
    EXPECT_EQ(signal, 0.5);
}

}  // namespace

// Past 2^22 bars a window's double sum may round, and the mean is summed in
// double from the newest bar as written; below, the exact integer sum stands
// in for it.  Both agree with the sum written out.
TEST(Stdev, WindowsPastTheExactSumAreSummedInDouble) {
    // Bars have a magnitude of at most 2^31, so 2^22 of them sum to at most 2^53, up to which a
    // double holds integers exactly. This window is three bars longer.
    const int t = (1 << 22) + 3;
    indicators::Series x(static_cast<std::size_t>(t));
    for (std::size_t i = 0; i < x.size(); ++i) {
        // Small values at even indices and values near kMax at odd ones give deviations of about
        // 10^9, whose squares round in the sum.
        x[i] = static_cast<std::int32_t>(i % 2 ? kMax - static_cast<std::int32_t>(i % 977) : i);
    }
    double sum = 0.0;
    for (std::int64_t i = t - 1; i >= 0; --i) sum += static_cast<double>(x[i]);
    const double mean = sum / static_cast<double>(t);
    double squares = 0.0;
    // A second pass in the same direction as the first, because the mean must be final before
    // deviations are taken.
    for (std::int64_t i = t - 1; i >= 0; --i) {
        const double d = static_cast<double>(x[i]) - mean;
        squares += d * d;
    }
    double out = 0.0;
    ASSERT_EQ(calc.stdev(t, x, t - 1, &out), 0);
    EXPECT_SAME_BITS(out, std::sqrt(squares / static_cast<double>(t - 1)));
}
