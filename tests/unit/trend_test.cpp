/*
 * Checks true range, directional movement and the high-low band on small bars worked by hand, on
 * the limits of 32-bit prices and on calls that must fail. Thin wrappers pass the bars to the
 * shared calc object and return its status, 0 for success and 1 for failure. Outputs start at -7,
 * so a failed call can be shown to have written nothing. For directional movement, a slow direct
 * summation is the reference that the results must match bit for bit, which is why the order of
 * its floating-point steps matters.
 */
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// (high, low, close) of five bars.
Hlc five_bars() { return bars({{10, 8, 9}, {12, 9, 11}, {13, 10, 12}, {12, 9, 10}, {14, 11, 13}}); }

// A default Dmi stands for outputs that were never written, so comparing with Dmi{} proves that a
// failed call left them alone.
struct Dmi {
    double plus_di = -7.0, minus_di = -7.0, dx = -7.0, adx = -7.0;
};

// Returns the status instead of checking it, so that tests of failing calls can use it too.
int dmi(int n, int m, const Hlc& b, std::int64_t e, Dmi& out) {
    return calc.dmi(n, m, b.high, b.low, b.close, e, &out.plus_di, &out.minus_di, &out.dx,
                    &out.adx);
}

void expect_same(const Dmi& got, const Dmi& want) {
    EXPECT_SAME_BITS(got.plus_di, want.plus_di);
    EXPECT_SAME_BITS(got.minus_di, want.minus_di);
    EXPECT_SAME_BITS(got.dx, want.dx);
    EXPECT_SAME_BITS(got.adx, want.adx);
}

// +DI, -DI and DX of one window from its three sums.
Dmi indices(double range, double plus, double minus) {
    // With no movement either way the last quotient is 0 / 0 and DX is NaN; with no range the DIs
    // are NaN as well. The sums 7, 2 and 1 give about 28.57, 14.29 and 33.33. The adx field keeps
    // its -7 until the caller fills it in.
    Dmi d;
    d.plus_di = plus / range * 100.0;
    d.minus_di = minus / range * 100.0;
    d.dx = std::fabs(d.plus_di - d.minus_di) / (d.plus_di + d.minus_di) * 100.0;
    return d;
}

TEST(TrueRange, FiveBars) {
    const Hlc b = five_bars();
    std::int64_t range = -7;
    // Bar 4 has a high of 14, a low of 11 and a previous close of 10, so the largest of 3, 4 and 1
    // is taken. Bar 3 gives 3, 0 and 3.
    ASSERT_EQ(calc.tr(b.high, b.low, b.close, 4, &range), 0);
    EXPECT_EQ(range, 4);
    ASSERT_EQ(calc.tr(b.high, b.low, b.close, 3, &range), 0);
    EXPECT_EQ(range, 3);
}

TEST(TrueRange, LargestOfTheThreeDistances) {
    struct Case {
        std::int32_t previous_close, high, low;
        std::int64_t want;
    };
    // The distances are signed, with no absolute value: the last case has 0 - 10, 0 - 5 and 5 -
    // 10, of which -5 is the largest. Between the price limits a distance reaches 2^32 - 1, hence
    // the 64-bit result.
    const Case cases[] = {
        {5, 8, 2, 6},   // own range
        {1, 8, 6, 7},   // gap up: high to previous close
        {12, 8, 6, 6},  // gap down: previous close to low
        {kMin, kMax, kMin, 4294967295},
        {kMin, kMax, kMax, 4294967295},
        {kMax, kMin, kMin, 4294967295},
        {5, 0, 10, -5},  // high below low: the least negative
    };
    for (const Case& c : cases) {
        const Hlc b = bars({{0, 0, c.previous_close}, {c.high, c.low, 0}});
        std::int64_t range = -7;
        ASSERT_EQ(calc.tr(b.high, b.low, b.close, 1, &range), 0);
        EXPECT_EQ(range, c.want) << c.previous_close << " " << c.high << " " << c.low;
    }
}

