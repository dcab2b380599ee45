// Weighted averages (wma, vwma) and chained exponential averages (dema, tema,
// trix).
#include "tests/unit/fixtures.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// Wide uneven steps: any change in the order of the floating-point
// operations shows in the last bits.
indicators::Series wobbly(int n, std::uint32_t state = 4711) {
    indicators::Series x;
    for (int i = 0; i < n; ++i) {
        state = state * 1103515245u + 12345u;
        x.push_back(static_cast<std::int32_t>(state % 2000000001u) - 1000000000);
    }
    return x;
}

// The exponential average of period t of y from index start, as defined:
// NaN before start + t - 1, there the mean of the t values summed newest
// first, then d = y - P, k * d, plus P.
std::vector<double> ema_of(const std::vector<double>& y, std::int64_t start, int t,
                           bool newest_first = true) {
    std::vector<double> out(y.size(), kNaN);
    const std::int64_t seed = start + t - 1;
    if (seed >= static_cast<std::int64_t>(y.size())) return out;
    double sum = 0.0;
    for (std::int64_t j = 0; j < t; ++j) sum += y[newest_first ? seed - j : start + j];
    out[seed] = sum / t;
    const double k = 2.0 / (t + 1);
    for (std::size_t i = seed + 1; i < y.size(); ++i) {
        const double d = y[i] - out[i - 1];
        const double kd = k * d;
        out[i] = kd + out[i - 1];
    }
    return out;
}

// The package's ema of an integer series: the seed is the exact sum over t.
std::vector<double> e1_of(const indicators::Series& x, int t) {
    std::vector<double> out(x.size(), kNaN);
    if (static_cast<std::size_t>(t) > x.size()) return out;
    std::int64_t sum = 0;
    for (int i = 0; i < t; ++i) sum += x[i];
    out[t - 1] = static_cast<double>(sum) / t;
    const double k = 2.0 / (t + 1);
    for (std::size_t i = t; i < x.size(); ++i) {
        const double d = x[i] - out[i - 1];
        const double kd = k * d;
        out[i] = kd + out[i - 1];
    }
    return out;
}

struct Chain {
    std::vector<double> e1, e2, e3, trix, signal;
};

Chain chain_of(const indicators::Series& x, int t, int n, bool newest_first = true) {
    Chain c;
    c.e1 = e1_of(x, t);
    c.e2 = ema_of(c.e1, t - 1, t, newest_first);
    c.e3 = ema_of(c.e2, 2 * (t - 1), t, newest_first);
    c.trix.assign(x.size(), kNaN);
    for (std::size_t d = 3 * t - 2; d < x.size(); ++d) {
        c.trix[d] = (c.e3[d] / c.e3[d - 1] - 1.0) * 100.0;
    }
    c.signal = ema_of(c.trix, 3 * t - 2, n, newest_first);
    return c;
}

TEST(Wma, HandWorked) {
    const indicators::Series x = {1, 2, 3, 4, 5};
    double out = -7.0;
    ASSERT_EQ(calc.wma(3, x, 4, &out), 0);
    EXPECT_SAME_BITS(out, 26.0 / 6.0);  // (3 * 5 + 2 * 4 + 1 * 3) / 6
    ASSERT_EQ(calc.wma(3, x, 2, &out), 0);
    EXPECT_SAME_BITS(out, 14.0 / 6.0);
    ASSERT_EQ(calc.wma(1, x, 0, &out), 0);
    EXPECT_EQ(out, 1.0);
    ASSERT_EQ(calc.wma(5, x, 4, &out), 0);
    EXPECT_SAME_BITS(out, 55.0 / 15.0);
}

TEST(Vwma, HandWorked) {
    const indicators::Series x = {10, 20, 30};
    const indicators::Series v = {1, 2, 3};
    double out = -7.0;
    ASSERT_EQ(calc.vwma(2, x, v, 2, &out), 0);
    EXPECT_EQ(out, 26.0);  // (20 * 2 + 30 * 3) / 5
    ASSERT_EQ(calc.vwma(3, x, v, 2, &out), 0);
    EXPECT_SAME_BITS(out, 140.0 / 6.0);
    // Volume itself as the series: sum v^2 / sum v.
    ASSERT_EQ(calc.vwma(3, v, v, 2, &out), 0);
    EXPECT_SAME_BITS(out, 14.0 / 6.0);
}

