// Volatility: average true range, Keltner channels and Supertrend.
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kThird = 0.3333333333333333;
constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// (high, low, close); true ranges 3, 3, 3, 4 from bar 1, typical prices 9,
// 32/3, 35/3, 31/3, 38/3.
Hlc five_bars() { return bars({{10, 8, 9}, {12, 9, 11}, {13, 10, 12}, {12, 9, 10}, {14, 11, 13}}); }

Hlc uneven(int n) {
    Hlc b;
    std::uint32_t state = 271828;
    for (int i = 0; i < n; ++i) {
        auto next = [&] {
            state = state * 1103515245u + 12345u;
            return static_cast<std::int32_t>(state % 200001u) - 100000;
        };
        const std::int32_t mid = 1000000 + next() * 3;
        const std::int32_t high = mid + (next() + 100000) / 7;
        const std::int32_t low = mid - (next() + 100000) / 5;
        b.high.push_back(high);
        b.low.push_back(low);
        b.close.push_back(low + (next() + 100000) % (high - low + 1));
    }
    return b;
}

double atr(int t, const Hlc& b, std::int64_t e) {
    double out = -7.0;
    EXPECT_EQ(calc.atr(t, b.high, b.low, b.close, e, &out), 0) << t << " " << e;
    return out;
}

TEST(Atr, HandWorked) {
    const Hlc b = five_bars();
    EXPECT_EQ(atr(2, b, 2), 3.0);  // (3 + 3) / 2
    EXPECT_EQ(atr(2, b, 3), 3.0);  // 3 + (3 - 3) / 2
    EXPECT_EQ(atr(2, b, 4), 3.5);  // 3 + (4 - 3) / 2
    EXPECT_SAME_BITS(atr(3, b, 4), 3.0 + 1.0 / 3.0);
    EXPECT_EQ(atr(4, b, 4), 3.25);
    EXPECT_EQ(atr(1, b, 1), 3.0);
    EXPECT_EQ(atr(1, b, 4), 4.0);
}

// Wilder's recurrence restated: the exact sum of the first t true ranges over
// t, then P + (TR - P) / t.
TEST(Atr, SameBitsAsThePlainRestatement) {
    const Hlc b = uneven(300);
    for (int t : {1, 2, 5, 14, 100}) {
        std::int64_t sum = 0;
        for (int d = 1; d <= t; ++d) {
            sum += std::max({std::int64_t{b.high[d]} - b.low[d],
                             std::int64_t{b.high[d]} - b.close[d - 1],
                             std::int64_t{b.close[d - 1]} - b.low[d]});
        }
        double p = static_cast<double>(sum) / t;
        EXPECT_SAME_BITS(atr(t, b, t), p);
        for (std::int64_t e = t + 1; e < 300; ++e) {
            const std::int64_t tr = std::max({std::int64_t{b.high[e]} - b.low[e],
                                              std::int64_t{b.high[e]} - b.close[e - 1],
                                              std::int64_t{b.close[e - 1]} - b.low[e]});
            p = p + (static_cast<double>(tr) - p) / t;
            ASSERT_EQ(bits(atr(t, b, e)), bits(p)) << "t=" << t << " e=" << e;
        }
    }
}

TEST(Keltner, HandWorked) {
    // t = 2, k = 2/3: the average of the typical price is seeded at bar 1 with
    // (9 + 32/3) / 2 = 59/6 and then moves to 199/18, 571/54, 1939/162; the
    // average true range is 3.5 at bar 4, so the bands lie 2 * 3.5 around it.
    const Hlc b = five_bars();
    double upper = -7.0, middle = -7.0, lower = -7.0;
    ASSERT_EQ(calc.keltner(2, 2.0, b.high, b.low, b.close, 4, &upper, &middle, &lower), 0);
    EXPECT_NEAR(middle, 1939.0 / 162.0, 1e-12);
    EXPECT_SAME_BITS(upper, middle + 7.0);
    EXPECT_SAME_BITS(lower, middle - 7.0);
    ASSERT_EQ(calc.keltner(2, 0.5, b.high, b.low, b.close, 2, &upper, &middle, &lower), 0);
    EXPECT_NEAR(middle, 199.0 / 18.0, 1e-12);
    EXPECT_SAME_BITS(upper, middle + 1.5);
    EXPECT_EQ(calc.keltner(2, 2.0, b.high, b.low, b.close, 1, &upper, &middle, &lower), 1);
}

