// The kernels against the plainest form of what each computes: the window
// extremes of every algorithm against a scan of each window, on prices with
// many ties, where which bar of equal extremes stands is what tells the
// algorithms apart; the two true ranges on bars whose high lies below their
// low, where they part.
#include "kernels/bar_quantities.h"
#include "kernels/sliding_extremes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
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

}  // namespace
