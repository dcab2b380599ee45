// The ta statistic and math functions where the TA-Lib references cannot
// reach: exact sums near 2^31, the switch to doubles, short inputs and the
// tie rules of the window extremes against a plain rescan.
#include "ta/function.h"
#include "ta/window_extremes.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

const ta::Function& row(const std::string& name) {
    for (auto table : {ta::kVolumeFunctions, ta::kVolatilityFunctions, ta::kPriceFunctions,
                       ta::kStatisticFunctions, ta::kMathFunctions})
        for (const auto& f : table)
            if (name == f.name) return f;
    throw std::runtime_error("no function " + name);
}

struct Answer {
    std::size_t begin;
    std::vector<double> values;
};

// The first output of a function of one series (two for beta, correl, ...).
Answer run(const std::string& name, const std::vector<double>& x, std::vector<double> params,
           const std::vector<double>& y = {}) {
    ta::Inputs in;
    in.n = x.size();
    in.real = x.data();
    in.real2 = y.empty() ? x.data() : y.data();
    std::vector<std::vector<double>> out(ta::kMaxOutputs, std::vector<double>(x.size(), -1.0));
    double* columns[ta::kMaxOutputs] = {out[0].data(), out[1].data(), out[2].data()};
    const std::size_t begin = row(name).compute(in, params.data(), columns);
    return {begin, out[0]};
}

constexpr double kTop = 2147483647.0;

TEST(TaStatistic, SumsOfSquaresNearTheTopStayExact) {
    const std::vector<double> x{kTop, kTop - 1, kTop, kTop - 3, kTop - 3};
    EXPECT_EQ(run("var", x, {2, 1}).values[1], 0.25);
    EXPECT_EQ(run("stddev", x, {2, 2}).values[3], 3.0);
    EXPECT_EQ(run("var", x, {3, 1}).values[4], 2.0);
    EXPECT_EQ(run("avgdev", x, {2}).values[1], 0.5);
    // x against x + 1 correlates exactly; a flat window is 0, not 0/0.
    std::vector<double> y;
    for (double v : x) y.push_back(v - 1);
    EXPECT_EQ(run("correl", x, {3}, y).values[4], 1.0);
    const std::vector<double> flat(6, kTop);
    EXPECT_EQ(run("correl", flat, {3}, y.size() == 6 ? y : std::vector<double>(6, 1.0)).values[5],
              0.0);
    EXPECT_EQ(run("linearreg_slope", x, {2}).values[3], -3.0);
    EXPECT_EQ(run("tsf", x, {2}).values[3], kTop - 6);
    EXPECT_EQ(run("sum", std::vector<double>(40, kTop), {30}).values[39], 30 * kTop);
}

// Prices from one end of the 32-bit range to the other: distances past 2^31
// take the 128-bit sums, which stay exact.
TEST(TaStatistic, SumsAcrossTheWholeRangeStayExact) {
    const double bottom = -2147483648.0;
    const std::vector<double> x{kTop, bottom, kTop, bottom, kTop, kTop};
    const double half = (kTop - bottom) / 2;  // 2^31 - 0.5, exact
    EXPECT_EQ(run("var", x, {2, 1}).values[1], half * half);
    EXPECT_EQ(run("stddev", x, {4, 1}).values[3], half);
    EXPECT_EQ(run("correl", x, {3}, x).values[4], 1.0);
    EXPECT_EQ(run("linearreg_slope", x, {2}).values[1], bottom - kTop);
    EXPECT_EQ(run("tsf", x, {2}).values[4], kTop + (kTop - bottom));
    EXPECT_EQ(run("linearreg_intercept", x, {3}).values[5], (5 * bottom + kTop) / 6);
    // Whole numbers up to 2^40 are summed exactly too.
    const std::vector<double> wide{0x1p40, -0x1p40, 0x1p40};
    EXPECT_EQ(run("var", wide, {2, 1}).values[2], 0x1p80);
}

