// The windowed indicators slid along the bars: at every bar of every store,
// started at any bar, each answers the point computation's value (the window
// started afresh at that bar) to the bit and answers exactly the bars where
// the point computation succeeds; on
// random walks, 32-bit extremes, flat and much-tied prices, with windows of
// one bar, of the whole store and beyond it, and at the lengths where the
// point computation's double sums stop being exact.
#include "tests/unit/fixtures.h"

#include "indicators/windows.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace {

// Generators build small stores of bars, and each test hands the same series to a window class and
// to the matching calc function. Most tests go through expect_slides_as_point, which finds the
// first answering bar from the point computation, checks the window's first() against it, then
// starts copies of the window at several bars and steps them with next(). Doubles are compared by
// their bits, so a difference in rounding fails. The last two tests work apart from that helper:
// one looks at first() alone for series of unequal length, the other compares the last three bars
// of very long stores.
struct Bars {
    std::string name;
    indicators::Series open, high, low, close, volume;
    std::int64_t size() const { return static_cast<std::int64_t>(close.size()); }
};

// A random walk with small steps: many equal closes and tied extremes.
Bars walk(int n, std::uint64_t seed) {
    // The standard fixes the sequence of mt19937_64, and each draw below stands in a statement of
    // its own, so a seed gives the same bars on any platform.
    std::mt19937_64 random(seed);
    Bars b;
    b.name = "walk";
    std::int32_t close = 1000;
    for (int i = 0; i < n; ++i) {
        const auto step = [&](int spread) {
            // The remainder runs from 0 to 2 * spread, so a spread of 3 gives -3 to 3. The cast
            // comes first because the draw is unsigned.
            return static_cast<std::int32_t>(random() % (2 * spread + 1)) - spread;
        };
        const std::int32_t open = close + step(3);
        close = open + step(3);
        b.open.push_back(open);
        // step(2) + 2 lies between 0 and 4, so the high is at or above both open and close; the
        // low mirrors it.
        b.high.push_back(std::max(open, close) + step(2) + 2);
        b.low.push_back(std::min(open, close) - step(2) - 2);
        b.close.push_back(close);
        b.volume.push_back(static_cast<std::int32_t>(random() % 1000));
    }
    return b;
}

// Any 32-bit values, the limits often; highs below lows and negative volumes
// included.
Bars wild(int n, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    const std::int32_t limits[] = {kMin, kMax, 0, -1, 1};
    auto value = [&] {
        // Half of the draws pick a limit; the others keep the low 32 bits of the draw. The
        // difference of two such values can need 33 bits.
        return random() % 2 ? limits[random() % 5] : static_cast<std::int32_t>(random());
    };
    Bars b;
    b.name = "wild";
    for (int i = 0; i < n; ++i) {
        b.open.push_back(value());
        b.high.push_back(value());
        b.low.push_back(value());
        b.close.push_back(value());
        b.volume.push_back(value());
    }
    return b;
}

// Prices from three values: ties everywhere.
Bars few(int n, std::uint64_t seed) {
    std::mt19937_64 random(seed);
    Bars b;
    b.name = "few";
    for (int i = 0; i < n; ++i) {
        const auto p = static_cast<std::int32_t>(random() % 3);
        // Drawn apart from p, so the open may lie outside the bar: with p 0 the high is 1, while
        // the open can be 2.
        b.open.push_back(static_cast<std::int32_t>(random() % 3));
        b.high.push_back(p + 1);
        b.low.push_back(p - 1);
        b.close.push_back(p);
        b.volume.push_back(static_cast<std::int32_t>(random() % 3));
    }
    return b;
}

// With every price at 50, ranges and price changes are zero, and so is any divisor made of them.
// The window must then fail or answer just as the point computation does.
Bars flat(int n) {
    Bars b;
    b.name = "flat";
    for (int i = 0; i < n; ++i) {
        for (indicators::Series* s : {&b.open, &b.high, &b.low, &b.close}) s->push_back(50);
        b.volume.push_back(7);
    }
    return b;
}

