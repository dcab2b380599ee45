// The range oscillators over a store's whole numbers, where %R and %K are one
// quotient, against TA-Lib's two divisions over the same bars as doubles; and
// stoch's two simple averages, taken in one pass, against ma's.
#include "ta/function.h"
#include "ta/momentum.h"
#include "ta/moving_average.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

namespace {

// The functions' computations and their output counts.
const struct Function {
    ta::Compute compute;
    // run() allocates this many columns and pointers, so it must cover every column the
    // computation writes.
    int outputs;
} willr{ta::compute_willr, 1},
    stochf{ta::whole_series<ta::compute_stochf, 2, ta::kStochStateColumns>, 2},
    stoch{ta::whole_series<ta::compute_stoch, 2, ta::kStochStateColumns>, 2};

struct Bars {
    std::vector<double> high, low, close;
};

// A random walk of whole ticks with runs of flat bars, whose windows have no
// range, and closes at the window's extremes.
Bars walk(std::size_t n) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> step(-100, 100), spread(0, 60);
    Bars b;
    double price = 10000.0;
    for (std::size_t i = 0; i < n; ++i) {
        // Bars 36 to 52 of each 53 are flat at the price of the bar before them. Those 17 bars
        // hold a 14-bar window whole at four places, ending at bars 49 to 52, where its highest
        // high equals its lowest low.
        const bool flat = i % 53 > 35;
        if (!flat) price += step(random);
        const double up = flat ? 0.0 : spread(random), down = flat ? 0.0 : spread(random);
        b.high.push_back(price + up);
        b.low.push_back(price - down);
        b.close.push_back(i % 5 == 0 ? price + up : price);
    }
    return b;
}

// Computes over the first n bars, so n must not exceed the bars held. Slots the function leaves
// alone keep 0.5, which is the same in any two runs and is not mistaken for a computed 0.
std::vector<std::vector<double>> run(const Function& f, const Bars& b, std::size_t n,
                                     const std::vector<double>& params, bool whole) {
    ta::Inputs in;
    in.n = n;
    in.high = b.high.data();
    in.low = b.low.data();
    in.close = b.close.data();
    in.whole = whole;
    std::vector<std::vector<double>> columns(f.outputs, std::vector<double>(n, 0.5));
    std::vector<double*> out;
    for (auto& c : columns) out.push_back(c.data());
    f.compute(in, params.data(), out.data());
    return columns;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TaRange, WholeBarsAgreeWithTaLibsDivisionsAndAWindowWithoutRangeIsZero) {
    const Bars bars = walk(2000);
    const struct {
        const char* name;
        const Function& f;
        std::vector<double> params;
    } cases[] = {{"willr", willr, {14}},
                 {"willr", willr, {2}},
                 {"stochf", stochf, {14, 3, 0}},
                 {"stochf", stochf, {5, 3, 1}},
                 {"stoch", stoch, {14, 3, 0, 3, 0}},
                 {"stoch", stoch, {5, 4, 8, 3, 2}}};
    for (const auto& c : cases) {
        const auto whole = run(c.f, bars, bars.high.size(), c.params, true);
        const auto doubles = run(c.f, bars, bars.high.size(), c.params, false);
        for (std::size_t k = 0; k < whole.size(); ++k) {
            // The tolerance scales with the column's largest magnitude, not with each value: a
            // column reaching 100 allows 1e-10 everywhere, so values near 0 are not held to a
            // tolerance near 0.
            double largest = 0.0;
            for (double v : doubles[k]) largest = std::max(largest, std::fabs(v));
            for (std::size_t i = 0; i < whole[k].size(); ++i) {
                // Zeros are compared by bits because ASSERT_NEAR takes -0.0 and 0.0 as equal, so
                // the sign of a zero has to agree too.
                if (doubles[k][i] == 0.0) {
                    ASSERT_TRUE(same_bits(whole[k][i], doubles[k][i])) << c.name << " at " << i;
                }
                ASSERT_NEAR(whole[k][i], doubles[k][i], 1e-12 * largest) << c.name << " at " << i;
            }
        }
    }
}

// Over an odd and an even count of bars and periods on either side.
TEST(TaRange, StochsSimpleAveragesAreMasToTheBit) {
    const Bars bars = walk(300);
    for (std::size_t n : {299u, 300u, 20u, 6u})
        for (int dk : {2, 3, 5})
            for (int dd : {2, 3, 4})
                for (bool whole : {false, true}) {
                    // A second period of 1 leaves nothing to smooth, and column 0 is the
                    // unsmoothed %K over 5 bars that both averages below start from.
                    const auto k = run(stochf, bars, n, {5, 1, 0}, whole)[0];
                    // Multiplying by 1.0 makes the int periods doubles, since a braced list of
                    // doubles rejects an int variable as narrowing.
                    const auto slow = run(stoch, bars, n, {5, 1.0 * dk, 0, 1.0 * dd, 0}, whole);
                    std::vector<double> slow_k(n), slow_d(n);
                    // The first 5-bar window ends at bar 4, and earlier slots of k hold only the
                    // 0.5 filler. Each average therefore starts a full window after its input
                    // does: with dk 3 and dd 4, slow_k starts at bar 6 and slow_d at bar 9.
                    const std::size_t from = std::min<std::size_t>(4, n);
                    const std::size_t slow_from = ta::moving_average_from(
                        ta::kSma, dk, k.data(), n, from + dk - 1, slow_k.data());
                    const std::size_t begin = ta::moving_average_from(
                        ta::kSma, dd, slow_k.data(), n, slow_from + dd - 1, slow_d.data());
                    // Both columns are compared from the first bar of slow_d, although slow_k
                    // starts dd - 1 bars sooner.
                    for (std::size_t i = begin; i < n; ++i) {
                        ASSERT_TRUE(same_bits(slow[0][i], slow_k[i])) << n << " " << dk << " " << i;
                        ASSERT_TRUE(same_bits(slow[1][i], slow_d[i])) << n << " " << dd << " " << i;
                    }
                }
}

}  // namespace