TEST(Vwma, ZeroVolumeSumIsTheIeeeQuotient) {
    double out = -7.0;
    ASSERT_EQ(calc.vwma(2, indicators::Series{5, 6}, indicators::Series{0, 0}, 1, &out), 0);
    EXPECT_TRUE(std::isnan(out));
    ASSERT_EQ(calc.vwma(2, indicators::Series{5, 6}, indicators::Series{1, -1}, 1, &out), 0);
    EXPECT_EQ(out, -std::numeric_limits<double>::infinity());  // (5 - 6) / 0
}

// Sums far beyond 64 bits enter floating point by one rounding each.
TEST(WeightedAverages, ExactSumsAtTheLimits) {
    const indicators::Series highest(300, kMax);
    const indicators::Series lowest(300, kMin);
    double out = 0.0;
    ASSERT_EQ(calc.wma(300, highest, 299, &out), 0);
    EXPECT_EQ(out, static_cast<double>(kMax));
    ASSERT_EQ(calc.wma(300, lowest, 299, &out), 0);
    EXPECT_EQ(out, static_cast<double>(kMin));
    ASSERT_EQ(calc.vwma(300, lowest, highest, 299, &out), 0);
    EXPECT_EQ(out, static_cast<double>(kMin));
    ASSERT_EQ(calc.vwma(300, highest, highest, 299, &out), 0);
    EXPECT_EQ(out, static_cast<double>(kMax));
    // kMin * kMin * 3 needs 65 bits; over a volume sum of 3 * kMin.
    ASSERT_EQ(calc.vwma(3, lowest, lowest, 2, &out), 0);
    EXPECT_EQ(out, static_cast<double>(kMin));

    // Alternating extremes: 128-bit numerators, then one rounding.
    indicators::Series mixed;
    for (int i = 0; i < 300; ++i) mixed.push_back(i % 2 ? kMax : kMin);
    __int128 sum = 0;
    for (int j = 0; j < 300; ++j) sum += static_cast<__int128>(300 - j) * mixed[299 - j];
    ASSERT_EQ(calc.wma(300, mixed, 299, &out), 0);
    EXPECT_SAME_BITS(out, static_cast<double>(sum) / 45150.0);
}

TEST(Dema, HandWorkedOnALine) {
    // t = 2, k = 2/3: e1 = 3, 5, 7 from bar 1; e2 seeded at bar 2 with
    // (5 + 3) / 2 = 4, then 4 + 2/3 * (7 - 4) = 6.  dema = 2 e1 - e2 = 6, 8:
    // no lag on a straight line.
    const indicators::Series x = {2, 4, 6, 8};
    double out = -7.0;
    EXPECT_EQ(calc.dema(2, x, 1, &out), 1);
    ASSERT_EQ(calc.dema(2, x, 2, &out), 0);
    EXPECT_DOUBLE_EQ(out, 6.0);
    ASSERT_EQ(calc.dema(2, x, 3, &out), 0);
    EXPECT_DOUBLE_EQ(out, 8.0);
    ASSERT_EQ(calc.dema(1, x, 0, &out), 0);
    EXPECT_EQ(out, 2.0);
}

TEST(Tema, HandWorkedOnALine) {
    // t = 2: e1 = 3, 5, 7, 9; e2 = 4, 6, 8 from bar 2; e3 seeded at bar 3
    // with (6 + 4) / 2 = 5, then 5 + 2/3 * (8 - 5) = 7.  tema = 3 (e1 - e2) + e3
    // = 8, 10.
    const indicators::Series x = {2, 4, 6, 8, 10};
    double out = -7.0;
    EXPECT_EQ(calc.tema(2, x, 2, &out), 1);
    ASSERT_EQ(calc.tema(2, x, 3, &out), 0);
    EXPECT_DOUBLE_EQ(out, 8.0);
    ASSERT_EQ(calc.tema(2, x, 4, &out), 0);
    EXPECT_DOUBLE_EQ(out, 10.0);
}

