// Averages that Tulip Indicators draws over the prices: Hull's, Chande's
// variable index dynamic average, the volume-weighted average, Wilder's
// average and the zero-lag exponential average.
#include "kernels/whole_sums.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/statistic.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Overlap Studies";

// hma's inputs of n bars, 2 WMA(x, t / 2) - WMA(x, t), from the weighted
// sums of the two averages over their divisors: a pass that goes wide.
void hull_inputs(const double* half, const double* full, double* inputs, std::size_t n,
                 double half_divisor, double full_divisor) {
    for (std::size_t i = 0; i < n; ++i)
        inputs[i] = 2.0 * (half[i] / half_divisor) - full[i] / full_divisor;
}

// WMA(2 WMA(x, t / 2) - WMA(x, t), floor(sqrt t)): the first value at bar
// t - 1 + floor(sqrt t) - 1.  The averages' sums and the last one's inputs
// after each bar are its state columns: the first two averages slide in one
// pass, their values and the last one's in passes that go wide, its sums
// in one between.
std::size_t hma(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const std::size_t h = t / 2;
    const auto root = static_cast<std::size_t>(std::sqrt(static_cast<double>(t)));
    const std::size_t begin = t + root - 2;
    if (in.n <= begin) return in.n;
    const double* x = in.real;
    WeightedAverage half(h), full(t), hull(root);
    double* inputs = out[7];
    std::size_t start = 0;
    if (from > begin) {
        half.resume(out[1][from - 1], out[2][from - 1]);
        full.resume(out[3][from - 1], out[4][from - 1]);
        hull.resume(out[5][from - 1], out[6][from - 1]);
        start = from;
    }
    const auto keep = [&](std::size_t i) {
        out[1][i] = half.weighted();
        out[2][i] = half.sum();
        out[3][i] = full.weighted();
        out[4][i] = full.sum();
    };
    std::size_t i = start;
    for (; i < std::min(t, in.n); ++i) {
        half.feed(x[i], i >= h ? x[i - h] : 0.0);
        full.feed(x[i], 0.0);
        keep(i);
    }
    for (; i < in.n; ++i) {
        half.slide(x[i], x[i - h]);
        full.slide(x[i], x[i - t]);
        keep(i);
    }
    // The hull's inputs from the bar the full average is first defined.
    const std::size_t first = std::max(start, t - 1);
    wide<hull_inputs>(in.build, static_cast<const double*>(out[1] + first),
                      static_cast<const double*>(out[3] + first), inputs + first, in.n - first,
                      half.divisor(), full.divisor());
    std::fill(out[5] + start, out[5] + first, 0.0);
    std::fill(out[6] + start, out[6] + first, 0.0);
    for (i = first; i < in.n; ++i) {
        // The input root bars before leaves (none while there is none).
        if (i >= t - 1 + root)
            hull.slide(inputs[i], inputs[i - root]);
        else
            hull.feed(inputs[i], 0.0);
        out[5][i] = hull.weighted();
        out[6][i] = hull.sum();
    }
    const std::size_t answered = std::max(start, begin);
    wide<divided>(in.build, static_cast<const double*>(out[5] + answered), out[0] + answered,
                  in.n - answered, hull.divisor());
    return begin;
}

// vidya's constants k of n bars, the root of the short window's dispersion
// times scale2 over the long one's, in place of the first: a pass that goes
// wide.
void smoothing_ratios(double* dispersion, const double* long_dispersion, std::size_t n,
                      double scale2) {
    for (std::size_t i = 0; i < n; ++i) {
        const double q = dispersion[i] * scale2 / long_dispersion[i];
        dispersion[i] = std::sqrt(long_dispersion[i] != 0.0 ? q : kNaN);
    }
}