std::vector<Bars> stores() { return {walk(90, 1), wild(60, 2), few(70, 3), flat(30), walk(1, 4)}; }

// The periods tried on a store of n bars: the smallest, a few short ones,
// the whole store and beyond, and some that are never valid.
std::vector<int> periods(std::int64_t n) {
    const int whole = static_cast<int>(n);
    // For 30 bars the lengths around the whole are 29, 30 and 31; in a small store some lengths
    // repeat. kMax makes a sum such as t + 1 overflow if it is done in 32 bits.
    return {1, 2, 3, 5, 8, 13, whole - 1, whole, whole + 1, 0, -1, kMax};
}

// Comparing bits tells 0.0 from -0.0 and lets a NaN equal the same NaN, neither of which == does.
void expect_same(double slid, double point, std::int64_t e) {
    EXPECT_EQ(bits(slid), bits(point)) << "bar " << e << ": " << slid << " vs " << point;
}

// For windows with several outputs. Doubles are compared by bits as above, other types, such as
// the 32-bit integers of HlbandWindow, by value.
template <typename T, std::size_t K>
void expect_same(const std::array<T, K>& slid, const std::array<T, K>& point, std::int64_t e) {
    for (std::size_t k = 0; k < K; ++k) {
        if constexpr (std::is_same_v<T, double>) {
            EXPECT_EQ(bits(slid[k]), bits(point[k])) << "bar " << e << " output " << k;
        } else {
            EXPECT_EQ(slid[k], point[k]) << "bar " << e << " output " << k;
        }
    }
}

// The window, started at its first bar and at later ones, against point(e,
// answer), which returns 0 where the point computation answers.
template <typename W, typename Point>
void expect_slides_as_point(const W& made, std::int64_t n, Point point) {
    using Answer = decltype(std::declval<W&>().start(0));
    // n stands for no answering bar and stays when the loop finds none, as for a period that is
    // never valid.
    std::int64_t first = n;
    for (std::int64_t e = 0; e < n; ++e) {
        Answer answer{};
        if (point(e, answer) == 0) {
            first = e;
            break;
        }
    }
    // The window names its answering bars by their first one alone, which is enough only if the
    // point computation succeeds at every later bar, so that is asserted here. A failed ASSERT
    // leaves this function, not the calling test.
    for (std::int64_t e = first; e < n; ++e) {
        Answer answer{};
        ASSERT_EQ(point(e, answer), 0) << "the point computation fails at bar " << e;
    }
    // A first() at or past the end is cut down to n, the value that first holds when no bar
    // answers.
    ASSERT_EQ(std::min(made.first(), n), first);
    // With first 4 and n 30 the starts are 4, 5 and 17. When no bar answers, first is n, and all
    // three are skipped.
    for (const std::int64_t from : {first, first + 1, (first + n) / 2}) {
        if (from >= n) continue;
        // Each run takes a copy of the unused window, so state left by an earlier run cannot hide
        // a mistake in start().
        W window = made;
        for (std::int64_t e = from; e < n; ++e) {
            Answer expected{};
            point(e, expected);
            // next() takes no bar and answers the one after the last, so the loop has to visit
            // every bar in turn. Sliding to the end lets an error carried along in the window's
            // state show up later.
            expect_same(e == from ? window.start(e) : window.next(), expected, e);
        }
    }
}

// One double answer of a calculator computation.
template <typename Compute>
auto single(Compute compute) {
    // Turns the reference that expect_slides_as_point passes into the pointer calc writes through.
    // The tests' lambdas hold their series and periods by reference, so the result must not
    // outlive the loop pass that made it.
    return [compute](std::int64_t e, double& out) { return compute(e, &out); };
}