TEST(Trix, HandWorkedWithPeriodOne) {
    // t = 1 leaves every average equal to the close: trix is the percentage
    // change, 25, 20, -20 from bar 1; the signal with n = 2 is seeded at
    // bar 2 with (20 + 25) / 2 and then moves 2/3 of the way to -20.
    const indicators::Series x = {100, 125, 150, 120};
    double trix = -7.0, signal = -7.0;
    EXPECT_EQ(calc.trix(1, 2, x, 1, &trix, &signal), 1);
    ASSERT_EQ(calc.trix(1, 2, x, 2, &trix, &signal), 0);
    EXPECT_DOUBLE_EQ(trix, 20.0);
    EXPECT_DOUBLE_EQ(signal, 22.5);
    ASSERT_EQ(calc.trix(1, 2, x, 3, &trix, &signal), 0);
    EXPECT_DOUBLE_EQ(trix, -20.0);
    EXPECT_DOUBLE_EQ(signal, 22.5 + 2.0 / 3.0 * (-20.0 - 22.5));
    ASSERT_EQ(calc.trix(1, 1, x, 1, &trix, &signal), 0);
    EXPECT_DOUBLE_EQ(trix, 25.0);
    EXPECT_EQ(signal, trix);
}

// Every bar of a long uneven series, against the chain restated one whole
// sequence per stage: seeds summed newest first, steps d, k * d, plus P.
TEST(Chains, SameBitsAsThePlainRestatement) {
    const indicators::Series x = wobbly(160);
    for (int t : {1, 2, 3, 7, 20}) {
        for (int n : {1, 2, 9}) {
            const Chain c = chain_of(x, t, n);
            for (std::int64_t e = 0; e < static_cast<std::int64_t>(x.size()); ++e) {
                SCOPED_TRACE(testing::Message() << "t=" << t << " n=" << n << " e=" << e);
                double e1 = 0.0, dema = -7.0, tema = -7.0, trix = -7.0, signal = -7.0;
                ASSERT_EQ(calc.ema(t, x, e, &e1), e >= t - 1 ? 0 : 1);
                if (e >= t - 1) {
                    EXPECT_SAME_BITS(e1, c.e1[e]);
                }
                ASSERT_EQ(calc.dema(t, x, e, &dema), e >= 2 * t - 2 ? 0 : 1);
                if (e >= 2 * t - 2) {
                    EXPECT_SAME_BITS(dema, (c.e1[e] + c.e1[e]) - c.e2[e]);
                }
                ASSERT_EQ(calc.tema(t, x, e, &tema), e >= 3 * t - 3 ? 0 : 1);
                if (e >= 3 * t - 3) {
                    EXPECT_SAME_BITS(tema, 3.0 * (c.e1[e] - c.e2[e]) + c.e3[e]);
                }
                ASSERT_EQ(calc.trix(t, n, x, e, &trix, &signal), e >= 3 * t + n - 3 ? 0 : 1);
                if (e >= 3 * t + n - 3) {
                    EXPECT_SAME_BITS(trix, c.trix[e]);
                    EXPECT_SAME_BITS(signal, c.signal[e]);
                }
            }
        }
    }
}

// The data above tell the order of the seed sums: summed oldest first, the
// chain differs in the last bits at some bars.
TEST(Chains, SeedOrderShowsInTheBits) {
    const indicators::Series x = wobbly(160);
    int differing = 0;
    for (int t : {3, 7, 20}) {
        const Chain newest = chain_of(x, t, 9);
        const Chain oldest = chain_of(x, t, 9, false);
        for (std::size_t e = 3 * t + 6; e < x.size(); ++e) {
            const double a = 3.0 * (newest.e1[e] - newest.e2[e]) + newest.e3[e];
            const double b = 3.0 * (oldest.e1[e] - oldest.e2[e]) + oldest.e3[e];
            if (bits(a) != bits(b) || bits(newest.signal[e]) != bits(oldest.signal[e])) {
                ++differing;
            }
        }
    }
    EXPECT_GT(differing, 10);
}

