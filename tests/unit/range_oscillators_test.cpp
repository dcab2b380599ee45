/*
 * Checks the stochastics, Williams %R, the commodity channel index and the ultimate oscillator,
 * each evaluated at a single bar of a high, low and close series. Small wrappers assert success
 * and hand back the value, while a table of callables runs the shared argument checks over each
 * computation, varying one window at a time. Expected values are fractions worked by hand or plain
 * recomputations. Most are compared bit for bit, so the order of operations in an expected
 * expression is part of the test and must not be rearranged.
 */
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

constexpr double kThird = 0.3333333333333333;
// The ultimate oscillator's weights 4, 2 and 1 add up to 7, so this factor scales the weighted sum
// to 100. The literal is the double just below 100 / 7, while 100.0 / 7.0 rounds to the one above;
// swapping them can change the bits compared below.
constexpr double kSeventh = 14.285714285714285;

// Four rising bars: (high, low, close).
Hlc four_bars() { return bars({{12, 8, 10}, {14, 12, 13}, {16, 13, 14}, {20, 14, 18}}); }

// Five bars, enough for every computation with windows of 1 at bar 4.
Hlc five_bars() {
    return bars({{10, 8, 9}, {12, 9, 11}, {12, 10, 10}, {14, 11, 13}, {15, 12, 14}});
}

// This wrapper and the five below assert a return of 0, so calls that are meant to fail go to calc
// directly or through kAll.
double stc_k(int t, const Hlc& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.stc_k(t, b.high, b.low, b.close, e, &out), 0);
    return out;
}
// t is the window of the high and low range, m the number of bars whose numerators and ranges are
// summed.
double stc_d(int t, int m, const Hlc& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.stc_d(t, m, b.high, b.low, b.close, e, &out), 0);
    return out;
}
// y is the number of %D values averaged, ending at bar e.
double stc_sd(int t, int m, int y, const Hlc& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.stc_sd(t, m, y, b.high, b.low, b.close, e, &out), 0);
    return out;
}
double williams_r(int t, const Hlc& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.williams_r(t, b.high, b.low, b.close, e, &out), 0);
    return out;
}
double cci(int t, const Hlc& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.cci(t, b.high, b.low, b.close, e, &out), 0);
    return out;
}
double ultimate(int t, const Hlc& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.ultimate_osi(t, b.high, b.low, b.close, e, &out), 0);
    return out;
}

// Every computation with one window length t; the others held at 1.
using Computation = std::function<int(int t, const Hlc& b, std::int64_t e, double* out)>;
// A computation with several windows has one entry for each, so a bad length is tried in every
// position. With the others at 1, an entry can first answer at bar t - 1, except ultimate_osi,
// which needs bar 4t.
const std::vector<std::pair<const char*, Computation>> kAll = {
    {"stc_k", [](int t, const Hlc& b, std::int64_t e,
                 double* o) { return calc.stc_k(t, b.high, b.low, b.close, e, o); }},
    {"stc_d t", [](int t, const Hlc& b, std::int64_t e,
                   double* o) { return calc.stc_d(t, 1, b.high, b.low, b.close, e, o); }},
    {"stc_d m", [](int t, const Hlc& b, std::int64_t e,
                   double* o) { return calc.stc_d(1, t, b.high, b.low, b.close, e, o); }},
    {"stc_sd t", [](int t, const Hlc& b, std::int64_t e,
                    double* o) { return calc.stc_sd(t, 1, 1, b.high, b.low, b.close, e, o); }},
    {"stc_sd m", [](int t, const Hlc& b, std::int64_t e,
                    double* o) { return calc.stc_sd(1, t, 1, b.high, b.low, b.close, e, o); }},
    {"stc_sd y", [](int t, const Hlc& b, std::int64_t e,
                    double* o) { return calc.stc_sd(1, 1, t, b.high, b.low, b.close, e, o); }},
    {"williams_r", [](int t, const Hlc& b, std::int64_t e,
                      double* o) { return calc.williams_r(t, b.high, b.low, b.close, e, o); }},
    {"cci", [](int t, const Hlc& b, std::int64_t e,
               double* o) { return calc.cci(t, b.high, b.low, b.close, e, o); }},
    {"ultimate_osi", [](int t, const Hlc& b, std::int64_t e,
                        double* o) { return calc.ultimate_osi(t, b.high, b.low, b.close, e, o); }},
};