TEST(Windows, SimpleWeightedAndVolumeWeightedAverages) {
    for (const Bars& b : stores()) {
        for (int t : periods(b.size())) {
            SCOPED_TRACE(b.name + " t " + std::to_string(t));
            // Volume and high are averaged as well as close. When x is the volume, the volumes are
            // weighted by themselves.
            for (const indicators::Series* x : {&b.close, &b.volume, &b.high}) {
                expect_slides_as_point(
                    indicators::SmaWindow(t, *x), b.size(),
                    single([&](auto e, double* out) { return calc.sma(t, *x, e, out); }));
                expect_slides_as_point(
                    indicators::WmaWindow(t, *x), b.size(),
                    single([&](auto e, double* out) { return calc.wma(t, *x, e, out); }));
                expect_slides_as_point(indicators::VwmaWindow(t, *x, b.volume), b.size(),
                                       single([&](auto e, double* out) {
                                           return calc.vwma(t, *x, b.volume, e, out);
                                       }));
            }
        }
    }
}

TEST(Windows, PsychologicalLineAndRankCorrelation) {
    for (const Bars& b : stores()) {
        for (int t : periods(b.size())) {
            SCOPED_TRACE(b.name + " t " + std::to_string(t));
            for (const indicators::Series* x : {&b.close, &b.volume}) {
                expect_slides_as_point(
                    indicators::PsychologicalWindow(t, *x), b.size(),
                    single([&](auto e, double* out) { return calc.psychological(t, *x, e, out); }));
                expect_slides_as_point(
                    indicators::RciWindow(t, *x), b.size(),
                    single([&](auto e, double* out) { return calc.rci(t, *x, e, out); }));
            }
        }
    }
}

TEST(Windows, RankCorrelationOverManyBlocks) {
    // Blocks of 2t bars are rebuilt every t bars: long stores with short
    // windows cross hundreds of them.
    for (const Bars& b : {walk(3000, 5), few(2000, 6), wild(1500, 7)}) {
        // In 3000 bars a window of 4 means about 750 rebuilds and one of 999 about three. In the
        // store of 1500 bars a block of 2 * 999 reaches past the end.
        for (int t : {1, 2, 4, 25, 200, 999}) {
            SCOPED_TRACE(b.name + " t " + std::to_string(t));
            expect_slides_as_point(
                indicators::RciWindow(t, b.close), b.size(),
                single([&](auto e, double* out) { return calc.rci(t, b.close, e, out); }));
        }
    }
}

TEST(Windows, RangeOscillators) {
    for (const Bars& b : stores()) {
        for (int t : periods(b.size())) {
            SCOPED_TRACE(b.name + " t " + std::to_string(t));
            expect_slides_as_point(
                indicators::RangePlaceWindow(indicators::RangePlaceWindow::kStochasticK, t, b.high,
                                             b.low, b.close),
                b.size(), single([&](auto e, double* out) {
                    return calc.stc_k(t, b.high, b.low, b.close, e, out);
                }));
            expect_slides_as_point(
                indicators::RangePlaceWindow(indicators::RangePlaceWindow::kWilliamsR, t, b.high,
                                             b.low, b.close),
                b.size(), single([&](auto e, double* out) {
                    return calc.williams_r(t, b.high, b.low, b.close, e, out);
                }));
            expect_slides_as_point(indicators::UltimateWindow(t, b.high, b.low, b.close), b.size(),
                                   single([&](auto e, double* out) {
                                       return calc.ultimate_osi(t, b.high, b.low, b.close, e, out);
                                   }));
            // m takes the value of t too, so lengths that are invalid or beyond the store are
            // tried for it as well.
            for (int m : {1, 2, 3, t}) {
                SCOPED_TRACE("m " + std::to_string(m));
                expect_slides_as_point(indicators::StochasticDWindow(t, m, b.high, b.low, b.close),
                                       b.size(), single([&](auto e, double* out) {
                                           return calc.stc_d(t, m, b.high, b.low, b.close, e, out);
                                       }));
                // The constructor with y is held against stc_sd, the one without it against stc_d.
                // A y of 0 checks that both sides agree on a length of no bars.
                for (int y : {1, 3, m, 0}) {
                    expect_slides_as_point(
                        indicators::StochasticDWindow(t, m, y, b.high, b.low, b.close), b.size(),
                        single([&](auto e, double* out) {
                            return calc.stc_sd(t, m, y, b.high, b.low, b.close, e, out);
                        }));
                }
            }
        }
    }
}

