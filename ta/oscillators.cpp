// The range oscillators: where the close stands in the window's range
// (Williams' %R, the stochastics' %K) and the ultimate oscillator.
#include "kernels/sliding_extremes.h"
#include "kernels/sliding_sums.h"
#include "kernels/tolerance.h"
#include "ta/momentum.h"
#include "ta/moving_average.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <memory>

namespace ta {

using kernels::Ties;
using kernels::TrailingSum;
using kernels::window_extremes;
using kernels::window_sums;
namespace {

// The average of type m and period t of a line x defined from bar from on,
// its state kept in the columns at state and going on from bar `resume` on
// (moving_average_from's).
std::size_t line_average(int m, int t, const double* x, std::size_t from, std::size_t n,
                         double* out, double* const* state, std::size_t resume) {
    return moving_average_from(m, t, x, n, from + moving_average_lookback(m, t), out, state,
                               resume);
}

// scale times the share of the range of each window of t bars from bar from
// on that part(i, highest, lowest) takes, into out; 0 for a window without
// range.  TA-Lib divides the part by the range over scale, rounding twice;
// where the series are whole, the range and the part are exact and one
// quotient, rounded once, is as close.
template <typename Part>
std::size_t range_shares(const double* high, const double* low, std::size_t from, std::size_t n,
                         std::size_t t, double scale, bool whole, Part part, double* out) {
    const auto twice_rounded = [=](std::size_t i, double highest, double lowest) {
        const double step = (highest - lowest) / scale;
        out[i] = step != 0.0 ? part(i, highest, lowest) / step : 0.0;
    };
    const auto once_rounded = [=](std::size_t i, double highest, double lowest) {
        const double range = highest - lowest;
        out[i] = range != 0.0 ? scale * part(i, highest, lowest) / range : 0.0;
    };
    if (whole) return window_extremes<double, Ties::kOldest>(high, low, from, n, t, once_rounded);
    return window_extremes<double>(high, low, from, n, t, twice_rounded);
}

// %K of period t of bars [from, n) into k, for the windows that end at bar
// `resume` on (every window when resume is 0).
void fast_k_from(const double* high, const double* low, const double* close, std::size_t from,
                 std::size_t n, std::size_t t, bool whole, double* k, std::size_t resume) {
    const std::size_t first = std::max(from, resume > t - 1 ? resume - (t - 1) : 0);
    fast_k_series(high, low, close, first, n, t, whole, k);
}

// The simple averages of period dk of k from bar k_from on, the slow %K, and
// of period dd of it, the slow %D, in one pass: each sum slides as sma's
// does, and what each carries to the next bar goes to its state column as
// sma's does.  The slow %K goes into shown as well from the slow %D's first
// bar.
void simple_slow_lines(const double* k, std::size_t k_from, std::size_t n, int dk, int dd,
                       double* slow_k, double* slow_d, double* shown, double* k_state,
                       double* d_state) {
    const std::size_t slow_from = k_from + static_cast<std::size_t>(dk) - 1;
    const std::size_t begin = slow_from + static_cast<std::size_t>(dd) - 1;
    TrailingSum k_sum(k + k_from, dk), slow_sum(slow_k + slow_from, dd);
    const auto k_add = [&](std::size_t i) {
        const double s = k_sum.add(i - k_from);
        k_state[i] = k_sum.carried();
        return s;
    };
    const auto d_add = [&](std::size_t i) {
        const double d = slow_sum.add(i - slow_from);
        d_state[i] = slow_sum.carried();
        return d;
    };
    const auto bar = [&](std::size_t i) {
        const double s = k_add(i);
        if (i < slow_from) return;
        slow_k[i] = s / dk;
        const double d = d_add(i);
        if (i < begin) return;
        slow_d[i] = d / dd;
        shown[i] = slow_k[i];
    };
    std::size_t i = k_from;
    for (; i < n && i < begin; ++i) bar(i);
    // Then two bars at a time: the divisions bound the pass, and a pair of
    // them is one instruction (each quotient rounded as alone).
    using Pair = double __attribute__((vector_size(16)));
    const double k_period = dk, d_period = dd;
    for (; i + 1 < n; i += 2) {
        const double s = k_add(i);
        const Pair slow = Pair{s, k_add(i + 1)} / k_period;
        slow_k[i] = shown[i] = slow[0];
        slow_k[i + 1] = shown[i + 1] = slow[1];
        const double d = d_add(i);
        const Pair slowest = Pair{d, d_add(i + 1)} / d_period;
        slow_d[i] = slowest[0];
        slow_d[i + 1] = slowest[1];
    }
    if (i < n) bar(i);
}

// Whether %K of whole inputs may be one quotient under averages of types m:
// not where an adaptive average (kama, mama) reads the changes that TA-Lib's
// rounding leaves over flat stretches.
bool k_as_one_quotient(const Inputs& in, std::initializer_list<int> m) {
    return in.whole &&
           std::none_of(m.begin(), m.end(), [](int t) { return t == kKama || t == kMama; });
}

// The first bar of %K of period t over n bars.
std::size_t fast_k_begin(std::size_t n, std::size_t t) { return n < t ? n : t - 1; }

}  // namespace

std::size_t fast_k_series(const double* high, const double* low, const double* close,
                          std::size_t from, std::size_t n, std::size_t t, bool whole, double* out) {
    return range_shares(
        high, low, from, n, t, 100.0, whole,
        [=](std::size_t i, double, double lowest) { return close[i] - lowest; }, out);
}

// The fast stochastic: %K and its average %D, with %K and the state of %D's
// average kept as state columns; from bar `from` on %K takes the windows
// that end at the new bars and %D goes on as ma does over %K.
std::size_t compute_stochf(const Inputs& in, const double* p, double* const* out,
                           std::size_t from) {
    const std::size_t t = bars(p[0]);
    const int m = static_cast<int>(p[2]);
    const int d = static_cast<int>(p[1]);
    const std::size_t k_from = fast_k_begin(in.n, t);
    const std::size_t begin = std::min(k_from + moving_average_lookback(m, d), in.n);
    if (from <= begin) from = 0;
    double* const k = out[2];
    fast_k_from(in.high, in.low, in.close, 0, in.n, t, k_as_one_quotient(in, {m}), k, from);
    line_average(m, d, k, k_from, in.n, out[1], out + 3, from);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) out[0][i] = k[i];
    return begin;
}