TEST(RangeOscillatorChecks, RejectWindowsOutsideTheSeriesAndLeaveTheOutput) {
    const Hlc b = four_bars();
    struct Case {
        int t;
        std::int64_t e;
    };
    // Bar 4 is one past the end of the four bars. In {5, 3} both numbers look plausible alone, but
    // a window of 5 ending at bar 3 would start at bar -1.
    const Case cases[] = {
        {0, 3},     {-1, 3},    {kMin, 3},     {kMax, 3},     {1, -1}, {1, 4},
        {1, kHuge}, {1, kTiny}, {kMax, kHuge}, {kMin, kTiny}, {5, 3},
    };
    for (const auto& [name, f] : kAll) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " t=" << c.t << " e=" << c.e);
            double out = -7.0;
            EXPECT_EQ(f(c.t, b, c.e, &out), 1);
            EXPECT_EQ(out, -7.0);
        }
    }
}

TEST(RangeOscillatorChecks, RejectEmptyOrUnequalSeries) {
    const Hlc empty;
    // Close keeps its five bars in all four variants, so bar 4 exists there and only the unequal
    // lengths can cause the failure. The longer series hold every bar a window would read and are
    // still refused: lengths must match, not merely suffice.
    Hlc short_high = five_bars();
    short_high.high.pop_back();
    Hlc long_high = five_bars();
    long_high.high.push_back(20);
    Hlc short_low = five_bars();
    short_low.low.pop_back();
    Hlc long_low = five_bars();
    long_low.low.push_back(1);
    for (const auto& [name, f] : kAll) {
        SCOPED_TRACE(name);
        double out = -7.0;
        EXPECT_EQ(f(1, empty, 0, &out), 1);
        EXPECT_EQ(f(1, empty, -1, &out), 1);
        for (const Hlc* b : {&short_high, &long_high, &short_low, &long_low})
            EXPECT_EQ(f(1, *b, 4, &out), 1);
        EXPECT_EQ(out, -7.0);
        // The same window and bar succeed once the lengths agree, which ties the failures above to
        // the series and not to the other arguments.
        EXPECT_EQ(f(1, five_bars(), 4, &out), 0);
    }
}

// The smallest evaluation index each window allows succeeds, one less fails.
TEST(RangeOscillatorChecks, OldestBarReadMayBeBarZero) {
    const Hlc b = bars({{5, 1, 3},
                        {6, 2, 4},
                        {7, 3, 5},
                        {8, 4, 6},
                        {9, 5, 7},
                        {10, 6, 8},
                        {11, 7, 9},
                        {12, 8, 10},
                        {13, 9, 11}});
    double out = 0.0;
    EXPECT_EQ(calc.stc_k(3, b.high, b.low, b.close, 2, &out), 0);
    EXPECT_EQ(calc.stc_k(3, b.high, b.low, b.close, 1, &out), 1);
    EXPECT_EQ(calc.williams_r(9, b.high, b.low, b.close, 8, &out), 0);
    EXPECT_EQ(calc.williams_r(10, b.high, b.low, b.close, 8, &out), 1);
    EXPECT_EQ(calc.cci(9, b.high, b.low, b.close, 8, &out), 0);
    EXPECT_EQ(calc.cci(9, b.high, b.low, b.close, 7, &out), 1);
    // %D reads back t + m - 2 bars, here 3 + 4 - 2 = 5, and slow %D reads y - 1 more, 6 for y = 2.
    EXPECT_EQ(calc.stc_d(3, 4, b.high, b.low, b.close, 5, &out), 0);
    EXPECT_EQ(calc.stc_d(3, 4, b.high, b.low, b.close, 4, &out), 1);
    EXPECT_EQ(calc.stc_sd(3, 4, 2, b.high, b.low, b.close, 6, &out), 0);
    EXPECT_EQ(calc.stc_sd(3, 4, 2, b.high, b.low, b.close, 5, &out), 1);
    // The longest window has 4t = 8 bars, and the oldest of them, bar 1, also needs the close
    // before it, so bar 8 is the first that can answer.
    EXPECT_EQ(calc.ultimate_osi(2, b.high, b.low, b.close, 8, &out), 0);
    EXPECT_EQ(calc.ultimate_osi(2, b.high, b.low, b.close, 7, &out), 1);
    // 4t leaves the 32-bit range.
    EXPECT_EQ(calc.ultimate_osi(kMax / 2, b.high, b.low, b.close, 8, &out), 1);
}

