// Volatility measures defined by their authors alone: Dreiss' choppiness
// index, Martin's ulcer index, the average daily range, Bollinger's %B and
// band width, and the z-score of a window.
#include "kernels/logarithms.h"
#include "ta/bar_quantities.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/statistic.h"
#include "ta/wide.h"
#include "ta/window_extremes.h"

#include <cmath>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Volatility Indicators";

// scale ln x[i] in place of each x[i] of [from, n), in a loop that goes wide.
void scaled_logs(double* x, std::size_t from, std::size_t n, double scale) {
    for (std::size_t i = from; i < n; ++i) x[i] = scale * kernels::log(x[i]);
}

// 100 log10(the sum of the t true ranges / (highest high - lowest low of
// the t bars)) / log10(t), as 100 ln(...) / ln t: from bar t, NaN for a
// window without range.
std::size_t chop(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const std::vector<double> range =
        series(in.n, 1, [&](std::size_t i) { return true_range(in, i); });
    window_sum(range.data() + 1, false, in.n - 1, t, out[0] + 1);
    const auto quotients = [&](std::size_t i, double highest, double lowest) {
        out[0][i] = quotient(out[0][i], highest - lowest);
    };
    // Over whole numbers the oldest of equal extremes is as good and quicker.
    if (in.whole)
        window_extremes<double, kernels::Ties::kOldest>(in.high, in.low, 1, in.n, t, quotients);
    else
        window_extremes<double>(in.high, in.low, 1, in.n, t, quotients);
    wide<scaled_logs>(in.build, out[0], t, in.n, 100.0 / kernels::log(static_cast<double>(t)));
    return t;
}

// The root of the mean over t bars of the squared drawdown in percent,
// 100 (x - highest) / highest, the highest of the t bars ending at each:
// from bar 2 (t - 1), NaN after a highest of 0.  The highest, the squares
// and the state of their sum are its state columns.
std::size_t ulcer(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const std::size_t first = t - 1;
    const std::size_t begin = 2 * first;
    if (in.n <= begin) return in.n;
    double* highest = out[1];
    double* square = out[2];
    // The highest of each window is its own: only the new bars' are taken.
    const std::size_t start = std::max(first, from), skip = start - first;
    window_extreme_values(in.real + skip, in.n - skip, t, Extreme::kHighest, highest + skip);
    for (std::size_t i = start; i < in.n; ++i) {
        const double drawdown = 100.0 * quotient(in.real[i] - highest[i], highest[i]);
        square[i] = drawdown * drawdown;
    }
    double* state[] = {out[3] + first, out[4] + first, out[5] + first};
    window_sum(square + first, false, in.n - first, t, out[0] + first, state,
               from > first ? from - first : 0);
    const double w = static_cast<double>(t);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) out[0][i] = std::sqrt(out[0][i] / w);
    return begin;
}

// SMA(high - low, t).
std::size_t adr(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const std::vector<double> range =
        series(in.n, 0, [&](std::size_t i) { return in.high[i] - in.low[i]; });
    const std::size_t begin = window_sum(range.data(), false, in.n, t, out[0]);
    const double w = static_cast<double>(t);
    for (std::size_t i = begin; i < in.n; ++i) out[0][i] /= w;
    return begin;
}

// The SMA of the t bars ending at each bar and nbdev population deviations
// of them, the bands of bbands over an SMA: (the middle, the distance of
// the bands from it) at bar i >= t - 1, then f(i, middle, distance) into
// out.  From bar t - 1.
template <class F>
std::size_t bands(const Inputs& in, const double* params, double* out, F f) {
    const std::size_t t = whole(params[0]);
    std::vector<double> sum(in.n);
    window_sum(in.real, in.whole, in.n, t, sum.data());
    const std::size_t begin = dispersion(in.real, in.whole, in.n, t, out);
    const double w = static_cast<double>(t);
    const double k = params[1] / w;
    for (std::size_t i = begin; i < in.n; ++i) out[i] = f(i, sum[i] / w, k * std::sqrt(out[i]));
    return begin;
}

// (x - lower) / (upper - lower): 1 at the upper band, 0 at the lower; NaN
// where the bands meet.
std::size_t percentb(const Inputs& in, const double* params, double* const* out) {
    return bands(in, params, out[0], [&](std::size_t i, double middle, double distance) {
        return quotient(in.real[i] - (middle - distance), 2.0 * distance);
    });
}

// (upper - lower) / middle; NaN where the middle is 0.
std::size_t bbw(const Inputs& in, const double* params, double* const* out) {
    return bands(in, params, out[0], [](std::size_t, double middle, double distance) {
        return quotient(2.0 * distance, middle);
    });
}

// (x - SMA(x, t)) / the population deviation of the t bars, as
// (t x - Sx) / sqrt(t Sxx - Sx^2): NaN for a flat window.
std::size_t zscore(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    std::vector<double> sum(in.n);
    window_sum(in.real, in.whole, in.n, t, sum.data());
    const std::size_t begin = dispersion(in.real, in.whole, in.n, t, out[0]);
    const double w = static_cast<double>(t);
    for (std::size_t i = begin; i < in.n; ++i)
        out[0][i] = quotient(w * in.real[i] - sum[i], std::sqrt(out[0][i]));
    return begin;
}

constexpr Param kDeviations{"nbdev", ParamType::kReal, 2.0, 0, kMaxPeriod};

constexpr Function kRows[] = {
    {"adr", kGroup, kHigh | kLow, {period(14, 1)}, {kValue}, adr, kPeriodWindow},
    {"bbw", kGroup, kReal, {period(20), kDeviations}, {kRatio}, bbw, kPeriodWindow},
    {"chop", kGroup, kHigh | kLow | kClose, {period(14)}, {kRatio}, chop, kPeriodBack},
    {"percentb", kGroup, kReal, {period(20), kDeviations}, {kRatio}, percentb, kPeriodWindow},
    recurrence<ulcer, 1, 2 + kernels::kWindowSumColumns>(
        {"ulcer", kGroup, kReal, {period(14)}, {kRatio}}),
    {"zscore", "Statistic Functions", kReal, {period(20)}, {kRatio}, zscore, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kAuthorVolatilityFunctions{kRows};

}  // namespace ta