TEST(Averages, FailOutsideTheirBars) {
    const indicators::Series x = {1, 2, 3, 4, 5, 6};
    const indicators::Series v = {1, 1, 1, 1, 1, 1};
    const indicators::Series short_v = {1, 1, 1, 1, 1};
    struct Case {
        int t, n;
        std::int64_t e;
    };
    const Case cases[] = {
        {0, 1, 5},           {-1, 1, 5},    {kMin, 1, 5},  {kMax, 1, 5}, {7, 1, 5},
        {2, 0, 5},           {2, -1, 5},    {2, kMin, 5},  {2, kMax, 5}, {1, 1, -1},
        {1, 1, 6},           {1, 1, kHuge}, {1, 1, kTiny}, {3, 1, 5},    {kMax, kMax, kHuge},
        {kMin, kMin, kTiny}, {2, 3, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " n=" << c.n << " e=" << c.e);
        double out = -7.0, signal = -7.0;
        const bool window = c.t >= 1 && c.e >= c.t - 1 && c.e <= 5;
        EXPECT_EQ(calc.wma(c.t, x, c.e, &out), window ? 0 : 1);
        EXPECT_EQ(calc.vwma(c.t, x, v, c.e, &out), window ? 0 : 1);
        EXPECT_EQ(calc.vwma(c.t, x, short_v, c.e, &out), 1);
        const bool doubled = c.t >= 1 && c.e >= 2 * std::int64_t{c.t} - 2 && c.e <= 5;
        EXPECT_EQ(calc.dema(c.t, x, c.e, &out), doubled ? 0 : 1);
        const bool tripled = c.t >= 1 && c.e >= 3 * std::int64_t{c.t} - 3 && c.e <= 5;
        EXPECT_EQ(calc.tema(c.t, x, c.e, &out), tripled ? 0 : 1);
        const bool signalled =
            c.t >= 1 && c.n >= 1 && c.e >= 3 * std::int64_t{c.t} + c.n - 3 && c.e <= 5;
        out = -7.0;
        EXPECT_EQ(calc.trix(c.t, c.n, x, c.e, &out, &signal), signalled ? 0 : 1);
        if (!signalled) {
            EXPECT_EQ(out, -7.0);
            EXPECT_EQ(signal, -7.0);
        }
    }
    double out = -7.0;
    EXPECT_EQ(calc.wma(1, indicators::Series{}, 0, &out), 1);
    EXPECT_EQ(calc.dema(1, indicators::Series{}, 0, &out), 1);
    EXPECT_EQ(calc.trix(1, 1, indicators::Series{}, 0, &out, &out), 1);
    EXPECT_EQ(out, -7.0);
}

TEST(Chains, LimitValuesStayFinite) {
    indicators::Series x;
    for (int i = 0; i < 40; ++i) x.push_back(i % 3 ? kMax : kMin);
    for (int t : {1, 2, 5}) {
        for (std::int64_t e = 3 * t + 1; e < 40; ++e) {
            double dema = 0.0, tema = 0.0, trix = 0.0, signal = 0.0;
            ASSERT_EQ(calc.dema(t, x, e, &dema), 0);
            ASSERT_EQ(calc.tema(t, x, e, &tema), 0);
            ASSERT_EQ(calc.trix(t, 2, x, e, &trix, &signal), 0);
            EXPECT_TRUE(std::isfinite(dema) && std::isfinite(tema));
        }
    }
    double dema = 0.0;
    ASSERT_EQ(calc.dema(1, indicators::Series{kMax}, 0, &dema), 0);
    EXPECT_EQ(dema, static_cast<double>(kMax));
}

}  // namespace