TEST(Windows, BandsAndTrendLines) {
    for (const Bars& b : stores()) {
        for (int t : periods(b.size())) {
            SCOPED_TRACE(b.name + " t " + std::to_string(t));
            expect_slides_as_point(indicators::HlbandWindow(t, b.high, b.low), b.size(),
                                   [&](std::int64_t e, std::array<std::int32_t, 3>& out) {
                                       return calc.hlband(t, b.high, b.low, e, &out[0], &out[1],
                                                          &out[2]);
                                   });
            expect_slides_as_point(indicators::AroonWindow(t, b.high, b.low), b.size(),
                                   [&](std::int64_t e, std::array<double, 3>& out) {
                                       return calc.aroon(t, b.high, b.low, e, &out[0], &out[1],
                                                         &out[2]);
                                   });
            // The pair {t, 3} makes the first two lengths equal; in the others a stays small while
            // t runs, so t falls both below and above it.
            for (const auto& [a, c] : std::vector<std::pair<int, int>>{{1, 1}, {2, 5}, {t, 3}}) {
                expect_slides_as_point(
                    indicators::IchimokuWindow(a, t, c, b.high, b.low), b.size(),
                    [&, a = a, c = c](std::int64_t e, std::array<double, 4>& out) {
                        return calc.ichimoku(a, t, c, b.high, b.low, e, &out[0], &out[1], &out[2],
                                             &out[3]);
                    });
            }
        }
    }
}

TEST(Windows, VolumeIndicators) {
    for (const Bars& b : stores()) {
        for (int t : periods(b.size())) {
            SCOPED_TRACE(b.name + " t " + std::to_string(t));
            // One window class serves three ratios, and the lambda below picks the calc function.
            // A kind added to this list without a branch there would be compared with wvr.
            for (indicators::VolumeRatio ratio :
                 {indicators::VolumeRatio::kVr1, indicators::VolumeRatio::kVr2,
                  indicators::VolumeRatio::kWvr}) {
                expect_slides_as_point(indicators::VolumeRatioWindow(ratio, t, b.close, b.volume),
                                       b.size(), single([&](auto e, double* out) {
                                           return ratio == indicators::VolumeRatio::kVr1
                                                      ? calc.vr1(t, b.close, b.volume, e, out)
                                                  : ratio == indicators::VolumeRatio::kVr2
                                                      ? calc.vr2(t, b.close, b.volume, e, out)
                                                      : calc.wvr(t, b.close, b.volume, e, out);
                                       }));
            }
            expect_slides_as_point(indicators::CmfWindow(t, b.high, b.low, b.close, b.volume),
                                   b.size(), single([&](auto e, double* out) {
                                       return calc.cmf(t, b.high, b.low, b.close, b.volume, e, out);
                                   }));
        }
    }
}

TEST(Windows, StochasticRsi) {
    for (const Bars& b : stores()) {
        for (int t : periods(b.size())) {
            for (int k : {1, 2, 4, t}) {
                SCOPED_TRACE(b.name + " t " + std::to_string(t) + " k " + std::to_string(k));
                expect_slides_as_point(indicators::StochRsiWindow(t, k, b.open, b.close), b.size(),
                                       single([&](auto e, double* out) {
                                           return calc.stochrsi(t, k, b.open, b.close, e, out);
                                       }));
            }
        }
    }
}

