// Volume flow: on-balance volume, accumulation/distribution and Chaikin
// money flow.
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <initializer_list>
#include <limits>
#include <vector>

namespace {

// Close location values 1, -1/2, 0 (no range), 1/2: flows 100, -100, 0, 200.
Hlcv four_bars() {
    // With c the close, l the low and h the high, the location is ((c - l) - (h - c)) / (h - l);
    // bar 1 gives (1 - 3) / 4 = -1/2, and times its volume 200 that is -100.
    return volume_bars({{10, 8, 10, 100}, {12, 8, 9, 200}, {10, 10, 10, 300}, {14, 10, 13, 400}});
}

// The out value starts at -7, so a call that returned 0 without writing its result would show in
// the caller's comparison.
std::int64_t obv(const Hlcv& b, std::int64_t e) {
    std::int64_t out = -7;
    EXPECT_EQ(calc.obv(b.close, b.volume, e, &out), 0) << e;
    return out;
}

double ad(const Hlcv& b, std::int64_t e) {
    double out = -7.0;
    EXPECT_EQ(calc.ad(b.high, b.low, b.close, b.volume, e, &out), 0) << e;
    return out;
}

double cmf(int t, const Hlcv& b, std::int64_t e) {
    double out = -7.0;
    EXPECT_EQ(calc.cmf(t, b.high, b.low, b.close, b.volume, e, &out), 0) << t << " " << e;
    return out;
}

TEST(Obv, HandWorked) {
    // Values 10, 11, 11, 9, 12: up, unchanged, down, up.
    const Hlcv b = volume_bars(
        {{0, 0, 10, 100}, {0, 0, 11, 200}, {0, 0, 11, 300}, {0, 0, 9, 400}, {0, 0, 12, 500}});
    // The first bar counts its whole volume as a rise: 100, then + 200, unchanged, - 400, + 500.
    const std::int64_t want[] = {100, 300, 300, -100, 400};
    for (std::int64_t e = 0; e < 5; ++e) EXPECT_EQ(obv(b, e), want[e]) << e;
}

TEST(Obv, ExactBeyondThirtyTwoBits) {
    Hlcv b;
    for (int i = 0; i < 1000; ++i) {
        b.close.push_back(i);
        b.volume.push_back(kMax);
    }
    EXPECT_EQ(obv(b, 999), std::int64_t{kMax} * 1000);
    for (int i = 0; i < 1000; ++i) {
        b.close[i] = -i;
        b.volume[i] = kMin;
    }
    // Bar 0 adds kMin and the 999 falling bars each subtract it, so the total is -998 * kMin,
    // which is positive; -kMin alone already exceeds 32 bits.
    EXPECT_EQ(obv(b, 999), std::int64_t{kMin} - std::int64_t{kMin} * 999);
}

TEST(Ad, HandWorked) {
    const Hlcv b = four_bars();
    EXPECT_EQ(ad(b, 0), 100.0);
    EXPECT_EQ(ad(b, 1), 0.0);
    EXPECT_EQ(ad(b, 2), 0.0);
    EXPECT_EQ(ad(b, 3), 200.0);
}

// Summed oldest first: ((a + b) + c), which differs from the other order on
// these flows.
TEST(Ad, SummedFromTheOldestBar) {
    const Hlcv b = volume_bars({{3, 0, 1, 1}, {3, 0, 0, 1}, {3, 0, 1, 3}});
    const double f0 = -1.0 / 3.0 * 1.0, f1 = -3.0 / 3.0 * 1.0, f2 = -1.0 / 3.0 * 3.0;
    // Guards the data: if both orders gave the same bits, the check below could not tell them
    // apart.
    ASSERT_NE(bits((0.0 + f0 + f1) + f2), bits(0.0 + f0 + (f1 + f2)));
    EXPECT_SAME_BITS(ad(b, 2), (0.0 + f0 + f1) + f2);
}

TEST(Cmf, HandWorked) {
    const Hlcv b = four_bars();
    // Bars 2 and 3: flows 0 + 200 over volumes 300 + 400.
    EXPECT_SAME_BITS(cmf(2, b, 3), 200.0 / 700.0);
    EXPECT_SAME_BITS(cmf(4, b, 3), 200.0 / 1000.0);
    EXPECT_EQ(cmf(1, b, 0), 1.0);
    // A bar with high equal to low has flow 0, not 0 / 0, and its volume still counts: 0 / 300.
    EXPECT_EQ(cmf(1, b, 2), 0.0);
    const Hlcv silent = volume_bars({{10, 8, 10, 0}, {12, 8, 9, 0}});
    EXPECT_TRUE(std::isnan(cmf(2, silent, 1)));  // 0 / 0
    const Hlcv cancelled = volume_bars({{10, 8, 10, 5}, {12, 8, 9, -5}});
    // Flows 5 and -1/2 * -5 = 2.5 add up to 7.5 over a volume sum of 0.
    EXPECT_EQ(cmf(2, cancelled, 1), std::numeric_limits<double>::infinity());
}

TEST(VolumeFlow, FailOutsideTheirBars) {
    const Hlcv b = four_bars();
    Hlcv short_volume = four_bars();
    short_volume.volume.pop_back();
    for (std::int64_t e : {std::int64_t{-1}, std::int64_t{4}, kHuge, kTiny}) {
        std::int64_t balance = -7;
        double out = -7.0;
        EXPECT_EQ(calc.obv(b.close, b.volume, e, &balance), 1);
        EXPECT_EQ(calc.ad(b.high, b.low, b.close, b.volume, e, &out), 1);
        EXPECT_EQ(calc.cmf(1, b.high, b.low, b.close, b.volume, e, &out), 1);
        EXPECT_EQ(balance, -7);
        EXPECT_EQ(out, -7.0);
    }
    // Bar 3 has four bars up to and including itself, so t = 5 is the first period too long.
    for (int t : {0, -1, 5, kMin, kMax}) {
        double out = -7.0;
        EXPECT_EQ(calc.cmf(t, b.high, b.low, b.close, b.volume, 3, &out), 1) << t;
        EXPECT_EQ(out, -7.0);
    }
    std::int64_t balance = -7;
    double out = -7.0;
    // Bar 2 exists in every series here, so the failure comes from the unequal lengths and not
    // from the index.
    EXPECT_EQ(calc.obv(short_volume.close, short_volume.volume, 2, &balance), 1);
    EXPECT_EQ(calc.ad(short_volume.high, short_volume.low, short_volume.close, short_volume.volume,
                      2, &out),
              1);
    EXPECT_EQ(calc.cmf(1, short_volume.high, short_volume.low, short_volume.close,
                       short_volume.volume, 2, &out),
              1);
    EXPECT_EQ(calc.obv(indicators::Series{}, indicators::Series{}, 0, &balance), 1);
}

TEST(VolumeFlow, LimitValues) {
    Hlcv b;
    // The differing cycles mix ordinary bars, bars without range and bars with the low above the
    // high (i = 0, 6, 12 and so on).
    for (int i = 0; i < 60; ++i) {
        b.high.push_back(i % 2 ? kMax : kMin);
        b.low.push_back(i % 3 ? kMin : kMax);
        b.close.push_back(i % 5 ? kMax : kMin);
        b.volume.push_back(i % 7 ? kMax : kMin);
    }
    for (std::int64_t e = 0; e < 60; ++e) {
        obv(b, e);
        EXPECT_TRUE(std::isfinite(ad(b, e)));
        for (int t : {1, 2, 30}) {
            // The first full window ends at bar t - 1. The value is dropped, but the helper still
            // checks that the call returns 0.
            if (e >= t - 1) cmf(t, b, e);
        }
    }
    // The close at the high of the widest bar: a location of 1 each time.
    Hlcv wide;
    for (int i = 0; i < 10; ++i) {
        wide.high.push_back(kMax);
        wide.low.push_back(kMin);
        wide.close.push_back(kMax);
        wide.volume.push_back(kMax);
    }
    // The range 2^32 - 1 does not fit in 32 bits, while the total stays below 2^53, so the
    // comparison can be exact.
    EXPECT_EQ(ad(wide, 9), 10.0 * kMax);
    EXPECT_EQ(cmf(10, wide, 9), 1.0);
}

}  // namespace