// Seeded with the value at bar L - 2 (L the longer period), then at each
// bar (1 - k) previous + k x with k = alpha x the standard deviation over
// the short period over that over the long one.  A flat long window
// leaves k undefined: NaN, and the average goes on from the last value,
// which after each bar is its state column.  Over whole numbers the
// dispersions are exact, each of its own window: from a bar `from` on only
// the windows of the bars from there are taken.
std::size_t vidya(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t s = whole(params[0]);
    const std::size_t l = whole(params[1]);
    const double alpha = params[2];
    const std::size_t longest = std::max(s, l);
    const std::size_t begin = longest - 2;
    if (in.n <= begin) return in.n;
    double* averages = out[1];
    const std::size_t start = in.whole && from > begin + 1 ? from : begin + 1;
    // The first bar of each window read, and so of its dispersions.
    const auto skip = [&](std::size_t w) { return in.whole ? start - (w - 1) : 0; };
    const std::size_t short_skip = skip(s), long_skip = skip(l);
    // The long window's dispersion goes to the output, each element read
    // before the average takes its place.
    kernels::Reused<double> short_dispersion;
    short_dispersion->resize(in.n - short_skip);
    double* ratio = short_dispersion->data();  // bar i at element i - short_skip
    double* long_dispersion = out[0];
    // Over whole numbers whose moments fit, both windows in one pass.
    const std::size_t base = start + 1 - longest;
    if (in.whole && kernels::whole_moments_fit(in.real + base, in.n - base, longest)) {
        kernels::whole_window_moments<2>(
            in.real + base, longest - 1, in.n - base, {s, l},
            [&](std::size_t k, const double*, const double* dispersions) {
                ratio[k + base - short_skip] = dispersions[0];
                long_dispersion[k + base] = dispersions[1];
            });
    } else {
        dispersion(in.real + short_skip, in.whole, in.n - short_skip, s, ratio);
        dispersion(in.real + long_skip, in.whole, in.n - long_skip, l, long_dispersion + long_skip);
    }
    // The deviations' ratio is sqrt(Ds) / s over sqrt(Dl) / l.
    const double scale = alpha * static_cast<double>(l) / static_cast<double>(s);
    wide<smoothing_ratios>(in.build, ratio + (start - short_skip),
                           static_cast<const double*>(long_dispersion + start), in.n - start,
                           scale * scale);
    double average = in.real[begin];
    if (start > begin + 1) {
        average = averages[start - 1];
    } else {
        out[0][begin] = averages[begin] = average;
    }
    for (std::size_t i = start; i < in.n; ++i) {
        const double k = ratio[i - short_skip];
        if (!std::isnan(k)) average = (1.0 - k) * average + k * in.real[i];
        out[0][i] = std::isnan(k) ? kNaN : average;
        averages[i] = average;
    }
    return begin;
}

// vwma's plain double sums of whole prices and volumes from bar i on,
// going on from sums without an error that are those of the bars before
// (the t - 1 newest once the window is full): false, with nothing to go
// on from, where they are not those or a product, or t of them, passes
// 2^52.  Where it is true the compensated sums would have added exactly
// (each error staying as it is), and these are their bits; each slides by
// the difference of its newest and oldest terms, one addition a bar on its
// chain.
bool exact_vwma(const Inputs& in, std::size_t t, std::size_t i, double* const* out) {
    const auto product = [&](std::size_t j) { return in.close[j] * in.volume[j]; };
    double sum = 0.0, volumes = 0.0, largest = 0.0;
    for (std::size_t j = i >= t ? i + 1 - t : 0; j < i; ++j) {
        sum += product(j);
        volumes += in.volume[j];
        largest = std::max(largest, std::fabs(product(j)));
    }
    if (i > 0 && !(out[2][i - 1] == 0.0 && out[4][i - 1] == 0.0 && sum == out[1][i - 1] &&
                   volumes == out[3][i - 1]))
        return false;
    const std::size_t from = i;
    for (; i + 1 < t; ++i) {
        sum += product(i);
        volumes += in.volume[i];
        largest = std::max(largest, std::fabs(product(i)));
        out[1][i] = sum;
        out[3][i] = volumes;
    }
    for (; i < in.n; ++i) {
        const std::size_t oldest = i + 1 - t;
        const double newest = product(i);
        out[0][i] = quotient(sum + newest + 0.0, volumes + in.volume[i] + 0.0);
        sum += newest - product(oldest);
        volumes += in.volume[i] - in.volume[oldest];
        largest = std::max(largest, std::fabs(newest));
        out[1][i] = sum;
        out[3][i] = volumes;
    }
    if (!(largest * static_cast<double>(t) <= 0x1p52)) return false;
    std::fill(out[2] + from, out[2] + in.n, 0.0);
    std::fill(out[4] + from, out[4] + in.n, 0.0);
    return true;
}

