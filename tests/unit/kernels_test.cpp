// The kernels against the plainest form of what each computes: the window
// extremes of every algorithm against a scan of each window, on prices with
// many ties, where which bar of equal extremes stands is what tells the
// algorithms apart; the two true ranges on bars whose high lies below their
// low, where they part; the logarithm and the exponential against the long
// double library's, and the block moments against each window summed alone,
// whatever bar they start from.
#include "kernels/bar_quantities.h"
#include "kernels/block_moments.h"
#include "kernels/logarithms.h"
#include "kernels/sliding_extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace {

// A walk of few distinct values, so that most windows hold tied extremes.
std::vector<std::int32_t> tied_walk(std::size_t n) {
    std::mt19937_64 random(7);
    std::vector<std::int32_t> x(n);
    std::int32_t v = 0;
    for (auto& e : x) e = v += static_cast<std::int32_t>(random() % 3) - 1;
    return x;
}

// The newest bar holding the highest (or lowest) of bars e - t + 1 .. e.
std::int64_t scanned(const std::vector<std::int32_t>& x, std::int64_t t, std::int64_t e,
                     bool highest) {
    std::int64_t best = e;
    for (std::int64_t i = e - 1; i > e - t; --i) {
        if (highest ? x[i] > x[best] : x[i] < x[best]) best = i;
    }
    return best;
}

TEST(Kernels, EveryWindowExtremeIsTheNewestBarOfAScan) {
    const std::vector<std::int32_t> x = tied_walk(400);
    const auto n = static_cast<std::int64_t>(x.size());
    for (std::int64_t t : {1, 2, 3, 7, 16, 33, 64, 400}) {
        for (std::int64_t from : {t - 1, std::min(t + 4, n - 1), n - 1}) {
            SCOPED_TRACE("t " + std::to_string(t) + " from " + std::to_string(from));
            kernels::BlockWindow<std::int32_t, kernels::Extreme::kHighest> high(t);
            kernels::BlockWindow<std::int32_t, kernels::Extreme::kLowest> low(t);
            kernels::QueueHighest<std::int32_t> queue;
            queue.reset(t);
            high.start(x.data(), from);
            low.start(x.data(), from);
            queue.fill(from - t + 1, from, [&](std::int64_t i) { return x[i]; });
            for (std::int64_t e = from; e < n; ++e) {
                if (e > from) {
                    high.next();
                    low.next();
                    queue.push(e, x[e]);
                    queue.drop_before(e - t + 1);
                }
                ASSERT_EQ(high.bar(), scanned(x, t, e, true)) << "bar " << e;
                ASSERT_EQ(low.bar(), scanned(x, t, e, false)) << "bar " << e;
                ASSERT_EQ(queue.bar(), scanned(x, t, e, true)) << "bar " << e;
            }
        }
    }
    // The blocks over a whole series, as bars and as values.
    const std::vector<double> y(x.begin(), x.end());
    for (std::size_t t : {1, 3, 16, 400}) {
        kernels::window_extremes<std::size_t>(
            y.data(), y.data(), 0, y.size(), t, [&](std::size_t i, std::size_t h, std::size_t l) {
                const auto e = static_cast<std::int64_t>(i);
                const auto w = static_cast<std::int64_t>(t);
                ASSERT_EQ(static_cast<std::int64_t>(h), scanned(x, w, e, true)) << "bar " << i;
                ASSERT_EQ(static_cast<std::int64_t>(l), scanned(x, w, e, false)) << "bar " << i;
            });
    }
}

TEST(Kernels, TheTwoTrueRangesPartOnlyBelowAnInvertedBar) {
    // H >= L: the signed and the absolute distances give one range.
    EXPECT_EQ(kernels::true_range(10, 4, 12), 8);
    EXPECT_EQ(kernels::true_range_of_distances(10, 4, 12), 8);
    EXPECT_EQ(kernels::true_range(10, 4, 1), 9);
    EXPECT_EQ(kernels::true_range_of_distances(10.0, 4.0, 1.0), 9.0);
    // H < L: the calculator's signed form and TA-Lib's absolute one differ.
    EXPECT_EQ(kernels::true_range(5, 10, 7), -2);
    EXPECT_EQ(kernels::true_range_of_distances(5, 10, 7), 3);
    // 32-bit extremes are widened before they are subtracted.
    EXPECT_EQ(kernels::true_range(INT32_MAX, INT32_MIN, 0), std::int64_t{UINT32_MAX});
}

TEST(Kernels, TheTwoTypicalPricesRoundApart) {
    // The exact sum times the double nearest 1/3, against the sum over 3:
    // a sum of 5 gives the doubles on either side of 5/3.
    EXPECT_EQ(kernels::typical_price_by_third(1, 2, 2), 1.6666666666666665);
    EXPECT_EQ(kernels::typical_price_over_three(1, 2, 2), 1.6666666666666667);
    EXPECT_EQ(kernels::typical_price_over_three(1.0, 2.0, 2.0), 1.6666666666666667);
}

// The distance of got from the exact value in units of the last place of
// the double nearest it.
double ulps(double got, long double exact) {
    const double nearest = static_cast<double>(exact);
    const double unit = std::nextafter(std::fabs(nearest), INFINITY) - std::fabs(nearest);
    return static_cast<double>(std::fabs(static_cast<long double>(got) - exact) / unit);
}