TEST(TrueRange, NeedsThePreviousBar) {
    const Hlc b = five_bars();
    Hlc long_low = five_bars();
    long_low.low.push_back(0);
    Hlc short_high = five_bars();
    short_high.high.pop_back();
    const Hlc one = bars({{10, 8, 9}});
    // Bar 0 exists but has no previous close, and bar 5 is one past the end. The status is the
    // same without an output to write to.
    for (std::int64_t e : {std::int64_t{0}, std::int64_t{-1}, std::int64_t{5}, kHuge, kTiny}) {
        std::int64_t range = -7;
        EXPECT_EQ(calc.tr(b.high, b.low, b.close, e, &range), 1) << e;
        EXPECT_EQ(calc.tr(b.high, b.low, b.close, e, nullptr), 1) << e;
        EXPECT_EQ(range, -7);
    }
    std::int64_t range = -7;
    EXPECT_EQ(calc.tr(one.high, one.low, one.close, 0, &range), 1);
    // Bar 4 is present in all three of these series, so the extra low alone makes the call fail.
    EXPECT_EQ(calc.tr(long_low.high, long_low.low, long_low.close, 4, &range), 1);
    EXPECT_EQ(calc.tr(short_high.high, short_high.low, short_high.close, 4, &range), 1);
    EXPECT_EQ(calc.tr(indicators::Series{}, indicators::Series{}, indicators::Series{}, 0, &range),
              1);
    EXPECT_EQ(range, -7);
    EXPECT_EQ(calc.tr(b.high, b.low, b.close, 4, nullptr), 0);
}

TEST(Dmi, FiveBars) {
    const Hlc b = five_bars();
    // Bar 3 has range 3 and falls by 1 at the low; bar 4 has range 4 and rises by 2 at the high.
    // Together they make 7, 2 and 1.
    const Dmi latest = indices(7.0, 2.0, 1.0);  // bars 3 and 4
    EXPECT_NEAR(latest.plus_di, 200.0 / 7.0, 1e-12);
    EXPECT_NEAR(latest.minus_di, 100.0 / 7.0, 1e-12);
    EXPECT_NEAR(latest.dx, 100.0 / 3.0, 1e-12);
    const Dmi earlier = indices(6.0, 1.0, 1.0);  // bars 2 and 3
    EXPECT_EQ(earlier.dx, 0.0);

    Dmi want = latest;
    // The DX values are added newest first, starting from zero, to round as the tested code does.
    // Here that is (33.33 + 0) / 2, about 16.67.
    want.adx = (0.0 + latest.dx + earlier.dx) / 2.0;
    Dmi got;
    ASSERT_EQ(dmi(2, 2, b, 4, got), 0);
    expect_same(got, want);
    EXPECT_NEAR(got.adx, 50.0 / 3.0, 1e-12);

    want.adx = latest.dx;
    ASSERT_EQ(dmi(2, 1, b, 4, got), 0);
    expect_same(got, want);

    ASSERT_EQ(dmi(1, 1, b, 4, got), 0);
    // Bar 4 alone: a rise of 2 over a range of 4 is 50, nothing falls, and so DX is 100. An
    // average over one window is that DX itself.
    expect_same(got, Dmi{50.0, 0.0, 100.0, 100.0});
}

TEST(Dmi, OldestBarReadIsBarENMinusM) {
    const Hlc b = five_bars();
    Hlc longer =
        bars({{9, 7, 8}, {10, 8, 9}, {12, 9, 11}, {13, 10, 12}, {12, 9, 10}, {14, 11, 13}});
    Dmi got;
    // A call needs e >= n + m. With n = 2 and m = 3, bar 4 is too early and bar 5 is the first to
    // succeed, however many bars follow.
    EXPECT_EQ(dmi(2, 3, b, 4, got), 1);
    EXPECT_EQ(got.plus_di, -7.0);
    EXPECT_EQ(dmi(2, 3, longer, 5, got), 0);
    EXPECT_EQ(dmi(2, 3, longer, 4, got), 1);
}

