// Volatility measures defined by their authors alone: Dreiss' choppiness
// index, Martin's ulcer index, the average daily range, Bollinger's %B and
// band width, and the z-score of a window.
#include "kernels/logarithms.h"
#include "kernels/whole_sums.h"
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

// a / b, NaN where b is 0, in a form that goes wide.
inline double wide_quotient(double a, double b) {
    const double q = a / b;
    return b != 0.0 ? q : kNaN;
}

// The squares of the drawdowns in percent of x from its highest at bars
// [from, n), NaN after a highest of 0: a pass that goes wide.
void drawdown_squares(const double* x, const double* highest, double* square, std::size_t from,
                      std::size_t n) {
    for (std::size_t i = from; i < n; ++i) {
        const double drawdown = 100.0 * wide_quotient(x[i] - highest[i], highest[i]);
        square[i] = drawdown * drawdown;
    }
}

// The roots of the sums at bars [from, n) over w, in place: a pass that
// goes wide.
void roots_of_means(double* sum, std::size_t from, std::size_t n, double w) {
    for (std::size_t i = from; i < n; ++i) sum[i] = std::sqrt(sum[i] / w);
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
    // Within the warm-up the store kept no state: from the first bar.
    if (from <= begin) from = 0;
    double* highest = out[1];
    double* square = out[2];
    // The highest of each window is its own: only the new bars' are taken.
    const std::size_t start = std::max(first, from), skip = start - first;
    window_extreme_values(in.real + skip, in.n - skip, t, Extreme::kHighest, highest + skip);
    wide<drawdown_squares>(in.build, in.real, static_cast<const double*>(highest), square, start,
                           in.n);
    double* state[] = {out[3] + first, out[4] + first, out[5] + first};
    window_sum(square + first, false, in.n - first, t, out[0] + first, state,
               from > first ? from - first : 0);
    wide<roots_of_means>(in.build, out[0], std::max(begin, from), in.n, static_cast<double>(t));
    return begin;
}

// SMA(high - low, t); over whole numbers the sums slide exactly, as
// window_sum sums them.
std::size_t adr(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double w = static_cast<double>(t);
    const auto range = [&](std::size_t i) { return in.high[i] - in.low[i]; };
    if (in.whole) {
        // The sums a block at a time, their quotients wide.
        Blocks sums(t - 1, [&](std::size_t from, std::size_t to, const double* sum) {
            wide<divided>(in.build, sum, out[0] + from, to - from, w);
        });
        kernels::whole_window_sums<1>(
            t - 1, in.n, {t}, range,
            [&](std::size_t i, const double* sum) { sums.put(i, sum[0]); });
        sums.end(in.n);
        return t - 1;
    }
    const std::vector<double> ranges = series(in.n, 0, range);
    const std::size_t begin = window_sum(ranges.data(), false, in.n, t, out[0]);
    for (std::size_t i = begin; i < in.n; ++i) out[0][i] /= w;
    return begin;
}

// What is answered of a window's mean and dispersion.
enum class Answer { kPercentB, kBandWidth, kZScore };

// The answers of n bars from their window sums and t Sxx - Sx^2 in out,
// written in its place: the bands of bbands over an SMA, the SMA and k =
// nbdev / t times the root of the dispersion away from it, or the z-score.
// One pass of many bars side by side.
template <Answer A>
void window_answers(const double* x, const double* sum, double* out, std::size_t n, double w,
                    double k) {
    for (std::size_t i = 0; i < n; ++i) {
        const double root = std::sqrt(out[i]);
        if constexpr (A == Answer::kZScore) {
            out[i] = wide_quotient(w * x[i] - sum[i], root);
        } else {
            const double middle = sum[i] / w;
            const double distance = k * root;
            out[i] = A == Answer::kPercentB
                         ? wide_quotient(x[i] - (middle - distance), 2.0 * distance)
                         : wide_quotient(2.0 * distance, middle);
        }
    }
}

// The window sums and dispersions of the t bars ending at each bar from bar
// t - 1 on, then the answers: k is nbdev / t for the bands.  Over whole
// numbers whose moments fit, both in one pass, exactly as apart, and the
// answers a block of bars at a time.
template <Answer A>
std::size_t window_statistic(const Inputs& in, std::size_t t, double k, double* out) {
    if (in.n < t) return in.n;
    const std::size_t begin = t - 1;
    const double w = static_cast<double>(t);
    const auto answer = [&](const double* sum, std::size_t from, std::size_t to) {
        wide<window_answers<A>>(in.build, in.real + from, sum, out + from, to - from, w, k);
    };
    if (in.whole && kernels::whole_moments_fit(in.real, in.n, t)) {
        Blocks sums(begin, [&](std::size_t from, std::size_t to, const double* sum) {
            answer(sum, from, to);
        });
        kernels::whole_window_moments<1>(
            in.real, begin, in.n, {t},
            [&](std::size_t i, const double* sx, const double* dispersion) {
                out[i] = dispersion[0];
                sums.put(i, sx[0]);
            });
        sums.end(in.n);
        return begin;
    }
    kernels::Reused<double> sum;
    sum->resize(in.n);
    window_sum(in.real, in.whole, in.n, t, sum->data());
    dispersion(in.real, in.whole, in.n, t, out);
    answer(sum->data() + begin, begin, in.n);
    return begin;
}

// (x - lower) / (upper - lower): 1 at the upper band, 0 at the lower; NaN
// where the bands meet.
std::size_t percentb(const Inputs& in, const double* params, double* const* out) {
    const double t = params[0];
    return window_statistic<Answer::kPercentB>(in, whole(t), params[1] / t, out[0]);
}

// (upper - lower) / middle; NaN where the middle is 0.
std::size_t bbw(const Inputs& in, const double* params, double* const* out) {
    const double t = params[0];
    return window_statistic<Answer::kBandWidth>(in, whole(t), params[1] / t, out[0]);
}

// (x - SMA(x, t)) / the population deviation of the t bars, as
// (t x - Sx) / sqrt(t Sxx - Sx^2): NaN for a flat window.
std::size_t zscore(const Inputs& in, const double* params, double* const* out) {
    return window_statistic<Answer::kZScore>(in, whole(params[0]), 0.0, out[0]);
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