TEST(Windows, UnequalSeriesAnswerNoBar) {
    const Bars b = walk(20, 8);
    indicators::Series shorter = b.close;
    // This leaves 19 of the 20 bars. The periods below are short against both lengths, so kNoBar
    // comes from the mismatch and not from too few bars.
    shorter.pop_back();
    EXPECT_EQ(indicators::VwmaWindow(3, b.close, shorter).first(), indicators::kNoBar);
    EXPECT_EQ(indicators::RangePlaceWindow(indicators::RangePlaceWindow::kWilliamsR, 3, b.high,
                                           shorter, b.close)
                  .first(),
              indicators::kNoBar);
    EXPECT_EQ(indicators::StochasticDWindow(3, 2, shorter, b.low, b.close).first(),
              indicators::kNoBar);
    EXPECT_EQ(indicators::UltimateWindow(1, b.high, b.low, shorter).first(), indicators::kNoBar);
    EXPECT_EQ(indicators::HlbandWindow(3, b.high, shorter).first(), indicators::kNoBar);
    EXPECT_EQ(
        indicators::VolumeRatioWindow(indicators::VolumeRatio::kVr1, 3, b.close, shorter).first(),
        indicators::kNoBar);
    EXPECT_EQ(indicators::AroonWindow(3, shorter, b.low).first(), indicators::kNoBar);
    EXPECT_EQ(indicators::IchimokuWindow(1, 2, 3, b.high, shorter).first(), indicators::kNoBar);
    EXPECT_EQ(indicators::CmfWindow(3, b.high, b.low, b.close, shorter).first(),
              indicators::kNoBar);
    EXPECT_EQ(indicators::StochRsiWindow(3, 2, shorter, b.close).first(), indicators::kNoBar);
}

// The last bars of a store of 32-bit extremes with windows at the lengths
// where the exact integer sums stop being the point computation's double
// sums, and just past them, where the point computation is asked.
TEST(Windows, WindowsAtTheLimitsOfExactSums) {
    // Starts one window at the third bar from the end and slides it twice, so start() and next()
    // are both tried without recomputing a huge window at every bar of the store.
    auto last_bars = [](const Bars& b, auto make, auto point) {
        auto window = make();
        const std::int64_t from = b.size() - 3;
        ASSERT_GE(from, window.first());
        for (std::int64_t e = from; e < b.size(); ++e) {
            double expected = 0.0;
            ASSERT_EQ(point(e, &expected), 0);
            expect_same(e == from ? window.start(e) : window.next(), expected, e);
        }
    };
    // The lengths are 131071 and 131072. A store of t + 3 bars makes the compared bars t, t + 1
    // and t + 2.
    for (int t : {(1 << 17) - 1, 1 << 17}) {
        const Bars b = wild(t + 3, 9);
        SCOPED_TRACE("rci " + std::to_string(t));
        last_bars(
            b, [&] { return indicators::RciWindow(t, b.close); },
            [&](auto e, double* out) { return calc.rci(t, b.close, e, out); });
    }
    for (int t : {1 << 17, (1 << 17) + 1}) {
        // The first compared bar is 4 * t, so 524288 bars precede it for the smaller t; last_bars
        // asserts that this is enough.
        const Bars b = wild(4 * t + 3, 10);
        SCOPED_TRACE("ultimate_osi " + std::to_string(t));
        last_bars(
            b, [&] { return indicators::UltimateWindow(t, b.high, b.low, b.close); },
            [&](auto e, double* out) {
                return calc.ultimate_osi(t, b.high, b.low, b.close, e, out);
            });
    }
    // A difference of two 32-bit values can reach 2^32 - 1, so 2^20 of them add up to nearly 2^52;
    // a double holds every integer up to 2^53.
    for (int m : {1 << 20, (1 << 20) + 1}) {
        // The first compared bar is m + 1. Chained lengths of 2, m and 2 need 1 + (m - 1) + 1
        // earlier bars, exactly that many, so the second call below fits too.
        const Bars b = wild(m + 4, 11);
        SCOPED_TRACE("stc_d " + std::to_string(m));
        last_bars(
            b, [&] { return indicators::StochasticDWindow(2, m, b.high, b.low, b.close); },
            [&](auto e, double* out) { return calc.stc_d(2, m, b.high, b.low, b.close, e, out); });
        last_bars(
            b, [&] { return indicators::StochasticDWindow(2, m, 2, b.high, b.low, b.close); },
            [&](auto e, double* out) {
                return calc.stc_sd(2, m, 2, b.high, b.low, b.close, e, out);
            });
    }
}

}  // namespace