TEST(RangeOscillatorChecks, NullOutputIsAllowed) {
    const Hlc b = five_bars();
    for (const auto& [name, f] : kAll) EXPECT_EQ(f(1, b, 4, nullptr), 0) << name;
}

TEST(Stochastics, FourRisingBars) {
    const Hlc b = four_bars();
    // Bars 1 to 3 span 12 to 20 and the last close is 18, so %K is 6 / 8.
    EXPECT_EQ(stc_k(3, b, 3), 75.0);
    EXPECT_SAME_BITS(stc_k(1, b, 3), 4.0 / 6.0 * 100.0);
    // Bar 3 gives 5 / 7 and bar 2 gives 2 / 4, which add up to 7 / 11.
    EXPECT_SAME_BITS(stc_d(2, 2, b, 3), 7.0 / 11.0 * 100.0);
    EXPECT_EQ(stc_d(3, 2, b, 3), 75.0);
    EXPECT_SAME_BITS(stc_d(1, 1, b, 3), stc_k(1, b, 3));
    // The second %D ends at bar 2: 2 / 4 and 5 / 6 add up to 7 / 10, the 70 averaged here.
    EXPECT_SAME_BITS(stc_sd(2, 2, 2, b, 3), (7.0 / 11.0 * 100.0 + 70.0) / 2.0);
    double out = -7.0;
    // Both calls would first be possible at bar 4: 3 + 3 - 2 and 2 + 2 + 3 - 3.
    EXPECT_EQ(calc.stc_d(3, 3, b.high, b.low, b.close, 3, &out), 1);
    EXPECT_EQ(calc.stc_sd(2, 2, 3, b.high, b.low, b.close, 3, &out), 1);
    EXPECT_EQ(out, -7.0);
}

// %D sums numerators and ranges over its m bars: a ratio of sums, which
// differs from the mean of the m %K values.
TEST(Stochastics, PercentDIsARatioOfSums) {
    const Hlc b = bars({{10, 0, 10}, {10, 9, 9}, {30, 0, 0}});
    // The three bars contribute 10 / 10, 0 / 1 and 0 / 30. The mean of their %K values would be
    // 33.3, while the ratio of sums is about 24.4.
    EXPECT_SAME_BITS(stc_d(1, 3, b, 2), 10.0 / 41.0 * 100.0);
}

TEST(Stochastics, ZeroRange) {
    const Hlc flat = bars({{7, 7, 7}, {7, 7, 7}, {7, 7, 7}});
    // %K and %R answer 0 for a range of 0. %D has no such case: its sums divide as 0 / 0, and the
    // NaN carries through the slow %D mean.
    EXPECT_EQ(stc_k(3, flat, 2), 0.0);
    EXPECT_EQ(williams_r(3, flat, 2), 0.0);
    EXPECT_TRUE(std::isnan(stc_d(2, 2, flat, 2)));
    EXPECT_TRUE(std::isnan(stc_sd(1, 2, 2, flat, 2)));
    // A close above a flat range: the sum of numerators is not 0.
    const Hlc above = bars({{7, 7, 9}, {7, 7, 8}});
    // The closes lie 2 and 1 above the low, so the division is 3 / 0, which is infinity and not
    // NaN.
    EXPECT_EQ(stc_d(1, 2, above, 1), std::numeric_limits<double>::infinity());
}

TEST(Stochastics, RangeOfTheWholeIntegerScale) {
    const Hlc b = bars({{kMax, kMin, kMax}, {kMax, kMin, 0}, {0, 0, kMin}});
    const double full = 4294967295.0;
    // The close of 0 lies 2^31 above kMin and 2^31 - 1 below kMax. Neither the range nor the first
    // of these distances fits a signed 32-bit integer.
    EXPECT_SAME_BITS(stc_k(2, b, 1), 2147483648.0 / full * 100.0);
    EXPECT_SAME_BITS(williams_r(2, b, 1), 2147483647.0 / full * 100.0);
    EXPECT_EQ(stc_k(3, b, 2), 0.0);
    EXPECT_EQ(williams_r(3, b, 2), 100.0);
    EXPECT_SAME_BITS(stc_d(2, 2, b, 2), (0.0 + 2147483648.0) / (full + full) * 100.0);
}