// The sum of close x volume over the sum of volume; NaN without volume.
// The two compensated sums after each bar are its state columns.
std::size_t vwma(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    // Within the warm-up the store kept no state: from the first bar.
    if (from < t) from = 0;
    if (in.whole && exact_vwma(in, t, from, out)) return t - 1;
    CompensatedSum traded, volume;
    std::size_t i = 0;
    if (from > 0) {
        traded.resume(out[1][from - 1], out[2][from - 1]);
        volume.resume(out[3][from - 1], out[4][from - 1]);
        i = from;
    }
    for (; i < in.n; ++i) {
        traded += in.close[i] * in.volume[i];
        volume += in.volume[i];
        if (i + 1 >= t) {
            out[0][i] = quotient(traded.value(), volume.value());
            traded -= in.close[i + 1 - t] * in.volume[i + 1 - t];
            volume -= in.volume[i + 1 - t];
        }
        out[1][i] = traded.sum();
        out[2][i] = traded.error();
        out[3][i] = volume.sum();
        out[4][i] = volume.error();
    }
    return t - 1;
}

// Wilder's average, seeded with the mean of the first t values, then
// (1 - 1 / t) previous + x / t; its own output is its state.
std::size_t rma(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const int period = static_cast<int>(params[0]);
    const auto t = static_cast<std::size_t>(period);
    Blend average(t, 1.0 / period);
    std::size_t i = 0;
    if (from > t - 1) {
        average.resume(out[0][from - 1]);
        i = from;
    }
    for (; i < in.n; ++i)
        if (average.feed(in.real[i])) out[0][i] = average.value();
    return std::min(t - 1, in.n);
}

// The exponential average of 2 x - x `lag` bars before, lag = (t - 1) / 2,
// seeded with the value at bar lag - 1 (bar 0 when the lag is 0); its own
// output is its state.
std::size_t zlema(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const int t = static_cast<int>(params[0]);
    const std::size_t lag = static_cast<std::size_t>(t - 1) / 2;
    const std::size_t begin = lag > 0 ? lag - 1 : 0;
    if (in.n <= begin) return in.n;
    const double k = smoothing_constant(t);
    const double* x = in.real;
    std::size_t i = begin + 1;
    if (from > begin) {
        i = from;
    } else {
        out[0][begin] = x[begin];
    }
    double average = out[0][i - 1];
    for (; i < in.n; ++i) {
        average = (1.0 - k) * average + k * (2.0 * x[i] - x[i - lag]);
        out[0][i] = average;
    }
    return begin;
}

constexpr Function kRows[] = {
    recurrence<hma, 1, 7>({"hma", kGroup, kReal, {period(9)}, {kValue}}),
    recurrence<rma, 1, 0>({"rma", kGroup, kReal, {period(14, 1)}, {kValue}}),
    recurrence<vidya, 1, 1>({"vidya",
                             kGroup,
                             kReal,
                             {period("fastperiod", 2, 1),
                              period("slowperiod", 5, 2),
                              {"alpha", ParamType::kReal, 0.2, 0, 1}},
                             {kValue}}),
    recurrence<vwma, 1, 4>({"vwma", kGroup, kClose | kVolume, {period(20, 1)}, {kValue}}),
    recurrence<zlema, 1, 0>({"zlema", kGroup, kReal, {period(20)}, {kValue}}),
};

}  // namespace

constinit const std::span<const Function> kTulipOverlapFunctions{kRows};

}  // namespace ta
