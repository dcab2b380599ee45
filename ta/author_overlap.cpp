// Overlays defined by their authors alone: Seban's Supertrend, Ehlers'
// fractal adaptive average, McGinley's dynamic, Chande and Kroll's stops,
// Williams' fractals and the pivot levels.
#include "kernels/logarithms.h"
#include "kernels/reused.h"
#include "ta/bar_quantities.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/wide.h"
#include "ta/window_extremes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Overlap Studies";

// The bands lie m ATR(t) above and below (high + low) / 2, ATR as atr computes
// it; each final band only tightens (the upper falls, the lower rises) while
// the close before stayed inside it, and starts again from the bar's own
// band once the close crossed it.  The line is the lower band in an uptrend
// (direction 1) and the upper one in a downtrend (-1): an uptrend turns down
// when the close falls below the lower band, a downtrend up when the close
// rises above the upper one, and the first bar is taken as coming out of a
// downtrend.  From bar t, ATR's first.  ATR and the two final bands are
// its state columns.
std::size_t supertrend(const Inputs& in, const double* params, double* const* out,
                       std::size_t from) {
    const std::size_t t = whole(params[0]);
    const double m = params[1];
    if (in.n <= t) return in.n;
    double* atr = out[2];
    // ATR in the same loop: the bands' choices run beside its chain.
    kernels::WilderStage average(t);
    double upper = 0.0, lower = 0.0;
    bool up = false;
    std::size_t i = 1;
    if (from > t) {
        average.resume(atr[from - 1]);
        upper = out[3][from - 1];
        lower = out[4][from - 1];
        up = out[1][from - 1] > 0.0;
        i = from;
    }
    for (; i < t; ++i) average.feed(true_range(in, i));
    for (; i < in.n; ++i) {
        average.feed(true_range(in, i));
        atr[i] = average.value();
        const double middle = (in.high[i] + in.low[i]) / 2.0;
        const double basic_upper = middle + m * atr[i];
        const double basic_lower = middle - m * atr[i];
        const double before = in.close[i - 1];
        // Each band a minimum or maximum and a choice, without a branch:
        // a band moves or stays as likely as not.
        const bool first = i == t;
        const double tighter_upper = basic_upper < upper ? basic_upper : upper;
        const double tighter_lower = basic_lower > lower ? basic_lower : lower;
        upper = (first | (before > upper)) ? basic_upper : tighter_upper;
        lower = (first | (before < lower)) ? basic_lower : tighter_lower;
        up = (up & !(in.close[i] < lower)) | (!up & (in.close[i] > upper));
        out[0][i] = up ? lower : upper;
        out[1][i] = up ? 1.0 : -1.0;
        out[3][i] = upper;
        out[4][i] = lower;
    }
    return t;
}

// The range (highest high - lowest low) of the t bars ending at each bar
// from from + t - 1 on into range, element i - from for bar i.
void window_range(const Inputs& in, std::size_t from, std::size_t t, std::vector<double>& range) {
    range.resize(in.n - from);
    const auto take = [&](std::size_t i, double high, double low) { range[i - from] = high - low; };
    // Over whole numbers the oldest of equal extremes is as good and quicker.
    if (in.whole)
        window_extremes<double, kernels::Ties::kOldest>(in.high, in.low, from, in.n, t, take);
    else
        window_extremes<double>(in.high, in.low, from, in.n, t, take);
}

// The smoothing constant of each of m windows from the ranges of their
// older part, newer part and whole, written over the whole's: NaN for a
// window without range.  (N1 + N2) / N3 is taken as (older t / (t - h) +
// newer t / h) / all, one division, and the division by ln 2 as a
// product: one loop that goes wide.  weights holds t / (t - h) and t / h.
void frama_alphas(const double* older, const double* newer, double* all, std::size_t m,
                  const double* weights) {
    const double to = weights[0], th = weights[1];
    for (std::size_t k = 0; k < m; ++k) {
        const double n12 = older[k] * to + newer[k] * th;
        const double dimension = kernels::log(n12 / all[k]) * std::numbers::log2e;
        const double alpha = std::min(std::max(kernels::exp(-4.6 * (dimension - 1.0)), 0.01), 1.0);
        all[k] = n12 > 0.0 && all[k] > 0.0 ? alpha : kNaN;
    }
}