TEST(Keltner, SameBitsAsThePlainRestatement) {
    const Hlc b = uneven(200);
    for (int t : {1, 3, 20}) {
        double sum = 0.0;
        for (int i = t - 1; i >= 0; --i) {
            sum += static_cast<double>(std::int64_t{b.high[i]} + b.low[i] + b.close[i]) * kThird;
        }
        double middle = sum / t;
        const double k = 2.0 / (t + 1);
        for (std::int64_t e = t; e < 200; ++e) {
            const double tp =
                static_cast<double>(std::int64_t{b.high[e]} + b.low[e] + b.close[e]) * kThird;
            const double d = tp - middle;
            const double kd = k * d;
            middle = kd + middle;
            const double band = 1.5 * atr(t, b, e);
            double up = 0.0, mid = 0.0, low = 0.0;
            ASSERT_EQ(calc.keltner(t, 1.5, b.high, b.low, b.close, e, &up, &mid, &low), 0);
            ASSERT_EQ(bits(mid), bits(middle)) << "t=" << t << " e=" << e;
            ASSERT_EQ(bits(up), bits(middle + band));
            ASSERT_EQ(bits(low), bits(middle - band));
        }
    }
}

struct Trend {
    double line;
    int trend;
};

Trend supertrend(int t, double mult, const Hlc& b, std::int64_t e) {
    Trend out{-7.0, 7};
    EXPECT_EQ(calc.supertrend(t, mult, b.high, b.low, b.close, e, &out.line, &out.trend), 0);
    return out;
}

void expect_trend(const Trend& got, double line, int trend) {
    EXPECT_EQ(got.line, line);
    EXPECT_EQ(got.trend, trend);
}

// With t = 1 the average true range is the bar's own true range.
TEST(Supertrend, HandWorked) {
    const Hlc b = bars({{10, 8, 9}, {11, 9, 10}, {12, 10, 11}, {11, 7, 7}, {9, 6, 8}, {13, 9, 12}});
    // Bar 1: TR 2, middle 10: bands 12 and 8, trend 1, the line the lower band.
    expect_trend(supertrend(1, 1.0, b, 1), 8.0, 1);
    // Bar 2: TR 2, middle 11, basic bands 13 and 9; the close 10 before was
    // above the lower band 8, so it rises to 9, and below the upper band 12,
    // which is held (13 would widen it).
    expect_trend(supertrend(1, 1.0, b, 2), 9.0, 1);
    // Bar 3: TR 4, middle 9, basic 13 and 5: the bands stay 12 and 9; the
    // close 7 falls below the lower band 9 of bar 2: down, the line 12.
    expect_trend(supertrend(1, 1.0, b, 3), 12.0, -1);
    // Bar 4: TR 3, middle 7.5, basic 10.5 and 4.5; the close 7 before was
    // below the lower band 9, which resets to 4.5; the upper falls to 10.5.
    expect_trend(supertrend(1, 1.0, b, 4), 10.5, -1);
    // Bar 5: TR 5, middle 11, basic 16 and 6: lower 6, upper held at 10.5;
    // the close 12 rises above the upper band 10.5 of bar 4: up, the line 6.
    expect_trend(supertrend(1, 1.0, b, 5), 6.0, 1);
}

// Bands can cross when the lower one is held and the upper one resets below
// it; a close between them then turns the trend only through the band the
// trend follows: below the lower one in an up trend, above the upper one in a
// down trend.
TEST(Supertrend, CrossedBandsTurnByTheBandTheTrendFollows) {
    const Hlc b =
        bars({{10, 10, 10}, {10, 10, 10}, {20, 20, 20}, {10, 10, 10}, {15, 15, 15}, {13, 13, 13}});
    // mult 1/8; true ranges 0, 10, 10, 5, 2 from bar 1.
    expect_trend(supertrend(1, 0.125, b, 1), 10.0, 1);    // bands 10 and 10
    expect_trend(supertrend(1, 0.125, b, 2), 18.75, 1);   // 21.25 and 18.75
    expect_trend(supertrend(1, 0.125, b, 3), 11.25, -1);  // 11.25 below 18.75 held
    expect_trend(supertrend(1, 0.125, b, 4), 14.375, 1);  // 15 is above 11.25 and below 18.75
    expect_trend(supertrend(1, 0.125, b, 5), 13.25, -1);  // 13 is below 14.375 and above 11.25
}