TEST(WilliamsR, FourRisingBars) {
    const Hlc b = four_bars();
    // %R is measured down from the highest high and stays positive here: (20 - 18) / (20 - 12). It
    // complements the %K of 75 over the same window.
    EXPECT_EQ(williams_r(3, b, 3), 25.0);
    EXPECT_SAME_BITS(williams_r(1, b, 3), 2.0 / 6.0 * 100.0);
}

TEST(Cci, Examples) {
    const Hlc b = four_bars();
    double out = -7.0;
    EXPECT_EQ(calc.cci(5, b.high, b.low, b.close, 3, &out), 1);
    EXPECT_EQ(out, -7.0);
    // A single typical price is its own mean, so distance and deviation are both 0 and the
    // quotient is NaN.
    EXPECT_TRUE(std::isnan(cci(1, b, 3)));
    // The mean is 20 and the mean deviation 20 / 3, so the index is 10 / (0.015 * 20 / 3) = 100,
    // up to rounding.
    EXPECT_NEAR(cci(3, bars({{10, 10, 10}, {20, 20, 20}, {30, 30, 30}}), 2), 100.0, 1e-9);
}

// The typical price is the integer sum times the double nearest to one
// third, the mean the reciprocal of t times the sum, and the denominator
// ((w * V) * 0.015); each of these shows in the last bits.
TEST(Cci, RoundsAsDefined) {
    const Hlc b = bars({{103, 97, 101},
                        {107, 99, 100},
                        {104, 95, 98},
                        {111, 100, 110},
                        {109, 102, 103},
                        {106, 101, 105},
                        {113, 104, 112}});
    // None of 1/3, 1/6 and 1/7 is exact in binary, so multiplying by the reciprocal can round
    // differently from dividing by t.
    for (int t : {3, 6, 7}) {
        SCOPED_TRACE(t);
        const std::int64_t e = 6;
        const double w = 1.0 / t;
        auto tp = [&](std::int64_t i) { return (b.high[i] + b.low[i] + b.close[i]) * kThird; };
        double sum = 0.0;
        // Both loops run from the newest bar back. Double addition depends on order, so running
        // them forward could change the last bits.
        for (std::int64_t i = e; i > e - t; --i) sum += tp(i);
        const double m = w * sum;
        double v = 0.0;
        for (std::int64_t i = e; i > e - t; --i) v += std::fabs(m - tp(i));
        EXPECT_SAME_BITS(cci(t, b, e), (tp(e) - m) / ((w * v) * 0.015));
    }
}

TEST(Cci, TypicalPricesBeyondTheIntegerRange) {
    const Hlc top = bars({{kMax, kMax, kMax}, {kMax, kMax, kMax}, {0, 0, 0}});
    // With M for kMax, the mean is 2M/3, the last bar lies 2M/3 below it and the mean deviation is
    // 4M/9, which gives -100. Adding three prices of kMax needs more than 32 bits.
    EXPECT_NEAR(cci(3, top, 2), -100.0, 1e-9);
    const Hlc bottom = bars({{kMin, kMin, kMin}, {kMin, kMin, kMin}, {0, 0, 0}});
    EXPECT_NEAR(cci(3, bottom, 2), 100.0, 1e-9);
}

TEST(UltimateOscillator, FiveBars) {
    const Hlc b = five_bars();
    // Pressure is the close less the lower of the low and the previous close. From bar 4 back it
    // is 2, 3, 0, 2 over true ranges 3, 4, 2, 3, so one, two and four bars give 2/3, 5/7 and 7/12.
    const double a1 = 2.0 / 3.0;
    const double a2 = 5.0 / 7.0;
    const double a4 = 7.0 / 12.0;
    EXPECT_SAME_BITS(ultimate(1, b, 4), ((a2 + a2) + a1 * 4.0 + a4) * kSeventh);
    EXPECT_NEAR(ultimate(1, b, 4), 66.8367, 1e-4);
    double out = -7.0;
    EXPECT_EQ(calc.ultimate_osi(2, b.high, b.low, b.close, 4, &out), 1);
    EXPECT_EQ(out, -7.0);
}