// Over the t bars, h = floor(t / 2) the newer half and t - h the older:
// N1 = range of the older / (t - h), N2 = range of the newer / h,
// N3 = range of all t / t, the dimension D = ln((N1 + N2) / N3) / ln 2,
// alpha = exp(-4.6 (D - 1)) within 0.01 .. 1 and the average
// alpha C + (1 - alpha) previous, from the close at bar t - 1.  A flat
// window leaves D undefined: NaN, the average going on from its value before,
// which is its state column.
std::size_t frama(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const std::size_t h = t / 2;
    if (in.n < t) return in.n;
    // The ranges of the windows that end from bar `first` on.
    const std::size_t start = from > t ? from : t;
    const std::size_t first = start - t;
    // In memory the thread reuses: a series asked again allocates nothing.
    kernels::Reused<double> all, newer, odd;
    window_range(in, first, t, *all);
    window_range(in, first, h, *newer);
    // An even t has halves of one length: the older is the newer h bars before.
    if (t - h != h) window_range(in, first, t - h, *odd);
    const std::vector<double>& older = t - h == h ? *newer : *odd;
    const double wt = static_cast<double>(t);
    const double weights[] = {wt / static_cast<double>(t - h), wt / static_cast<double>(h)};
    double* const alpha = all->data() + (start - first);
    wide<frama_alphas>(in.build, older.data() + (start - h - first),
                       newer->data() + (start - first), alpha, in.n - start, weights);
    double average = from > t ? out[1][from - 1] : in.close[t - 1];
    out[0][t - 1] = out[1][t - 1] = in.close[t - 1];
    for (std::size_t i = start; i < in.n; ++i) {
        out[1][i] = average;
        const double a = alpha[i - start];
        if (std::isnan(a)) {
            out[0][i] = kNaN;
            continue;
        }
        average = a * in.close[i] + (1.0 - a) * average;
        out[0][i] = out[1][i] = average;
    }
    return t - 1;
}

// M + (x - M) / (k t (x / M)^4), M the value before, from x at bar 0; NaN
// where M or x is 0 or the step is not finite, the dynamic going on from
// its value before, which is its state column.  The step is taken as
// ((x - M) / (k t)) (M / x)^4 with the reciprocals off the chain from bar to
// bar: four products and a sum on it, where two quotients stood.
std::size_t mcgd(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    if (in.n == 0) return 0;
    const double per_kt = 1.0 / (params[1] * params[0]);
    const double* x = in.real;
    double dynamic = from > 0 ? out[1][from - 1] : x[0];
    for (std::size_t i = from; i < in.n; ++i) {
        if (i > 0) {
            const double q = dynamic * (1.0 / x[i]);
            const double q2 = q * q;
            const double step = ((x[i] - dynamic) * per_kt) * (q2 * q2);
            if (x[i] == 0.0 || dynamic == 0.0 || !std::isfinite(step)) {
                out[0][i] = kNaN;
                out[1][i] = dynamic;
                continue;
            }
            dynamic = finite_or_nan(dynamic + step);
        }
        out[0][i] = dynamic;
        out[1][i] = dynamic;
    }
    return 0;
}

