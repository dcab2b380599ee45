// The moving averages by type as the other ta functions call them: the
// lookback each answers is the first bar each writes, on series long and
// short, and a window of one bar is the series itself.  Their values are
// checked against TA-Lib through the ma rows of tests/data/talib/overlap.ref.
#include "ta/function.h"
#include "ta/moving_average.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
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

// Every row of the two tables, with its defaults and with the parameters
// where an average starts before the first bar (bbands with mama over 40
// bars, mavp's EMAs), over series long and short: nothing before the first
// bar it answers is written, every value from there on is, and the first bar
// is the same on every length that has one.
TEST(TaOverlapCycle, RowsWriteExactlyFromTheirFirstBar) {
    struct Call {
        const ta::Function* f;
        std::vector<double> params;
    };
    std::vector<Call> calls;
    for (auto table : {ta::kOverlapFunctions, ta::kCycleFunctions}) {
        for (const ta::Function& f : table) {
            Call c{&f, {}};
            for (int k = 0; k < f.param_count(); ++k) c.params.push_back(f.params[k].fallback);
            calls.push_back(c);
            const std::string name = f.name;
            if (name == "bbands") calls.push_back({&f, {40, 2, 2, ta::kMama}});
            if (name == "mavp") calls.push_back({&f, {5, 20, ta::kEma}});
        }
    }
    std::vector<double> high = wavy(200), low = wavy(200), close = wavy(200);
    for (std::size_t i = 0; i < close.size(); ++i) {
        high[i] += 3.0 + (i % 5);
        low[i] -= 2.0 + (i % 3);
        close[i] += (i % 4) - 1.5;
    }
    std::vector<double> periods(200);
    for (std::size_t i = 0; i < periods.size(); ++i) periods[i] = 2.0 + (i * 7) % 40;
    for (const Call& call : calls) {
        const ta::Function& f = *call.f;
        const double* params = call.params.data();
        std::size_t first = 0;
        for (std::size_t n : {0, 1, 2, 5, 40, 70, 200}) {
            ta::Inputs in;
            in.n = n;
            in.high = high.data();
            in.low = low.data();
            in.close = close.data();
            in.real = close.data();
            in.real2 = periods.data();
            std::vector<std::vector<double>> columns(f.output_count(), std::vector<double>(n, NAN));
            double* out[ta::kMaxOutputs] = {};
            for (int k = 0; k < f.output_count(); ++k) out[k] = columns[k].data();
            const std::size_t begin = f.compute(in, params, out);
            ASSERT_LE(begin, n) << f.name;
            if (begin < n) {
                if (first) {
                    EXPECT_EQ(begin, first) << f.name << " over " << n;
                }
                first = begin;
            }
            for (const auto& column : columns)
                for (std::size_t i = 0; i < n; ++i)
                    EXPECT_EQ(std::isnan(column[i]), i < begin) << f.name << " bar " << i;
        }
    }
}

// Prices at the 32-bit limit that alternate by 2 deviate by exactly 1 from
// their mean: a double sum of their squares (near 2^62 each) cannot tell.
TEST(TaOverlapCycle, BollingerBandsExactAtThe32BitLimit) {
    std::vector<double> x;
    for (int i = 0; i < 40; ++i) x.push_back(i % 2 ? 2147483647.0 : 2147483645.0);
    const ta::Function* bbands = nullptr;
    for (const ta::Function& f : ta::kOverlapFunctions)
        if (std::string(f.name) == "bbands") bbands = &f;
    ASSERT_TRUE(bbands);
    std::vector<double> upper(x.size(), NAN), middle(x.size(), NAN), lower(x.size(), NAN);
    double* out[] = {upper.data(), middle.data(), lower.data()};
    ta::Inputs in;
    in.n = x.size();
    in.real = x.data();
    const double params[] = {10, 2, 3, ta::kSma};
    ASSERT_EQ(bbands->compute(in, params, out), 9u);
    for (std::size_t i = 9; i < x.size(); ++i) {
        EXPECT_EQ(middle[i], 2147483646.0) << "bar " << i;
        EXPECT_EQ(upper[i], 2147483648.0) << "bar " << i;
        EXPECT_EQ(lower[i], 2147483643.0) << "bar " << i;
    }
}

}  // namespace