int stochf_state(const double* p) {
    return 1 + moving_average_state_columns(static_cast<int>(p[2]));
}

// The slow stochastic: %K smoothed once as the slow %K, and again as the
// slow %D; both %K and the states of both averages kept as state columns.
std::size_t compute_stoch(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const std::size_t t = bars(p[0]);
    const int mk = static_cast<int>(p[2]), dk = static_cast<int>(p[1]);
    const int md = static_cast<int>(p[4]), dd = static_cast<int>(p[3]);
    const std::size_t k_from = fast_k_begin(in.n, t);
    const std::size_t slow_from = std::min(k_from + moving_average_lookback(mk, dk), in.n);
    const std::size_t begin = std::min(slow_from + moving_average_lookback(md, dd), in.n);
    if (from <= begin) from = 0;
    double* const k = out[2];
    double* const slow_k = out[3];
    fast_k_from(in.high, in.low, in.close, 0, in.n, t, k_as_one_quotient(in, {mk, md}), k, from);
    // The whole series of two simple averages in one pass; from a later bar
    // on, each goes on from its sum.
    if (from == 0 && mk == kSma && md == kSma && dk > 1 && dd > 1) {
        simple_slow_lines(k, k_from, in.n, dk, dd, slow_k, out[1], out[0], out[4], out[5]);
        return begin;
    }
    line_average(mk, dk, k, k_from, in.n, slow_k, out + 4, from);
    line_average(md, dd, slow_k, slow_from, in.n, out[1],
                 out + 4 + moving_average_state_columns(mk), from);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) out[0][i] = slow_k[i];
    return begin;
}

int stoch_state(const double* p) {
    return 2 + moving_average_state_columns(static_cast<int>(p[2])) +
           moving_average_state_columns(static_cast<int>(p[4]));
}

// The stochastic RSI as TA-Lib chains it: the fast stochastic of the RSI,
// the RSI standing for the high, the low and the close of each bar.  The
// RSI, its averages, %K and the state of %D's average are kept as state
// columns: from bar `from` on, the RSI goes on from its averages, %K takes
// the windows that end at the new bars, and %D goes on from its state (an
// average of a window type is taken again over the whole of %K).
std::size_t compute_stochrsi(const Inputs& in, const double* p, double* const* out,
                             std::size_t from) {
    double* const rsi = out[2];
    double* const k = out[3 + kRsiStateColumns];
    const std::size_t t = bars(p[1]);
    const std::size_t rsi_from =
        rsi_series(in.real, in.n, bars(p[0]), rsi, out + 3, from, in.build);
    const std::size_t k_from = std::min(rsi_from + t - 1, in.n);
    if (from <= k_from) from = 0;
    fast_k_from(rsi, rsi, rsi, rsi_from, in.n, t, false, k, from);
    const int m = static_cast<int>(p[3]);
    const int d = static_cast<int>(p[2]);
    const std::size_t begin =
        moving_average_from(m, d, k, in.n, k_from + moving_average_lookback(m, d), out[1],
                            out + 4 + kRsiStateColumns, from);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) out[0][i] = k[i];
    return begin;
}

int stochrsi_state(const double* p) {
    return kStochRsiStateColumns - kMaxAverageStateColumns +
           moving_average_state_columns(static_cast<int>(p[3]));
}

// Williams' %R: -100 (highest - close) / (highest - lowest), 0 for a window
// without range.
std::size_t compute_willr(const Inputs& in, const double* p, double* const* out) {
    const double* close = in.close;
    return range_shares(
        in.high, in.low, 0, in.n, bars(p[0]), -100.0, in.whole,
        [=](std::size_t i, double highest, double) { return highest - close[i]; }, out[0]);
}

