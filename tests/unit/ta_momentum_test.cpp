// The ta momentum functions where the TA-Lib references cannot reach: what
// each writes of its columns over series of any doubles, windows whose moves
// vanish after fractional ones, and the answers where TA-Lib's own are not
// computed from the series.
#include "ta/function.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <stdexcept>
#include <string>
#include <tuple>
#include <vector>

namespace {

const ta::Function& row(const std::string& name) {
    for (const auto& f : ta::kMomentumFunctions)
        if (name == f.name) return f;
    throw std::runtime_error("no function " + name);
}

struct Bars {
    std::vector<double> open, high, low, close, volume;
    std::size_t size() const { return close.size(); }
    Bars prefix(std::size_t n) const {
        auto cut = [n](const std::vector<double>& v) {
            return std::vector<double>(v.begin(), v.begin() + n);
        };
        return {cut(open), cut(high), cut(low), cut(close), cut(volume)};
    }
};

// A random walk of fractional prices, with runs of flat bars and zero volumes.
Bars walk(std::size_t n) {
    std::mt19937 random(16);
    std::uniform_real_distribution<double> step(-1.0, 1.0);
    Bars b;
    double price = 100.0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool flat = i % 37 > 30;
        const double open = price;
        if (!flat) price += step(random);
        const double spread = flat ? 0.0 : std::fabs(step(random));
        b.open.push_back(open);
        b.close.push_back(price);
        b.high.push_back(std::max(open, price) + spread);
        b.low.push_back(std::min(open, price) - spread / 2);
        b.volume.push_back(flat ? 0.0 : 1000.0 * std::fabs(step(random)));
    }
    return b;
}

struct Answer {
    std::size_t begin;
    std::vector<std::vector<double>> columns;
};

constexpr double kUnwritten = -123456.75;

Answer run(const ta::Function& f, const Bars& b, const std::vector<double>& params) {
    ta::Inputs in;
    in.n = b.size();
    if (f.inputs & ta::kOpen) in.open = b.open.data();
    if (f.inputs & ta::kHigh) in.high = b.high.data();
    if (f.inputs & ta::kLow) in.low = b.low.data();
    if (f.inputs & ta::kClose) in.close = b.close.data();
    if (f.inputs & ta::kVolume) in.volume = b.volume.data();
    if (f.inputs & ta::kReal) in.real = b.close.data();
    Answer a;
    a.columns.assign(f.output_count(), std::vector<double>(b.size(), kUnwritten));
    std::vector<double*> out;
    for (auto& c : a.columns) out.push_back(c.data());
    a.begin = f.compute(in, params.data(), out.data());
    return a;
}