// Bar 3 opens a gap below the previous close, so its true range is the
// distance from that close down to its low.  Sums of buying pressure and true
// range: 289 / 539 over 2 bars, 519 / 970 over 4 and 923 / 1669 over 8; the
// weighted ratios are added as (2 A2 + 4 A1) + A4, which shows in the last bit.
TEST(UltimateOscillator, GapAndRoundingOverEightBars) {
    const Hlc b = bars({{1306, 1065, 1203},
                        {1329, 1205, 1329},
                        {1451, 1232, 1289},
                        {1170, 1105, 1162},
                        {1332, 1322, 1326},
                        {1292, 1157, 1176},
                        {1399, 1137, 1348},
                        {1328, 1030, 1254},
                        {1471, 1250, 1315}});
    const double a1 = 289.0 / 539.0;
    const double a2 = 519.0 / 970.0;
    const double a4 = 923.0 / 1669.0;
    // Doubling and multiplying by 4 are exact in binary, so past the three ratios only the two
    // additions and the final product round. Their grouping decides the last bit.
    EXPECT_SAME_BITS(ultimate(2, b, 8), ((a2 + a2) + a1 * 4.0 + a4) * kSeventh);
}

TEST(UltimateOscillator, ClosingAtTheHighGivesOneHundred) {
    const Hlc b = bars({{10, 8, 10},
                        {12, 9, 12},
                        {13, 11, 13},
                        {15, 13, 15},
                        {15, 14, 15},
                        {18, 15, 18},
                        {19, 16, 19},
                        {21, 19, 21},
                        {22, 20, 22}});
    // Each close is the bar's high and no lower than the previous close, so pressure equals true
    // range and all three ratios are 1. The weights then add up to 7, and 7 * kSeventh rounds to
    // exactly 100.
    EXPECT_EQ(ultimate(2, b, 8), 100.0);
}

TEST(UltimateOscillator, BarsWithoutRangeGiveNaN) {
    const Hlc b = bars({{10, 10, 10}, {10, 10, 10}, {10, 10, 10}, {10, 10, 10}, {10, 10, 10}});
    EXPECT_TRUE(std::isnan(ultimate(1, b, 4)));
}

TEST(UltimateOscillator, PressureAndRangeBeyondTheIntegerRange) {
    const Hlc b =
        bars({{0, 0, 0}, {kMax, kMin, 0}, {kMax, kMin, 0}, {kMax, kMin, 0}, {kMax, kMin, 0}});
    // Bars 1 to 4 have the same pressure and true range, so windows of 1, 2 and 4 bars share one
    // ratio. Bar 0 only supplies the first previous close.
    const double r = 2147483648.0 / 4294967295.0;
    EXPECT_SAME_BITS(ultimate(1, b, 4), ((r + r) + r * 4.0 + r) * kSeventh);
}

}  // namespace

// The stochastics written out plainly: each bar's range by its own pass, the
// %D sums in double from the newest bar back, slow %D the mean of y of them
// summed newest first.  The calculator shares ranges between windows and
// slides exact sums; on bars of any values, at every period and bar, the
// two agree to the bit.
namespace plain {

// The caller must keep e - m - t + 2 at 0 or above, the oldest bar read, since nothing here checks
// it.
double d(int t, int m, const Hlc& b, std::int64_t e) {
    double position = 0.0;
    double range = 0.0;
    for (std::int64_t j = e; j > e - m; --j) {
        // Widened to 64 bits so that the differences below cannot overflow; each then converts to
        // double exactly.
        std::int64_t highest = b.high[j], lowest = b.low[j];
        for (std::int64_t i = j - 1; i > j - t; --i) {
            highest = std::max<std::int64_t>(highest, b.high[i]);
            lowest = std::min<std::int64_t>(lowest, b.low[i]);
        }
        position += static_cast<double>(b.close[j] - lowest);
        range += static_cast<double>(highest - lowest);
    }
    return position / range * 100.0;
}

double sd(int t, int m, int y, const Hlc& b, std::int64_t e) {
    double sum = 0.0;
    for (std::int64_t i = e; i > e - y; --i) sum += d(t, m, b, i);
    // Divides by y instead of multiplying by a reciprocal, which could round differently.
    return sum / static_cast<double>(y);
}

}  // namespace plain