// The first stops over p bars, highest high - x ATR(p) and lowest low +
// x ATR(p), from bar p; the long stop the highest of the first over q bars,
// the short stop the lowest of the second, from bar p + q - 1.  The ATR and
// the first stops are its state columns.
std::size_t cksp(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t p = whole(params[0]);
    const double x = params[1];
    const std::size_t q = whole(params[2]);
    const std::size_t begin = p + q - 1;
    if (in.n <= begin) return in.n;
    if (from <= begin) from = 0;
    double* atr = out[2];
    double* high = out[3];
    double* low = out[4];
    // The first stops from bar max(from, p) on, the stops from max(from,
    // begin); ATR in the same loop as the first stops, beside its chain.
    const std::size_t first = std::max(from, p);
    kernels::WilderStage average(p);
    if (from > 0) {
        average.resume(atr[from - 1]);
    } else {
        for (std::size_t i = 1; i < p; ++i) average.feed(true_range(in, i));
    }
    kernels::value_extremes(in.high, in.low, in.whole, first + 1 - p, in.n, p,
                            [&](std::size_t i, double highest, double lowest) {
                                average.feed(true_range(in, i));
                                atr[i] = average.value();
                                high[i] = highest - x * atr[i];
                                low[i] = lowest + x * atr[i];
                            });
    // Over whole prices the first stops hold no NaN or -0 either.
    kernels::value_extremes(high, low, in.whole, std::max(from, begin) + 1 - q, in.n, q,
                            [&](std::size_t i, double highest, double lowest) {
                                out[0][i] = highest;
                                out[1][i] = lowest;
                            });
    return begin;
}

// Bar c = i - p is an up fractal where its high is above the highs of the p
// bars on each side (a down fractal: its low below their lows), written at
// bar i, which confirms it: the high (the low) there, no value elsewhere;
// from bar 2p.  One pass: the extremes of the p bars before c are those of
// the window that ended p + 1 bars before i, kept in a ring of p + 1.
std::size_t fractal(const Inputs& in, const double* params, double* const* out) {
    const std::size_t p = whole(params[0]);
    if (in.n <= 2 * p) return in.n;
    kernels::Reused<double> ring;
    ring->resize(2 * (p + 1));
    double* highest = ring->data();
    double* lowest = highest + (p + 1);
    std::size_t slot = 0;  // the ring's slot of the window ending p + 1 bars before
    kernels::value_extremes(in.high, in.low, in.whole, 0, in.n, p,
                            [&](std::size_t i, double high_after, double low_after) {
                                if (i >= 2 * p) {
                                    // Without a branch on the prices.
                                    const std::size_t c = i - p;
                                    const double high = in.high[c], low = in.low[c];
                                    const bool up = (high > highest[slot]) & (high > high_after);
                                    const bool down = (low < lowest[slot]) & (low < low_after);
                                    out[0][i] = choose(up, high, kAbsent);
                                    out[1][i] = choose(down, low, kAbsent);
                                }
                                highest[slot] = high_after;
                                lowest[slot] = low_after;
                                slot = slot == p ? 0 : slot + 1;
                            });
    return 2 * p;
}

std::size_t fractal_reach(const double* params, const CandleSettings*) {
    return 2 * whole(params[0]);
}

enum PivotMethod { kClassic, kFibonacci, kCamarilla, kWoodie, kDemark };
constexpr const char* kPivotMethods[] = {"classic", "fibonacci", "camarilla",
                                         "woodie",  "demark",    nullptr};