TEST(Supertrend, SameBitsAsThePlainRestatement) {
    const Hlc b = uneven(400);
    for (int t : {1, 3, 10}) {
        for (double mult : {0.5, 1.0, 3.0}) {
            const double a0 = atr(t, b, t);
            double mid = static_cast<double>(std::int64_t{b.high[t]} + b.low[t]) / 2.0;
            double upper = mid + mult * a0, lower = mid - mult * a0;
            int trend = 1;
            int turns = 0;
            for (std::int64_t e = t + 1; e < 400; ++e) {
                const double band = mult * atr(t, b, e);
                mid = static_cast<double>(std::int64_t{b.high[e]} + b.low[e]) / 2.0;
                const double bu = mid + band, bl = mid - band;
                const double before = b.close[e - 1];
                const double nl = before > lower ? std::max(bl, lower) : bl;
                const double nu = before < upper ? std::min(bu, upper) : bu;
                const int nt =
                    trend == 1 ? (b.close[e] < lower ? -1 : 1) : (b.close[e] > upper ? 1 : -1);
                turns += nt != trend;
                upper = nu, lower = nl, trend = nt;
                const Trend got = supertrend(t, mult, b, e);
                ASSERT_EQ(got.trend, trend) << "t=" << t << " e=" << e;
                ASSERT_EQ(bits(got.line), bits(trend == 1 ? lower : upper));
            }
            EXPECT_GT(turns, 4) << t << " " << mult;
        }
    }
}

TEST(Volatility, FailOutsideTheirBarsOrWithABadMultiplier) {
    const Hlc b = five_bars();
    Hlc long_low = five_bars();
    long_low.low.push_back(0);
    struct Case {
        int t;
        std::int64_t e;
    };
    const Case cases[] = {{0, 4},     {-1, 4},       {kMin, 4},     {kMax, 4}, {5, 4},
                          {2, 1},     {1, 0},        {1, -1},       {1, 5},    {1, kHuge},
                          {1, kTiny}, {kMax, kHuge}, {kMin, kTiny}, {4, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " e=" << c.e);
        double out = -7.0;
        int trend = 7;
        EXPECT_EQ(calc.atr(c.t, b.high, b.low, b.close, c.e, &out), 1);
        EXPECT_EQ(calc.keltner(c.t, 1.0, b.high, b.low, b.close, c.e, &out, &out, &out), 1);
        EXPECT_EQ(calc.supertrend(c.t, 1.0, b.high, b.low, b.close, c.e, &out, &trend), 1);
        EXPECT_EQ(out, -7.0);
        EXPECT_EQ(trend, 7);
    }
    for (double mult : {0.0, -0.0, -1.0, kInf, -kInf, kNaN, -std::numeric_limits<double>::min()}) {
        double out = -7.0;
        int trend = 7;
        EXPECT_EQ(calc.keltner(2, mult, b.high, b.low, b.close, 4, &out, &out, &out), 1) << mult;
        EXPECT_EQ(calc.supertrend(2, mult, b.high, b.low, b.close, 4, &out, &trend), 1) << mult;
        EXPECT_EQ(out, -7.0);
    }
    double out = -7.0;
    int trend = 7;
    EXPECT_EQ(calc.atr(2, long_low.high, long_low.low, long_low.close, 4, &out), 1);
    EXPECT_EQ(calc.supertrend(2, std::numeric_limits<double>::denorm_min(), b.high, b.low, b.close,
                              4, &out, &trend),
              0);
    EXPECT_EQ(calc.keltner(2, std::numeric_limits<double>::max(), b.high, b.low, b.close, 4, &out,
                           &out, &out),
              0);
}

TEST(Volatility, LimitValues) {
    Hlc b;
    for (int i = 0; i < 50; ++i) {
        b.high.push_back(i % 2 ? kMax : kMin);
        b.low.push_back(i % 2 ? kMin : kMax);  // every other bar has its low above its high
        b.close.push_back(i % 3 ? kMax : kMin);
    }
    for (int t : {1, 2, 7, 49}) {
        for (std::int64_t e = t; e < 50; ++e) {
            double range = 0.0, up = 0.0, mid = 0.0, low = 0.0, line = 0.0;
            int trend = 0;
            ASSERT_EQ(calc.atr(t, b.high, b.low, b.close, e, &range), 0);
            ASSERT_EQ(calc.keltner(t, 1e300, b.high, b.low, b.close, e, &up, &mid, &low), 0);
            ASSERT_EQ(calc.supertrend(t, 3.0, b.high, b.low, b.close, e, &line, &trend), 0);
            EXPECT_TRUE(std::isfinite(range) && std::isfinite(mid) && std::isfinite(line));
            EXPECT_TRUE(trend == 1 || trend == -1);
        }
    }
    // The largest true range, 2^32 - 1, on every bar.
    Hlc wide;
    for (int i = 0; i < 20; ++i) {
        wide.high.push_back(kMax);
        wide.low.push_back(kMin);
        wide.close.push_back(i % 2 ? kMax : kMin);
    }
    EXPECT_EQ(atr(19, wide, 19), 4294967295.0);
    EXPECT_EQ(atr(3, wide, 19), 4294967295.0);
}

}  // namespace