TEST(Kernels, TheLogarithmAndTheExponentialAreWithinAUnitInTheLastPlace) {
    std::mt19937_64 random(11);
    // Near 1, where ln x is small and its digits are hardest to keep, over
    // the ranges of prices, and over every positive double, subnormals too.
    const auto uniform = [&](double a, double b) {
        return std::uniform_real_distribution<double>(a, b)(random);
    };
    const auto any_positive = [&] {
        double x;
        do {
            const std::uint64_t bits = random() >> 1;
            std::memcpy(&x, &bits, sizeof x);
        } while (!std::isfinite(x) || x == 0.0);
        return x;
    };
    for (int k = 0; k < 200000; ++k) {
        for (const double x :
             {uniform(0.999, 1.001), uniform(0.5, 2.0), uniform(1e-3, 1e7), any_positive()})
            ASSERT_LE(ulps(kernels::log(x), std::log(static_cast<long double>(x))), 1.0) << x;
        // Over the exponents a normal result has, and near 0.
        for (const double x : {uniform(-708.0, 709.7), uniform(-5.0, 1.0), uniform(-1e-3, 1e-3)})
            ASSERT_LE(ulps(kernels::exp(x), std::exp(static_cast<long double>(x))), 1.0) << x;
    }
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    EXPECT_EQ(kernels::log(1.0), 0.0);
    EXPECT_EQ(kernels::log(0.0), -inf);
    EXPECT_EQ(kernels::log(-0.0), -inf);
    EXPECT_EQ(kernels::log(inf), inf);
    EXPECT_TRUE(std::isnan(kernels::log(-1.0)));
    EXPECT_TRUE(std::isnan(kernels::log(nan)));
    EXPECT_EQ(kernels::exp(0.0), 1.0);
    EXPECT_EQ(kernels::exp(710.0), inf);
    EXPECT_EQ(kernels::exp(inf), inf);
    EXPECT_EQ(kernels::exp(-746.0), 0.0);
    EXPECT_EQ(kernels::exp(-inf), 0.0);
    EXPECT_TRUE(std::isnan(kernels::exp(nan)));
    // A result below the normal doubles is rounded once.
    EXPECT_EQ(kernels::exp(-740.0), static_cast<double>(std::exp(-740.0L)));
}

TEST(Kernels, BlockMomentsAreEachWindowsOwnFromWhicheverBarTheyStart) {
    // Terms far from 0 with a little noise, runs of equal terms, and a term
    // that is not finite now and then.
    const std::size_t n = 300;
    std::mt19937_64 random(3);
    std::vector<double> spread(n), mean(n);
    for (std::size_t i = 0; i < n; ++i) {
        const bool flat = i % 50 >= 35;
        spread[i] = flat ? 1e6 : 1e6 + static_cast<double>(random() % 1000) / 7.0;
        mean[i] = flat ? 0.25 : static_cast<double>(random() % 1000) / 100.0 - 5.0;
    }
    mean[97] = std::numeric_limits<double>::infinity();
    spread[211] = std::numeric_limits<double>::quiet_NaN();
    using Moments = kernels::BlockMoments<1, 1>;
    for (const std::size_t w : {1, 2, 3, 7, 16, 64}) {
        // The whole series, against each window summed alone.
        std::vector<double> whole(2 * n, -1.0);
        Moments moments({spread.data(), mean.data()}, 1, w);
        moments.slide(0, n, [&](std::size_t i, bool defined, const Moments::Values& v) {
            whole[2 * i] = defined ? v[0] : -2.0;
            whole[2 * i + 1] = defined ? v[1] : -2.0;
        });
        for (std::size_t i = 1; i < n; ++i) {
            SCOPED_TRACE("w " + std::to_string(w) + " bar " + std::to_string(i));
            if (i < w) {
                ASSERT_EQ(whole[2 * i], -1.0);
                continue;
            }
            long double s = 0, m = 0;
            bool finite = true, equal = true;
            for (std::size_t j = i + 1 - w; j <= i; ++j) {
                finite = finite && std::isfinite(spread[j]) && std::isfinite(mean[j]);
                equal = equal && spread[j] == spread[i];
                s += spread[j];
                m += mean[j];
            }
            if (!finite) {
                ASSERT_EQ(whole[2 * i], -2.0);
                continue;
            }
            // The squares of the distances from the mean, in long doubles.
            long double q = 0;
            for (std::size_t j = i + 1 - w; j <= i; ++j)
                q += (spread[j] - s / w) * (spread[j] - s / w);
            const long double variance = w == 1 ? 0 : q / (w - 1);
            if (equal) {
                ASSERT_EQ(whole[2 * i], 0.0);
            }
            // The distances keep the digits of terms near 1e6.
            ASSERT_NEAR(whole[2 * i], static_cast<double>(variance),
                        1e-11 * std::max(1.0L, variance));
            ASSERT_NEAR(whole[2 * i + 1], static_cast<double>(m / w), 1e-12);
        }
        // Going on from any bar gives the bits of the whole series.
        for (std::size_t resume = 1; resume < n; resume += 13) {
            Moments again({spread.data(), mean.data()}, 1, w);
            again.slide(resume, n, [&](std::size_t i, bool defined, const Moments::Values& v) {
                ASSERT_GE(i, resume);
                ASSERT_EQ(defined ? v[0] : -2.0, whole[2 * i]) << "from " << resume << " bar " << i;
                ASSERT_EQ(defined ? v[1] : -2.0, whole[2 * i + 1]) << "from " << resume;
            });
        }
    }
}

}  // namespace