TEST(Dmi, RejectsBadPeriodsAndIndices) {
    const Hlc b = five_bars();
    struct Case {
        int n, m;
        std::int64_t e;
    };
    // kMax + kMax does not fit 32 bits, so the check on the number of bars must not wrap round to
    // a small or negative sum.
    const Case cases[] = {
        {0, 0, 4},    {0, 1, 4},       {1, 0, 4},       {-1, 1, 4},
        {1, -1, 4},   {kMin, 1, 4},    {1, kMin, 4},    {kMax, 1, 4},
        {1, kMax, 4}, {kMax, kMax, 4}, {kMin, kMin, 4}, {1, 1, -1},
        {1, 1, 5},    {1, 1, kHuge},   {1, 1, kTiny},   {kMax, kMax, kHuge},
    };
    for (const Case& c : cases) {
        Dmi got;
        EXPECT_EQ(dmi(c.n, c.m, b, c.e, got), 1) << c.n << " " << c.m << " " << c.e;
        // Asking for +DI alone does not relax the checks: a bad m fails the call even though no
        // ADX is wanted.
        EXPECT_EQ(calc.dmi(c.n, c.m, b.high, b.low, b.close, c.e, &got.plus_di, nullptr, nullptr,
                           nullptr),
                  1);
        expect_same(got, Dmi{});
    }
    Hlc short_low = five_bars();
    short_low.low.pop_back();
    Hlc long_high = five_bars();
    long_high.high.push_back(1);
    Dmi got;
    EXPECT_EQ(dmi(1, 1, short_low, 4, got), 1);
    EXPECT_EQ(dmi(1, 1, long_high, 4, got), 1);
    EXPECT_EQ(dmi(1, 1, Hlc{}, 0, got), 1);
    expect_same(got, Dmi{});
}

TEST(Dmi, WithoutAdxStopsAfterTheFirstWindow) {
    const Hlc b = five_bars();
    Dmi full;
    ASSERT_EQ(dmi(2, 2, b, 4, full), 0);
    Dmi part;
    ASSERT_EQ(
        calc.dmi(2, 2, b.high, b.low, b.close, 4, &part.plus_di, &part.minus_di, &part.dx, nullptr),
        0);
    EXPECT_SAME_BITS(part.plus_di, full.plus_di);
    EXPECT_SAME_BITS(part.minus_di, full.minus_di);
    EXPECT_SAME_BITS(part.dx, full.dx);
    EXPECT_EQ(part.adx, -7.0);
    // Each output may be null by itself. ADX alone must come out the same as when the other three
    // are asked for too.
    EXPECT_EQ(calc.dmi(2, 2, b.high, b.low, b.close, 4, nullptr, nullptr, nullptr, nullptr), 0);
    double adx = -7.0;
    ASSERT_EQ(calc.dmi(2, 2, b.high, b.low, b.close, 4, nullptr, nullptr, nullptr, &adx), 0);
    EXPECT_SAME_BITS(adx, full.adx);
}

TEST(Dmi, WindowsWithoutDirectionGiveNaN) {
    // Bar 2 moves up and down by 2; bars 3 and 4 do not move at all.
    const Hlc b = bars({{10, 8, 9}, {10, 8, 9}, {12, 6, 9}, {12, 6, 9}, {12, 6, 9}});
    Dmi got;
    // Equal moves up and down cancel out, so bar 2 counts for neither side. Its range is 6, which
    // makes both DIs 0 / 6 and DX 0 / 0.
    ASSERT_EQ(dmi(1, 1, b, 2, got), 0);
    EXPECT_EQ(got.plus_di, 0.0);
    EXPECT_EQ(got.minus_di, 0.0);
    EXPECT_TRUE(std::isnan(got.dx));
    ASSERT_EQ(dmi(2, 2, b, 4, got), 0);
    EXPECT_TRUE(std::isnan(got.dx));
    EXPECT_TRUE(std::isnan(got.adx));

    // No true range at all: the directional indices are 0 / 0.
    const Hlc flat = bars({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}});
    ASSERT_EQ(dmi(1, 1, flat, 2, got), 0);
    EXPECT_TRUE(std::isnan(got.plus_di));
    EXPECT_TRUE(std::isnan(got.minus_di));
    EXPECT_TRUE(std::isnan(got.adx));

    // Only the older window lacks direction: the average still turns NaN.
    const Hlc late = bars({{5, 5, 5}, {5, 5, 5}, {5, 5, 5}, {8, 5, 7}});
    // The newest window is bar 3, up 3 over a range of 3, so DX is 100. The window of bar 2 has no
    // range, and adding its NaN spoils the average.
    ASSERT_EQ(dmi(1, 2, late, 3, got), 0);
    EXPECT_EQ(got.dx, 100.0);
    EXPECT_TRUE(std::isnan(got.adx));
}

// A rising bar over the whole integer scale: sums beyond 2^32 stay exact.
TEST(Dmi, SumsBeyondTheIntegerRange) {
    const Hlc b =
        bars({{kMin, kMin, kMin}, {kMin, kMin, kMin}, {kMax, kMin, kMin}, {kMax, kMin, 0}});
    Dmi got;
    // Bars 2 and 3 each have a range of 2^32 - 1, but the high rises in bar 2 only. Half of the
    // summed range is upward, hence 50.
    ASSERT_EQ(dmi(2, 1, b, 3, got), 0);
    expect_same(got, Dmi{50.0, 0.0, 100.0, 100.0});
}