TEST(RangeOscillators, SharedRangesAndSlidingSumsGiveThePlainValues) {
    std::uint64_t state = 7;
    auto next = [&] {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The upper half is used because the low bits of a generator modulo a power of two repeat
        // after short periods.
        return static_cast<std::int32_t>(state >> 32);
    };
    const std::int32_t wild[] = {kMin, kMax, 0, -1, 1};
    Hlc b;
    for (int i = 0; i < 60; ++i) {
        // About one bar in four takes its high and low from the extreme values. High and low are
        // drawn independently, so a high may lie below its low and a range may be negative.
        const bool limit = (next() & 3) == 0;
        // The mask makes the number non-negative before the remainder; a negative one would index
        // before the start of wild.
        b.high.push_back(limit ? wild[(next() & 0x7fff) % 5] : next());
        b.low.push_back(limit ? wild[(next() & 0x7fff) % 5] : next() / 2);
        b.close.push_back(next());
    }
    for (int t = 1; t <= 9; ++t) {
        for (int m = 1; m <= 7; ++m) {
            for (int y = 1; y <= 6; ++y) {
                // Starts at the first bar that can answer, so the oldest window reaches bar 0. The
                // step of 5 thins out the bars but not the combinations of windows.
                for (std::int64_t e = t + m + y - 3; e < 60; e += 5) {
                    EXPECT_SAME_BITS(stc_sd(t, m, y, b, e), plain::sd(t, m, y, b, e));
                }
            }
            for (std::int64_t e = t + m - 2; e < 60; e += 3) {
                EXPECT_SAME_BITS(stc_d(t, m, b, e), plain::d(t, m, b, e));
            }
        }
    }
}

// Past the windows whose double sums are exact, slow %D sums each %D in
// double and the ultimate oscillator accumulates in double, as written out.
TEST(RangeOscillators, LongWindowsAreSummedInDouble) {
    const std::int64_t n = (1 << 20) + 8;
    Hlc b;
    for (std::int64_t i = 0; i < n; ++i) {
        // The largest value is 1012 * 2000000 = 2024000000, which still fits 32 bits. Lows
        // therefore stay below 0 and the ranges wide, which makes the sums large.
        const auto wave = static_cast<std::int32_t>(i % 1013) * 2000000;
        b.high.push_back(kMax - static_cast<std::int32_t>(i % 7));
        b.low.push_back(kMin + wave);
        b.close.push_back(wave - static_cast<std::int32_t>(i % 3));
    }
    const int m = (1 << 20) + 2;
    EXPECT_SAME_BITS(stc_sd(2, m, 3, b, n - 1), plain::sd(2, m, 3, b, n - 1));

    const int t = (1 << 17) + 1;
    double pressure = 0.0, range = 0.0, a1 = 0.0, a2 = 0.0;
    // 4t is formed in 64 bits, and the loop visits that many bars, newest first. The oldest one
    // still has a previous close to read.
    for (std::int64_t i = n - 1; i > n - 1 - 4 * std::int64_t{t}; --i) {
        const std::int64_t previous = b.close[i - 1];
        pressure += static_cast<double>(b.close[i] - std::min<std::int64_t>(b.low[i], previous));
        range += static_cast<double>(std::max(
            {std::int64_t{b.high[i]} - b.low[i], b.high[i] - previous, previous - b.low[i]}));
        // From n - 1 down to n - t are exactly t bars, so the running sums at this point are those
        // of the shortest window. The next line takes 2t bars in the same way, and a4 uses what
        // stands after the loop.
        if (i == n - t) a1 = pressure / range;
        if (i == n - 2 * std::int64_t{t}) a2 = pressure / range;
    }
    const double a4 = pressure / range;
    EXPECT_SAME_BITS(ultimate(t, b, n - 1), ((a2 + a2) + a1 * 4.0 + a4) * kSeventh);
}