std::vector<double> defaults(const ta::Function& f) {
    std::vector<double> p;
    for (int k = 0; k < f.param_count(); ++k) p.push_back(f.params[k].fallback);
    return p;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Each row writes its columns from its first bar on and nothing before it,
// and a prefix of the bars answers, bar for bar, what the whole series does.
TEST(TaMomentum, PrefixesAnswerTheWholeSeriesAndNothingBeforeTheFirstBar) {
    const Bars bars = walk(300);
    for (const auto& f : ta::kMomentumFunctions) {
        std::vector<std::vector<double>> sets{defaults(f)};
        // The shortest periods, and the longest types of average where there is one.
        std::vector<double> shortest, t3;
        for (int k = 0; k < f.param_count(); ++k) {
            const bool type = f.params[k].type == ta::ParamType::kMaType;
            shortest.push_back(type ? 0.0 : f.params[k].min);
            t3.push_back(type ? 8.0 : f.params[k].fallback);
        }
        sets.push_back(shortest);
        sets.push_back(t3);
        for (const auto& params : sets) {
            const Answer whole = run(f, bars, params);
            ASSERT_LT(whole.begin, bars.size()) << f.name;
            for (std::size_t n :
                 {std::size_t{0}, std::size_t{1}, whole.begin, whole.begin + 1, std::size_t{150}}) {
                const Answer part = run(f, bars.prefix(n), params);
                EXPECT_EQ(part.begin, std::min(whole.begin, n)) << f.name << " over " << n;
                for (std::size_t k = 0; k < part.columns.size(); ++k)
                    for (std::size_t i = 0; i < n; ++i) {
                        const double expected = i < whole.begin ? kUnwritten : whole.columns[k][i];
                        EXPECT_TRUE(same_bits(part.columns[k][i], expected))
                            << f.name << " column " << k << " bar " << i << " over " << n;
                    }
            }
        }
    }
}

// Fractional bodies leave imi's window one by one; once none is left its sums
// are 0, not the rounding that sliding them leaves (1.7e-16 for these), so a
// window of flat bars is TA-Lib's 0 / 0 and not 100.
TEST(TaMomentum, FlatBodiesAfterFractionalOnesAreNotANumber) {
    Bars b;
    for (double body : {0.17, 0.81, 0.74, 0.28, 0.5, 0.45, 0.0, 0.0, 0.0}) {
        b.open.push_back(0.0);
        b.close.push_back(body);
    }
    const Answer imi = run(row("imi"), b, {3});
    EXPECT_EQ(imi.columns[0][5], 100.0);
    for (std::size_t i = 6; i < 8; ++i) EXPECT_EQ(imi.columns[0][i], 100.0) << i;
    EXPECT_TRUE(std::isnan(imi.columns[0][8]));
}

// A signal of one bar is the MACD line itself, from the line's first bar;
// the line is that of any other signal period.
TEST(TaMomentum, SignalOfOneBarIsTheLine) {
    const Bars bars = walk(80);
    for (const auto& [name, one, nine] :
         {std::tuple{"macd", std::vector<double>{12, 26, 1}, std::vector<double>{12, 26, 9}},
          std::tuple{"macdfix", std::vector<double>{1}, std::vector<double>{9}}}) {
        const Answer a = run(row(name), bars, one);
        const Answer b = run(row(name), bars, nine);
        EXPECT_EQ(a.begin, 25u) << name;
        for (std::size_t i = a.begin; i < bars.size(); ++i) {
            EXPECT_EQ(a.columns[1][i], a.columns[0][i]) << name << " " << i;
            EXPECT_EQ(a.columns[2][i], 0.0) << name << " " << i;
            if (i >= b.begin) {
                EXPECT_EQ(a.columns[0][i], b.columns[0][i]) << name << " " << i;
            }
        }
    }
}

// TRIX of one bar is the rate of change of the series itself.
TEST(TaMomentum, TrixOfOneBarIsTheRateOfChange) {
    const Bars bars = walk(50);
    const Answer trix = run(row("trix"), bars, {1});
    const Answer roc = run(row("roc"), bars, {1});
    EXPECT_EQ(trix.begin, 1u);
    EXPECT_EQ(trix.columns[0], roc.columns[0]);
}

// Over a store's bars the ultimate oscillator's window sums are differences
// of running sums, started afresh every 2^19 bars: across those starts, near
// the 32-bit ends and in windows without range, each bar answers what sums
// taken bar by bar give, over one denominator.
TEST(TaMomentum, WholeUltimateOscillatorSumsEveryWindowExactly) {
    const std::size_t n = (std::size_t{1} << 19) + 40000;
    std::mt19937 random(23);
    Bars b;
    double price = 2147483000.0;
    for (std::size_t i = 0; i < n; ++i) {
        const bool flat = i % 200 < 30;
        const double open = price;
        if (!flat)
            price = std::clamp(price + static_cast<double>(random() % 201) - 100.0, 2.0e9,
                               2147483647.0);
        b.open.push_back(open);
        b.close.push_back(price);
        b.high.push_back(flat ? price
                              : std::min(2147483647.0, std::max(open, price) + random() % 50));
        b.low.push_back(flat ? price : std::min(open, price) - random() % 50);
        b.volume.push_back(0.0);
    }
    ta::Inputs in;
    in.n = n;
    in.high = b.high.data();
    in.low = b.low.data();
    in.close = b.close.data();
    in.whole = true;
    std::vector<double> out(n);
    double* column = out.data();
    const double params[] = {7, 28, 14};
    ASSERT_EQ(row("ultosc").compute(in, params, &column), 28u);
    const std::size_t t[3] = {7, 14, 28};
    for (std::size_t i = 28; i < n; ++i) {
        double pressure[3] = {}, range[3] = {};
        for (std::size_t k = 0; k < 3; ++k)
            for (std::size_t j = i + 1 - t[k]; j <= i; ++j) {
                const double low = std::min(b.low[j], b.close[j - 1]);
                pressure[k] += b.close[j] - low;
                range[k] += std::max(b.high[j], b.close[j - 1]) - low;
            }
        double want;
        if (range[0] != 0.0) {
            const double r12 = range[1] * range[2];
            want =
                100.0 * ((4.0 * (pressure[0] * r12) + 2.0 * (pressure[1] * (range[0] * range[2])) +
                          pressure[2] * (range[0] * range[1])) /
                         (7.0 * (range[0] * r12)));
        } else {
            want = 100.0 * (((range[1] != 0.0 ? 2.0 * (pressure[1] / range[1]) : 0.0) +
                             (range[2] != 0.0 ? pressure[2] / range[2] : 0.0)) /
                            7.0);
        }
        ASSERT_TRUE(same_bits(out[i], want)) << "bar " << i << ": " << out[i] << " for " << want;
    }
}

}  // namespace