// Each window's sums, summed afresh from its own bars; the DX values are
// averaged newest first.
Dmi direct_dmi(int n, int m, const Hlc& b, std::int64_t e) {
    double total = 0.0;
    Dmi first;
    // Windows run from the newest to the oldest. Floating-point addition depends on its order, so
    // turning this loop round could change the last bits of the average.
    for (std::int64_t j = e; j > e - m; --j) {
        std::int64_t range = 0, plus = 0, minus = 0;
        for (std::int64_t d = j; d > j - n; --d) {
            // Holding the close in 64 bits widens the subtractions below, which could overflow in
            // 32 bits at the price limits.
            const std::int64_t p = b.close[d - 1];
            range += std::max({std::int64_t{b.high[d]} - b.low[d], b.high[d] - p, p - b.low[d]});
            const std::int64_t up =
                std::max<std::int64_t>(std::int64_t{b.high[d]} - b.high[d - 1], 0);
            const std::int64_t down =
                std::max<std::int64_t>(std::int64_t{b.low[d - 1]} - b.low[d], 0);
            // Only the larger of the two moves counts, and a tie counts for neither: up 2 and down
            // 1 adds 2 to plus, up 2 and down 2 adds nothing.
            plus += up > down ? up : 0;
            minus += down > up ? down : 0;
        }
        const Dmi w = indices(static_cast<double>(range), static_cast<double>(plus),
                              static_cast<double>(minus));
        // The DIs and DX returned are those of the window ending at e; older windows contribute to
        // the average alone.
        if (j == e) first = w;
        total += w.dx;
    }
    first.adx = total / m;
    return first;
}

TEST(Dmi, SlidingSumsMatchDirectSummation) {
    for (std::int32_t scale : {1000, kMax}) {
        Hlc b;
        std::uint64_t state = 99;
        auto next = [&] {
            // The state wraps modulo 2^64. The shift keeps its top 31 bits, so a draw is never
            // negative and fits an int32.
            state = state * 6364136223846793005u + 1442695040888963407u;
            return static_cast<std::int32_t>(state >> 33);
        };
        for (int i = 0; i < 120; ++i) {
            // The small scale gives middles of 5000 to 5999 with half ranges of 200 to 399. The
            // large one uses full 31-bit draws, so the sums are formed in 64 bits and then held to
            // the price limits.
            const std::int64_t mid = scale == kMax ? next() : 5000 + next() % scale;
            const std::int64_t half = scale == kMax ? (next() & 0x7fffffff) : next() % 200 + 200;
            b.high.push_back(static_cast<std::int32_t>(std::min<std::int64_t>(mid + half, kMax)));
            b.low.push_back(static_cast<std::int32_t>(std::max<std::int64_t>(mid - half, kMin)));
            b.close.push_back(static_cast<std::int32_t>(mid));
        }
        for (int n : {1, 2, 3, 7, 14, 60}) {
            for (int m : {1, 3, 7, 13, 29, 59}) {
                // n + m is the earliest bar a call accepts and 119 is the last one here. For n =
                // 60 and m = 59 the two are the same.
                for (std::int64_t e : {std::int64_t{n} + m, std::int64_t{119}}) {
                    SCOPED_TRACE(testing::Message()
                                 << scale << " n=" << n << " m=" << m << " e=" << e);
                    Dmi got;
                    ASSERT_EQ(dmi(n, m, b, e, got), 0);
                    expect_same(got, direct_dmi(n, m, b, e));
                }
            }
        }
    }
}

TEST(Dmi, TimeGrowsWithNPlusM) {
    Hlc b;
    for (int i = 0; i < 2'000'001; ++i) {
        b.high.push_back(100 + i % 7);
        b.low.push_back(90 - i % 5);
        b.close.push_back(95 + i % 3);
    }
    Dmi got;
    // Summing each window afresh would take about 10^12 steps, against some millions when the sums
    // slide. The test sets no time limit, so a slow method shows as a run that hardly ends. Bar
    // 2000000 is the last one and exactly n + m.
    ASSERT_EQ(dmi(1'000'000, 1'000'000, b, 2'000'000, got), 0);
    EXPECT_TRUE(std::isfinite(got.adx));
}