// Whatever the sums are kept in (doubles for close values, 64 or 128 bits for
// spread ones), and whether or not the series is known to be whole, a
// variance is t Sxx - Sx^2 exactly, rounded once and divided by t^2.
TEST(TaStatistic, EveryWidthOfSumsGivesTheExactVariance) {
    std::mt19937 random(11);
    const std::size_t t = 9;
    for (double spread : {1e3, 2e7, 1e9, 2147483647.0}) {
        std::vector<double> x;
        for (int i = 0; i < 400; ++i)
            x.push_back(std::floor(kTop - spread * (static_cast<double>(random()) / 4294967296.0)));
        for (bool whole : {false, true}) {
            ta::Inputs in;
            in.n = x.size();
            in.real = x.data();
            in.whole = whole;
            std::vector<double> var(x.size()), stddev(x.size());
            double* column = var.data();
            const double params[] = {static_cast<double>(t), 2.0};
            row("var").compute(in, params, &column);
            column = stddev.data();
            row("stddev").compute(in, params, &column);
            for (std::size_t i = t - 1; i < x.size(); ++i) {
                __int128 s = 0, ss = 0;
                for (std::size_t j = i + 1 - t; j <= i; ++j) {
                    const auto v = static_cast<std::int64_t>(x[j]);
                    s += v;
                    ss += static_cast<__int128>(v) * v;
                }
                const auto d = static_cast<double>(static_cast<__int128>(t) * ss - s * s);
                ASSERT_EQ(bits(var[i]), bits(d / static_cast<double>(t * t)))
                    << spread << " " << whole << " at " << i;
                ASSERT_EQ(bits(stddev[i]), bits(std::sqrt(d) * (2.0 / static_cast<double>(t))))
                    << spread << " " << whole << " at " << i;
            }
        }
    }
}

// Sums are exact up to the first value that is not a whole number and in
// doubles from there on; a bar's value never depends on later bars.
TEST(TaStatistic, ValuesDependOnlyOnEarlierBars) {
    std::mt19937 random(7);
    std::vector<double> x;
    for (int i = 0; i < 300; ++i) x.push_back(kTop - static_cast<double>(random() % 1000));
    std::vector<double> mixed = x;
    for (std::size_t i = 150; i < mixed.size(); ++i) mixed[i] -= 0.5;
    for (const char* name : {"var", "stddev", "sum", "avgdev", "linearreg", "linearreg_angle"}) {
        const Answer whole = run(name, x, {20, 1});
        const Answer half = run(name, mixed, {20, 1});
        EXPECT_EQ(whole.begin, 19u);
        for (std::size_t i = whole.begin; i < 150; ++i)
            ASSERT_EQ(std::memcmp(&whole.values[i], &half.values[i], sizeof(double)), 0)
                << name << " at " << i;
        // Past the switch too, a prefix of the series answers the same values.
        for (std::size_t i = 150; i < 300; i += 7) {
            const std::vector<double> prefix(mixed.begin(), mixed.begin() + i + 1);
            ASSERT_EQ(run(name, prefix, {20, 1}).values[i], half.values[i]) << name << " at " << i;
        }
    }
    // The same window of halves, read in doubles, gives the exact variance.
    EXPECT_NEAR(run("var", mixed, {20, 1}).values[299], run("var", x, {20, 1}).values[299], 1e-6);
}

// TA-Lib's answers: its sliding sums keep a NaN for good, its regressions and
// mean deviations see it only in the windows that hold it.
TEST(TaStatistic, NanStaysWhereTaLibKeepsIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const std::vector<double> x{1, 2, nan, 4, 5, 6, 7, 8, 9};
    const auto from_bar_1 = [&](const char* name) {
        const Answer a = run(name, x, {2, 1});
        EXPECT_EQ(a.begin, 1u) << name;
        std::string shown;
        for (std::size_t i = 1; i < a.values.size(); ++i)
            shown +=
                (std::isnan(a.values[i]) ? std::string("nan") : std::to_string(a.values[i])) + " ";
        return shown;
    };
    EXPECT_EQ(from_bar_1("var"), "0.250000 nan nan nan nan nan nan nan ");
    EXPECT_EQ(from_bar_1("sum"), "3.000000 nan nan nan nan nan nan nan ");
    EXPECT_EQ(from_bar_1("linearreg"),
              "2.000000 nan nan 5.000000 6.000000 7.000000 8.000000 9.000000 ");
    EXPECT_EQ(from_bar_1("avgdev"),
              "0.500000 nan nan 0.500000 0.500000 0.500000 0.500000 0.500000 ");
}