// The levels pp r1 r2 r3 s1 s2 s3 of the bar before's O H L C, R its range:
// classic pp = (H + L + C) / 3, r1 = 2pp - L, s1 = 2pp - H, r2 = pp + R,
// s2 = pp - R, r3 = H + 2(pp - L), s3 = L - 2(H - pp); Woodie's the same
// from pp = (H + L + 2C) / 4; Fibonacci's pp -+ 0.382 R, 0.618 R and R;
// Camarilla's C -+ 1.1 R / 12, / 6 and / 4 about the classic pp; DeMark's
// X = 2H + L + C after a rise (C > O), H + 2L + C after a fall, H + L + 2C
// else, pp = X / 4, r1 = X / 2 - L, s1 = X / 2 - H and no other level.
// From bar 1.
std::size_t pivots(const Inputs& in, const double* params, double* const* out) {
    if (in.n < 2) return in.n;
    const auto method = static_cast<PivotMethod>(params[0]);
    for (std::size_t i = 1; i < in.n; ++i) {
        const double o = in.open[i - 1], h = in.high[i - 1], l = in.low[i - 1];
        const double c = in.close[i - 1], r = h - l;
        double pp = (h + l + c) / 3.0;
        double level[7];  // pp r1 r2 r3 s1 s2 s3
        switch (method) {
        case kFibonacci:
            level[1] = pp + 0.382 * r, level[2] = pp + 0.618 * r, level[3] = pp + r;
            level[4] = pp - 0.382 * r, level[5] = pp - 0.618 * r, level[6] = pp - r;
            break;
        case kCamarilla:
            level[1] = c + 1.1 * r / 12.0, level[2] = c + 1.1 * r / 6.0,
            level[3] = c + 1.1 * r / 4.0;
            level[4] = c - 1.1 * r / 12.0, level[5] = c - 1.1 * r / 6.0,
            level[6] = c - 1.1 * r / 4.0;
            break;
        case kDemark: {
            const double x = c > o ? 2.0 * h + l + c : c < o ? h + 2.0 * l + c : h + l + 2.0 * c;
            pp = x / 4.0;
            level[1] = x / 2.0 - l, level[4] = x / 2.0 - h;
            level[2] = level[3] = level[5] = level[6] = kAbsent;
            break;
        }
        default:
            if (method == kWoodie) pp = (h + l + 2.0 * c) / 4.0;
            level[1] = 2.0 * pp - l, level[2] = pp + r, level[3] = h + 2.0 * (pp - l);
            level[4] = 2.0 * pp - h, level[5] = pp - r, level[6] = l - 2.0 * (h - pp);
        }
        level[0] = pp;
        for (std::size_t k = 0; k < 7; ++k) out[k][i] = level[k];
    }
    return 1;
}

std::size_t pivots_reach(const double*, const CandleSettings*) { return 1; }

constexpr Function pivot_row() {
    Function row{"pivots",
                 kGroup,
                 kOpen | kHigh | kLow | kClose,
                 {},
                 {{"pp"}, {"r1"}, {"r2"}, {"r3"}, {"s1"}, {"s2"}, {"s3"}},
                 pivots,
                 reach_back<pivots_reach>};
    row.choice = {"method", kPivotMethods};
    return row;
}

constexpr Function kRows[] = {
    recurrence<supertrend, 2, 3>({"supertrend",
                                  "Overlap Studies",
                                  kHigh | kLow | kClose,
                                  {period(10, 1), multiplier("multiplier", 3)},
                                  {{"line"}, {"direction", OutputType::kInteger}}}),
    recurrence<cksp, 2, 3>({"cksp",
                            kGroup,
                            kHigh | kLow | kClose,
                            {period("atrperiod", 10, 1),
                             {"multiplier", ParamType::kReal, 1, 0, 1e6},
                             period("stopperiod", 9, 1)},
                            {{"long"}, {"short"}}}),
    recurrence<frama, 1, 1>({"frama", kGroup, kHigh | kLow | kClose, {period(16)}, {kValue}}),
    {"fractal",
     kGroup,
     kHigh | kLow,
     {period(2, 1)},
     {{"up"}, {"down"}},
     fractal,
     reach_back<fractal_reach>},
    pivot_row(),
    recurrence<mcgd, 1, 1>({"mcgd",
                            kGroup,
                            kReal,
                            {period(10, 1), {"factor", ParamType::kReal, 0.6, 0.01, 100}},
                            {kValue}}),
};

}  // namespace

constinit const std::span<const Function> kAuthorOverlapFunctions{kRows};

}  // namespace ta
