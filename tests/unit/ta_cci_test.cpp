// TA-Lib's commodity channel index, where its references cannot reach: the
// ring sums grouped in cycles against a ring kept bar by bar, and the two
// builds of the deviation step against each other, bit for bit.
#include "ta/function.h"
#include "ta/momentum.h"
#include "ta/wide.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// Typical prices near 2^31 in thirds, where the order of a sum tells.
std::vector<double> prices(std::size_t n, unsigned seed) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> move(-300, 300);
    std::vector<double> p;
    double ticks = 6442450000.0;
    for (std::size_t i = 0; i < n; ++i) p.push_back((ticks += move(random)) / 3.0);
    return p;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// The index of every bar from a ring of t slots kept bar by bar and summed
// from slot 0 up, each deviation summed over the window from its oldest bar.
std::vector<double> by_ring(const std::vector<double>& p, std::size_t t) {
    std::vector<double> ring(t), out(p.size());
    const double k = static_cast<double>(t);
    for (std::size_t i = 0; i < p.size(); ++i) {
        ring[i % t] = p[i];
        if (i + 1 < t) continue;
        double sum = 0.0, deviation = 0.0;
        for (double x : ring) sum += x;
        const double mean = sum / k;
        for (std::size_t j = i + 1 - t; j <= i; ++j) deviation += std::fabs(p[j] - mean);
        const double distance = p[i] - mean;
        out[i] = distance != 0.0 && deviation != 0.0 ? distance / deviation * (k / 0.015) : 0.0;
    }
    return out;
}

TEST(TaCci, CyclesSumAsTheRing) {
    const ta::Function* cci = nullptr;
    for (const auto& f : ta::kMomentumFunctions)
        if (std::strcmp(f.name, "cci") == 0) cci = &f;
    ASSERT_NE(cci, nullptr);
    // Whole groups of cycles and a rest, a single cycle, a window longer
    // than the groups, series ending inside and at the end of a cycle.
    for (auto [n, t] : {std::pair<std::size_t, std::size_t>{1000, 7},
                        {163, 20},
                        {20, 20},
                        {21, 20},
                        {39, 20},
                        {500, 60},
                        {640, 8},
                        {642, 2}}) {
        const std::vector<double> p = prices(n, static_cast<unsigned>(n + t));
        ta::Inputs in;
        in.n = n;
        in.high = in.low = in.close = p.data();
        std::vector<double> out(n, -1.0);
        double* columns[] = {out.data()};
        const double period = static_cast<double>(t);
        EXPECT_EQ(cci->compute(in, &period, columns), t - 1);
        const std::vector<double> want = by_ring(p, t);
        for (std::size_t i = 0; i < n; ++i)
            EXPECT_TRUE(same_bits(out[i], i + 1 < t ? -1.0 : want[i]))
                << "n " << n << " t " << t << " bar " << i;
    }
}

// Windows of random doubles, zero and flat stretches among them, give the
// same bits in the build for the machine's baseline and in the widest one.
TEST(TaCci, BuildsGiveTheSameBits) {
    const ta::Build widest = ta::widest_build();
    if (widest == ta::Build::kBaseline) GTEST_SKIP() << "no wider build here";
    std::mt19937 random(17);
    const ta::Function* cci = nullptr;
    for (const auto& f : ta::kMomentumFunctions)
        if (std::string(f.name) == "cci") cci = &f;
    for (std::size_t t : {2, 3, 14, 20, 33, 257}) {
        const std::size_t n = 700 + t;
        std::vector<double> p = prices(n, static_cast<unsigned>(t));
        std::uniform_real_distribution<double> any(-1e6, 1e6);
        for (std::size_t i = 0; i < n; ++i) {
            if (i % 5 == 0) p[i] = any(random);
            if (i % 97 < 40 && i > 500) p[i] = p[i - 1];
        }
        ta::Inputs in;
        in.n = n;
        in.high = in.low = in.close = p.data();
        const double period = static_cast<double>(t);
        std::vector<double> wide(n), baseline(n);
        double* column = wide.data();
        cci->compute(in, &period, &column);
        in.build = ta::Build::kBaseline;
        column = baseline.data();
        cci->compute(in, &period, &column);
        for (std::size_t i = t - 1; i < n; ++i)
            EXPECT_TRUE(same_bits(wide[i], baseline[i])) << "t " << t << " bar " << i;
    }
}

}  // namespace
