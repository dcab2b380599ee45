/*
 * Tests the money flow index and the volume ratios vr1, vr2 and wvr on small series worked out by
 * hand, many of them bit for bit so that rounding order counts. Builders make the bars, thin
 * wrappers call calc and expect status 0, and from_sums restates the ratios from plain volume sums
 * to give expected values. The argument checks instead go through kAll, which gives the four
 * computations one signature and so the same bad cases. A window of t bars ending at e also needs
 * the bar before it, as the base of its first price change, so valid calls have 1 <= t <= e.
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

// Typical prices are the sum times this constant, not the sum divided by 3: the two can round
// differently, and the expected values are compared by bits.
constexpr double kThird = 0.3333333333333333;
constexpr double kInf = std::numeric_limits<double>::infinity();

// (high, low, close, volume); typical prices 28/3, 28/3, 9, 31/3 and 8.
Hlcv five_bars() {
    // The closes 10, 9, 9, 10, 8 go down, unchanged, up, down, while the typical prices go
    // unchanged, down, up, down. Bars 1 and 2 therefore count differently in the ratios and in the
    // money flow index.
    return volume_bars(
        {{10, 8, 10, 100}, {11, 8, 9, 200}, {10, 8, 9, 150}, {12, 9, 10, 300}, {9, 7, 8, 250}});
}

// Bars with the given closes and volumes; high and low equal the close.
Hlcv closes(std::initializer_list<std::array<std::int32_t, 2>> rows) {
    // With equal prices the typical price moves with the close, so mfi and the ratios see the same
    // direction for a bar.
    Hlcv b;
    for (const auto& r : rows) {
        b.high.push_back(r[0]);
        b.low.push_back(r[0]);
        b.close.push_back(r[0]);
        b.volume.push_back(r[1]);
    }
    return b;
}

double mfi(int t, const Hlcv& b, std::int64_t e) {
    double out = -1.0;
    EXPECT_EQ(calc.mfi(t, b.high, b.low, b.close, b.volume, e, &out), 0);
    return out;
}

// With volumes of zero or more and a nonzero total, vr2 lies in 0 to 100 and wvr in -100 to 100,
// while vr1 has no upper bound and is infinite when only rising bars carry volume.
struct Ratios {
    double vr1, vr2, wvr;
};

Ratios ratios(int t, const Hlcv& b, std::int64_t e) {
    Ratios r{-1.0, -1.0, -1.0};
    EXPECT_EQ(calc.vr1(t, b.close, b.volume, e, &r.vr1), 0);
    EXPECT_EQ(calc.vr2(t, b.close, b.volume, e, &r.vr2), 0);
    EXPECT_EQ(calc.wvr(t, b.close, b.volume, e, &r.wvr), 0);
    return r;
}

// The three ratios from the window's up, down and unchanged volumes.
Ratios from_sums(double up, double down, double unchanged) {
    // Unchanged volume is split evenly in vr1 and vr2 but counts fully against wvr. For 300, 450,
    // 150: 375 / 525, 375 / 900 and -300 / 900, each times 100. Dividing before multiplying
    // matters to the last bits.
    const double total = unchanged + down + up;
    return {(up + 0.5 * unchanged) / (down + 0.5 * unchanged) * 100.0,
            (up + 0.5 * unchanged) / total * 100.0, ((up - down) - unchanged) / total * 100.0};
}

void expect_same(const Ratios& got, const Ratios& want) {
    EXPECT_SAME_BITS(got.vr1, want.vr1);
    EXPECT_SAME_BITS(got.vr2, want.vr2);
    EXPECT_SAME_BITS(got.wvr, want.wvr);
}

using Computation = std::function<int(int t, const Hlcv& b, std::int64_t e, double* out)>;
// The ratio entries ignore high and low, so a fault in those series can only be tested on mfi
// directly.
const std::vector<std::pair<const char*, Computation>> kAll = {
    {"mfi", [](int t, const Hlcv& b, std::int64_t e,
               double* o) { return calc.mfi(t, b.high, b.low, b.close, b.volume, e, o); }},
    {"vr1", [](int t, const Hlcv& b, std::int64_t e,
               double* o) { return calc.vr1(t, b.close, b.volume, e, o); }},
    {"vr2", [](int t, const Hlcv& b, std::int64_t e,
               double* o) { return calc.vr2(t, b.close, b.volume, e, o); }},
    {"wvr", [](int t, const Hlcv& b, std::int64_t e,
               double* o) { return calc.wvr(t, b.close, b.volume, e, o); }},
};

TEST(VolumeChecks, WindowAndItsBaseMustLieInsideTheSeries) {
    const Hlcv b = five_bars();
    struct Case {
        int t;
        std::int64_t e;
    };
    // In {5, 4}, {1, 0} and {3, 2} the window itself fits and only its base, bar -1, is outside.
    // The extreme values also probe the index arithmetic on t and e.
    const Case cases[] = {
        {5, 4}, {0, 4},     {-1, 4},    {kMin, 4},     {kMax, 4},     {1, 0}, {1, -1},
        {1, 5}, {1, kHuge}, {1, kTiny}, {kMax, kHuge}, {kMin, kTiny}, {3, 2},
    };
    for (const auto& [name, f] : kAll) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << name << " t=" << c.t << " e=" << c.e);
            double out = -7.0;
            EXPECT_EQ(f(c.t, b, c.e, &out), 1);
            EXPECT_EQ(out, -7.0);
        }
        // A null output is accepted on valid arguments. Both calls have bar 0 as their base, the
        // earliest one allowed.
        EXPECT_EQ(f(4, b, 4, nullptr), 0) << name;
        EXPECT_EQ(f(2, b, 2, nullptr), 0) << name;
    }
}

TEST(VolumeChecks, SeriesOfUnequalLength) {
    const Hlcv empty;
    Hlcv short_volume = five_bars();
    short_volume.volume.pop_back();
    Hlcv long_volume = five_bars();
    long_volume.volume.push_back(1);
    for (const auto& [name, f] : kAll) {
        SCOPED_TRACE(name);
        double out = -7.0;
        EXPECT_EQ(f(1, empty, 0, &out), 1);
        // Bar 3 is the last one of the shortened volume and bar 4 exists in all series of the
        // lengthened set, so the mismatch alone must be refused.
        EXPECT_EQ(f(1, short_volume, 3, &out), 1);
        EXPECT_EQ(f(1, long_volume, 4, &out), 1);
        EXPECT_EQ(out, -7.0);
    }
    // The money flow index also reads high and low.
    Hlcv short_high = five_bars();
    short_high.high.pop_back();
    Hlcv long_low = five_bars();
    long_low.low.push_back(1);
    double out = -7.0;
    EXPECT_EQ(
        calc.mfi(1, short_high.high, short_high.low, short_high.close, short_high.volume, 3, &out),
        1);
    EXPECT_EQ(calc.mfi(1, long_low.high, long_low.low, long_low.close, long_low.volume, 4, &out),
              1);
    EXPECT_EQ(out, -7.0);
}

TEST(Mfi, FiveBars) {
    const Hlcv b = five_bars();
    const double tp2 = 27 * kThird;
    const double tp3 = 31 * kThird;
    const double tp4 = 24 * kThird;
    // Bar 3 rises with 300 * 31/3 = 3100 and bar 4 falls with 250 * 8 = 2000, so the index is 100
    // - 100 / 2.55, about 60.78.
    const double two = 100.0 - 100.0 / ((300 * tp3 + 0.0) / (250 * tp4 + 0.0) + 1.0);
    EXPECT_SAME_BITS(mfi(2, b, 4), two);
    EXPECT_NEAR(two, 3100.0 / 51.0, 1e-12);
    const double three =
        100.0 - 100.0 / ((300 * tp3 + 0.0) / (150 * tp2 + (250 * tp4 + 0.0)) + 1.0);
    EXPECT_SAME_BITS(mfi(3, b, 4), three);
    EXPECT_NEAR(three, 6200.0 / 129.0, 1e-12);
    // The fourth bar back has the same typical price as its base, 28/3, and so joins neither flow.
    EXPECT_SAME_BITS(mfi(4, b, 4), three);
}

TEST(Mfi, NoNegativeFlowGivesZero) {
    const Hlcv b = five_bars();
    // A window with rises only is pinned to 0, not to the 100 that an infinite flow quotient would
    // give.
    EXPECT_EQ(mfi(1, b, 3), 0.0);
    EXPECT_EQ(mfi(3, closes({{5, 10}, {6, 10}, {7, 10}, {8, 10}}), 3), 0.0);
    // Both flows are zero here, and the result is still 0, not NaN.
    EXPECT_EQ(mfi(3, closes({{5, 10}, {5, 10}, {5, 10}, {5, 10}}), 3), 0.0);
}

// Flows are accumulated newest first, volume times typical price first and
// the flow added after; the order shows in the last bits.
TEST(Mfi, FlowsNewestFirst) {
    const Hlcv b = volume_bars({{107, 98, 101, 1733},
                                {109, 99, 108, 2917},
                                {104, 97, 99, 3301},
                                {112, 100, 111, 1177},
                                {110, 96, 97, 2749},
                                {115, 102, 113, 3863},
                                {108, 95, 96, 1511},
                                {116, 103, 114, 2203},
                                {106, 94, 95, 3079}});
    auto tp = [&](int i) { return (b.high[i] + b.low[i] + b.close[i]) * kThird; };
    double positive = 0.0;
    double negative = 0.0;
    for (int c = 8; c >= 1; --c) {
        // The typical prices rise and fall in turn, with no two neighbours equal, so the else
        // branch takes falling bars only.
        if (tp(c) > tp(c - 1))
            positive = b.volume[c] * tp(c) + positive;
        else
            negative = b.volume[c] * tp(c) + negative;
    }
    EXPECT_SAME_BITS(mfi(8, b, 8), 100.0 - 100.0 / (positive / negative + 1.0));
}

TEST(Mfi, TypicalPricesAndFlowsBeyondTheIntegerRange) {
    const Hlcv b =
        volume_bars({{0, 0, 0, 1}, {kMax, kMax, kMax, kMax}, {kMax, kMax, kMax - 3, kMax}});
    // Three prices of kMax overflow a 32-bit sum, so the expected value is built in double from
    // the start.
    const double up = kMax * (3.0 * kMax * kThird);
    const double down = kMax * ((3.0 * kMax - 3.0) * kThird);
    EXPECT_SAME_BITS(mfi(2, b, 2), 100.0 - 100.0 / ((up + 0.0) / (down + 0.0) + 1.0));
    // The two flows differ by less than one part in 10^9, which puts the index next to 50.
    EXPECT_NEAR(mfi(2, b, 2), 50.0, 1e-6);
}

TEST(VolumeRatios, FiveBars) {
    const Hlcv b = five_bars();
    const Ratios four = ratios(4, b, 4);
    // Up is bar 3, down is bars 1 and 2's neighbour at the end, 200 + 250, and unchanged is bar 2
    // with 150.
    expect_same(four, from_sums(300, 450, 150));
    EXPECT_NEAR(four.vr1, 500.0 / 7.0, 1e-12);
    EXPECT_NEAR(four.vr2, 125.0 / 3.0, 1e-12);
    EXPECT_NEAR(four.wvr, -100.0 / 3.0, 1e-12);
    // Only bars 3 and 4 count: 300 up and 250 down, hence 300 / 250 = 120 percent.
    const Ratios two = ratios(2, b, 4);
    EXPECT_EQ(two.vr1, 120.0);
    EXPECT_SAME_BITS(two.vr2, 300.0 / 550.0 * 100.0);
    EXPECT_SAME_BITS(two.wvr, 50.0 / 550.0 * 100.0);
    const Ratios one = ratios(1, b, 4);
    EXPECT_EQ(one.vr1, 0.0);
    EXPECT_EQ(one.vr2, 0.0);
    EXPECT_EQ(one.wvr, -100.0);
}

TEST(VolumeRatios, OneSidedAndEmptyWindows) {
    // The base bar's volume of 5 is left out; 21 up over 0 down gives infinity.
    const Ratios rising = ratios(3, closes({{1, 5}, {2, 6}, {3, 7}, {4, 8}}), 3);
    EXPECT_EQ(rising.vr1, kInf);
    EXPECT_EQ(rising.vr2, 100.0);
    EXPECT_EQ(rising.wvr, 100.0);
    // All 21 is unchanged, so half stands on each side of vr1.
    const Ratios still = ratios(3, closes({{4, 5}, {4, 6}, {4, 7}, {4, 8}}), 3);
    EXPECT_EQ(still.vr1, 100.0);
    EXPECT_EQ(still.vr2, 50.0);
    EXPECT_EQ(still.wvr, -100.0);
    // The only nonzero volume belongs to the base bar, so each ratio becomes 0 / 0.
    const Ratios none = ratios(3, closes({{1, 5}, {2, 0}, {1, 0}, {1, 0}}), 3);
    EXPECT_TRUE(std::isnan(none.vr1));
    EXPECT_TRUE(std::isnan(none.vr2));
    EXPECT_TRUE(std::isnan(none.wvr));
}

// Volume sums past 2^32 are exact, and a negative volume counts as negative.
TEST(VolumeRatios, SumsAreExactSignedIntegers) {
    Hlcv big = five_bars();
    // In units of 2000000000, up is 1, down 2 and unchanged 1: 1.5 / 2.5, 1.5 / 4 and -2 / 4.
    big.volume.assign(5, 2000000000);
    const Ratios r = ratios(4, big, 4);
    EXPECT_EQ(r.vr1, 60.0);
    EXPECT_EQ(r.vr2, 37.5);
    EXPECT_EQ(r.wvr, -50.0);

    Hlcv full = closes({{1, 0}, {2, kMax}, {3, kMax}, {2, kMin}, {1, kMin}, {1, kMax}});
    expect_same(ratios(5, full, 5), from_sums(2.0 * kMax, 2.0 * kMin, kMax));

    const Ratios rising = ratios(
        4, closes({{1, 0}, {2, 2000000000}, {3, 2000000000}, {4, 2000000000}, {3, 2000000000}}), 4);
    EXPECT_EQ(rising.vr1, 300.0);
    EXPECT_EQ(rising.vr2, 75.0);
    EXPECT_EQ(rising.wvr, 50.0);

    // Up 300 and down -100 make a total of 200, which takes the ratios outside their usual ranges:
    // 300 / -100, 300 / 200 and 400 / 200.
    const Ratios negative = ratios(2, closes({{1, 0}, {2, 300}, {1, -100}}), 2);
    EXPECT_EQ(negative.vr1, -300.0);
    EXPECT_EQ(negative.vr2, 150.0);
    EXPECT_EQ(negative.wvr, 200.0);
    expect_same(ratios(3, closes({{1, 0}, {2, -100}, {1, 300}, {1, -50}}), 3),
                from_sums(-100, 300, -50));
}

}  // namespace