namespace {

// The buying pressure of bar i (its close above the true low) and its true
// range, the true low and high taking in the close before (i >= 1).
struct Pressure {
    double buying;
    double range;
};
Pressure pressure_of(const Inputs& in, std::size_t i) {
    const double c = in.close[i - 1];
    const double true_low = std::min(in.low[i], c);
    return {in.close[i] - true_low, std::max(in.high[i], c) - true_low};
}

// The sum of the w bars ending at the bar j of a running sum.
double window(const double* running, std::size_t j, std::size_t w) {
    return running[j] - running[j - w];
}

// The ultimate oscillator at bars [start, end) from the running sums up (of
// the pressures) and across (of the ranges) of the bars after base, over
// spans t[0] <= t[1] <= t[2]: 4 A1 + 2 A2 + A3 over one denominator, 7 R1
// R2 R3, in one quotient a bar; 0/0 or an infinity where a window has no
// range.
void ultimate_quotients(const double* up, const double* across, const std::size_t* t,
                        std::size_t base, std::size_t start, std::size_t end, double* out) {
    const std::size_t t0 = t[0], t1 = t[1], t2 = t[2];
    for (std::size_t i = start; i < end; ++i) {
        const std::size_t j = i - base;
        const double b0 = window(up, j, t0), r0 = window(across, j, t0);
        const double b1 = window(up, j, t1), r1 = window(across, j, t1);
        const double b2 = window(up, j, t2), r2 = window(across, j, t2);
        const double r12 = r1 * r2;
        const double weighted = 4.0 * (b0 * r12) + 2.0 * (b1 * (r0 * r2)) + b2 * (r0 * r1);
        out[i] = 100.0 * (weighted / (7.0 * (r0 * r12)));
    }
}

// The ultimate oscillator of a store's bars.  Their pressures and ranges are
// whole numbers, so a window's sums are differences of running sums, exact
// below 2^53: each segment of 2^19 bars runs them afresh from t3 bars before
// it.  The quotients go wide; a window without range (R1 is the least)
// weighs nothing, which a pass after each segment puts right.
void whole_ultosc(const Inputs& in, const std::size_t* t, double* out) {
    constexpr std::size_t kSegment = std::size_t{1} << 19;
    const std::size_t n = in.n, room = std::min(n, kSegment + t[2]);
    const std::unique_ptr<double[]> running(new double[2 * room]);
    double* const up = running.get();  // up[j]: the pressures of bars base + 1 .. base + j
    double* const across = up + room;  // the same of the ranges
    for (std::size_t start = t[2]; start < n; start += kSegment) {
        const std::size_t end = std::min(n, start + kSegment), base = start - t[2];
        double b = 0.0, r = 0.0;
        up[0] = across[0] = 0.0;
        for (std::size_t i = base + 1; i < end; ++i) {
            const Pressure bar = pressure_of(in, i);
            up[i - base] = b += bar.buying;
            across[i - base] = r += bar.range;
        }
        wide<ultimate_quotients>(in.build, up, across, t, base, start, end, out);
        // Without range the quotient is 0/0 or an infinity; with it, finite.
        for (std::size_t i = start; i < end; ++i) {
            if (std::isfinite(out[i])) continue;
            const std::size_t j = i - base;
            const double b1 = window(up, j, t[1]), r1 = window(across, j, t[1]);
            const double b2 = window(up, j, t[2]), r2 = window(across, j, t[2]);
            const double weighted =
                (r1 != 0.0 ? 2.0 * (b1 / r1) : 0.0) + (r2 != 0.0 ? b2 / r2 : 0.0);
            out[i] = 100.0 * (weighted / 7.0);
        }
    }
}

}  // namespace

// The ultimate oscillator: the buying pressure over the true range summed
// over three spans, the shortest weighted 4, the middle 2, the longest 1,
// whatever order the periods come in.
std::size_t compute_ultosc(const Inputs& in, const double* p, double* const* out) {
    std::size_t t[3] = {bars(p[0]), bars(p[1]), bars(p[2])};
    std::sort(t, t + 3);
    if (in.n <= t[2]) return in.n;
    if (in.whole) {
        whole_ultosc(in, t, out[0]);
        return t[2];
    }
    const std::unique_ptr<double[]> pressures(new double[2 * in.n]);
    double* buying = pressures.get();
    double* range = buying + in.n;
    for (std::size_t i = 1; i < in.n; ++i) {
        const Pressure bar = pressure_of(in, i);
        buying[i] = bar.buying;
        range[i] = bar.range;
    }
    window_sums<2, 3>(
        {buying, range}, {t[0], t[1], t[2]}, 1, in.n, [&](std::size_t i, const double* sum) {
            if (i < t[2]) return;
            const auto ratio = [&](double b, double r) {
                return near_zero(r, in.close[i]) ? 0.0 : b / r;
            };
            const double weighted =
                4.0 * ratio(sum[0], sum[3]) + 2.0 * ratio(sum[1], sum[4]) + ratio(sum[2], sum[5]);
            out[0][i] = 100.0 * (weighted / 7.0);
        });
    return t[2];
}

}  // namespace ta
