// The moving averages by type as the other ta functions call them: the
// lookback each answers is the first bar each writes, on series long and
// short, and a window of one bar is the series itself.  Their values are
// checked against TA-Lib through the ma rows of tests/data/talib/overlap.ref.
#include "ta/deviation.h"
#include "ta/moving_average.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

std::vector<double> wavy(std::size_t n) {
    std::vector<double> x(n);
    for (std::size_t i = 0; i < n; ++i) x[i] = 1000.0 + 50.0 * std::sin(0.3 * i) + (i % 7);
    return x;
}

TEST(TaMovingAverage, FirstBarIsTheLookbackAndNothingBeforeIsWritten) {
    for (int m = 0; m < ta::kMaTypeCount; ++m) {
        for (int t : {2, 3, 10, 31}) {
            const std::size_t lookback = ta::moving_average_lookback(m, t);
            for (std::size_t n : {lookback, lookback + 1, lookback + 40}) {
                const std::vector<double> x = wavy(n);
                std::vector<double> out(n, NAN);
                const std::size_t begin = ta::moving_average(m, t, x.data(), n, out.data());
                EXPECT_EQ(begin, n > lookback ? lookback : n) << "type " << m << " period " << t;
                for (std::size_t i = 0; i < n; ++i)
                    EXPECT_EQ(std::isnan(out[i]), i < begin) << "type " << m << " bar " << i;
            }
        }
    }
}

TEST(TaMovingAverage, PeriodOneIsTheSeriesForEveryType) {
    const std::vector<double> x = wavy(50);
    for (int m = 0; m < ta::kMaTypeCount; ++m) {
        std::vector<double> out(x.size(), NAN);
        EXPECT_EQ(ta::moving_average_lookback(m, 1), 0u);
        EXPECT_EQ(ta::moving_average(m, 1, x.data(), x.size(), out.data()), 0u);
        EXPECT_EQ(out, x) << "type " << m;
    }
}

// Prices at the 32-bit limit that alternate by 2 deviate by exactly 1 from
// their mean: a double sum of their squares (near 2^62 each) cannot tell.
TEST(TaDeviation, ExactAtThe32BitLimit) {
    std::vector<double> x;
    for (int i = 0; i < 40; ++i) x.push_back(i % 2 ? 2147483647.0 : 2147483645.0);
    std::vector<double> out(x.size(), NAN);
    ta::window_deviation(x.data(), x.size(), 10, 9, out.data());
    for (std::size_t i = 9; i < x.size(); ++i) EXPECT_EQ(out[i], 1.0) << "bar " << i;
}

// From the first value that is not a whole number on, the window is summed
// in doubles around its level and stays close; before it the values are
// those of the exact sums.
TEST(TaDeviation, StaysCloseInDoublesAfterAFraction) {
    std::vector<double> x;
    for (int i = 0; i < 60; ++i) x.push_back(i % 2 ? -2147483000.0 : -2147483002.0);
    x[30] = -2147483000.5;
    std::vector<double> out(x.size(), NAN);
    ta::window_deviation(x.data(), x.size(), 4, 3, out.data());
    for (std::size_t i = 3; i < 30; ++i) EXPECT_EQ(out[i], 1.0) << "bar " << i;
    for (std::size_t i = 34; i < x.size(); ++i) EXPECT_NEAR(out[i], 1.0, 1e-12) << "bar " << i;
    // Bars 27 to 30 less their level: 0, -2, 0, -0.5.
    EXPECT_NEAR(out[30], std::sqrt(1.0625 - 0.625 * 0.625), 1e-12);
}

}  // namespace