TEST(TaStatistic, ShortInputsAnswerNoBar) {
    const std::vector<double> x{1, 2, 3};
    struct Case {
        const char* name;
        std::vector<double> params;
    };
    for (const Case& c : std::initializer_list<Case>{{"var", {4, 1}},
                                                     {"avgdev", {4}},
                                                     {"beta", {3}},
                                                     {"correl", {4}},
                                                     {"tsf", {4}},
                                                     {"sum", {4}},
                                                     {"max", {4}},
                                                     {"minmaxindex", {4}}}) {
        const Answer a = run(c.name, x, c.params);
        EXPECT_EQ(a.begin, 3u) << c.name;
        EXPECT_EQ(a.values, std::vector<double>(3, -1.0)) << c.name;
    }
    EXPECT_EQ(run("sqrt", {}, {}).begin, 0u);
}

// TA-Lib's rule, as a rescan: a bar equal to the extreme so far takes its
// place; when the extreme leaves the window the oldest extreme left wins.
std::vector<double> rescan(const std::vector<double>& x, std::size_t t, bool highest) {
    std::vector<double> out(x.size(), -1.0);
    std::size_t extreme = 0;
    const auto beats = [&](double a, double b) { return highest ? a > b : a < b; };
    for (std::size_t i = t - 1; i < x.size(); ++i) {
        if (i + 1 == t || extreme + t <= i) {
            extreme = i + 1 - t;
            for (std::size_t j = extreme; j <= i; ++j)
                if (beats(x[j], x[extreme])) extreme = j;
        } else if (highest ? x[i] >= x[extreme] : x[i] <= x[extreme]) {
            extreme = i;
        }
        out[i] = static_cast<double>(extreme);
    }
    return out;
}

TEST(TaStatistic, WindowExtremesResolveTiesAsARescanDoes) {
    std::mt19937 random(16);
    std::vector<double> x;
    for (int i = 0; i < 2000; ++i) {
        const auto v = random() % 41;
        x.push_back(v == 40 ? std::numeric_limits<double>::quiet_NaN()
                            : static_cast<double>(v % 4));
    }
    for (std::size_t t : {2u, 3u, 7u, 30u, 500u}) {
        std::vector<double> out(x.size(), -1.0);
        for (auto which : {ta::Extreme::kLowest, ta::Extreme::kHighest}) {
            EXPECT_EQ(ta::window_extreme_indices(x.data(), x.size(), t, which, out.data()), t - 1);
            const std::vector<double> indices = rescan(x, t, which == ta::Extreme::kHighest);
            EXPECT_EQ(out, indices) << t;
            // The values, in blocks, are those at the indices.
            EXPECT_EQ(ta::window_extreme_values(x.data(), x.size(), t, which, out.data()), t - 1);
            for (std::size_t i = t - 1; i < x.size(); ++i)
                ASSERT_EQ(bits(out[i]), bits(x[static_cast<std::size_t>(indices[i])]))
                    << t << " at " << i;
        }
    }
}

// TA-Lib's answers: a NaN is the extreme only as the first bar of a window
// whose extreme has just left.
TEST(TaStatistic, NanInAListIsComparedAsTaLibComparesIt) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Answer index = run("maxindex", {1, 5, nan, 2, 3, 4, 1, 0, nan, 2, 1, 0, 7}, {3});
    EXPECT_EQ(std::vector<double>(index.values.begin() + 2, index.values.end()),
              (std::vector<double>{1, 1, 2, 5, 5, 5, 6, 9, 9, 9, 12}));
    const std::vector<double> x{2, nan, 3, nan, 1, 1, nan, nan, 5};
    const Answer lowest = run("minindex", x, {3});
    EXPECT_EQ(std::vector<double>(lowest.values.begin() + 2, lowest.values.end()),
              (std::vector<double>{0, 1, 4, 5, 5, 5, 6}));
    const Answer max = run("max", x, {3});
    for (std::size_t i : {2u, 3u, 4u, 6u, 7u}) EXPECT_FALSE(std::isnan(max.values[i])) << i;
    EXPECT_TRUE(std::isnan(max.values[5]));
    EXPECT_TRUE(std::isnan(max.values[8]));
}

}  // namespace
