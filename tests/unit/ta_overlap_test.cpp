// The moving averages by type as the other ta functions call them: the
// lookback each answers is the first bar each writes, on series long and
// short, and a window of one bar is the series itself.  Their values are
// checked against TA-Lib through the ma rows of tests/data/talib/overlap.ref.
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

}  // namespace