struct Band {
    std::int32_t highest = -7, lowest = -7, middle = -7;
};

int hlband(int t, const indicators::Series& high, const indicators::Series& low, std::int64_t e,
           Band& out) {
    return calc.hlband(t, high, low, e, &out.highest, &out.lowest, &out.middle);
}

TEST(HlBand, BarsBeforeTheEvaluationBar) {
    const Hlc b = five_bars();
    Band got;
    // The window ends at the bar before e: t = 3 at bar 4 covers bars 1 to 3, so the high of 14 in
    // bar 4 is left out.
    ASSERT_EQ(hlband(3, b.high, b.low, 4, got), 0);
    EXPECT_EQ(got.highest, 13);
    EXPECT_EQ(got.lowest, 9);
    EXPECT_EQ(got.middle, 11);
    ASSERT_EQ(hlband(4, b.high, b.low, 4, got), 0);
    EXPECT_EQ(got.highest, 13);
    EXPECT_EQ(got.lowest, 8);
    // (13 + 8) / 2 is 10.5, and the half is dropped.
    EXPECT_EQ(got.middle, 10);
    ASSERT_EQ(hlband(1, b.high, b.low, 1, got), 0);
    EXPECT_EQ(got.highest, 10);
    EXPECT_EQ(got.lowest, 8);
}

TEST(HlBand, MiddleTruncatesTowardZeroWithoutOverflow) {
    struct Case {
        std::int32_t high, low, middle;
    };
    // -3 and -6 sum to -9, and half of that is cut to -4, where rounding down would give -5. kMax
    // and kMin sum to -1, which gives 0. Two prices at the same limit would overflow a 32-bit sum.
    const Case cases[] = {
        {-3, -6, -4},
        {3, 6, 4},
        {kMax, kMax, kMax},
        {kMin, kMin, kMin},
        {kMax, kMin, 0},
        {kMax, kMax - 1, kMax - 1},
        {kMin + 1, kMin, kMin + 1},
    };
    for (const Case& c : cases) {
        // The third bar is the evaluation bar. Its zeros lie outside the window and must not show
        // up in the band.
        const indicators::Series high{c.high, c.high, 0};
        const indicators::Series low{c.low, c.low, 0};
        Band got;
        ASSERT_EQ(hlband(2, high, low, 2, got), 0);
        EXPECT_EQ(got.highest, c.high);
        EXPECT_EQ(got.lowest, c.low);
        EXPECT_EQ(got.middle, c.middle) << c.high << " " << c.low;
    }
}

TEST(HlBand, RejectsBadWindowsAndLeavesTheOutputs) {
    const Hlc b = five_bars();
    struct Case {
        int t;
        std::int64_t e;
    };
    // The window needs t earlier bars, so t may be at most e: 5 fails at bar 4, and even 1 fails
    // at bar 0.
    const Case cases[] = {
        {5, 4},  {0, 4}, {-1, 4},    {kMin, 4},  {kMax, 4},     {1, 0},
        {1, -1}, {1, 5}, {1, kHuge}, {1, kTiny}, {kMax, kHuge}, {kMin, kTiny},
    };
    for (const Case& c : cases) {
        Band got;
        EXPECT_EQ(hlband(c.t, b.high, b.low, c.e, got), 1) << c.t << " " << c.e;
        EXPECT_EQ(got.highest, -7);
        EXPECT_EQ(got.lowest, -7);
        EXPECT_EQ(got.middle, -7);
    }
    indicators::Series short_low = b.low;
    short_low.pop_back();
    indicators::Series long_low = b.low;
    long_low.push_back(0);
    Band got;
    EXPECT_EQ(hlband(1, b.high, short_low, 4, got), 1);
    EXPECT_EQ(hlband(1, b.high, long_low, 4, got), 1);
    EXPECT_EQ(hlband(1, indicators::Series{}, indicators::Series{}, 0, got), 1);
    EXPECT_EQ(got.highest, -7);
}

TEST(HlBand, NullOutputsAreSkipped) {
    const Hlc b = five_bars();
    std::int32_t middle = -7;
    // The middle is still worked out from the highest and lowest when neither of those is asked
    // for.
    EXPECT_EQ(calc.hlband(3, b.high, b.low, 4, nullptr, nullptr, &middle), 0);
    EXPECT_EQ(middle, 11);
    EXPECT_EQ(calc.hlband(3, b.high, b.low, 4, nullptr, nullptr, nullptr), 0);
}

}  // namespace
