// TA-Lib's moving averages, each one pass over the series.
#include "ta/moving_average.h"

#include <cmath>

#include "kernels/seeded_average.h"
#include "kernels/sliding_sums.h"
#include "kernels/weighted_average.h"
#include "ta/function.h"
#include "ta/hilbert.h"

namespace ta {
namespace {

using kernels::EmaStage;
using kernels::TrailingSum;

// The bar a chain of stages first defined at bar begin is fed from: bar 0,
// or bar from with each stage going on from its value at bar from - 1 in
// the state columns, when there are columns and from lies past begin.
template <class Stage>
std::size_t resume_stages(Stage* stages, int k, const double* const* state, std::size_t from,
                          std::size_t begin) {
    if (!state || from <= begin) return 0;
    for (int j = 0; j < k; ++j) stages[j].resume(state[j][from - 1]);
    return from;
}

// The stages' values at bar i into the state columns, when there are any.
template <class Stage>
void keep_stages(const Stage* stages, int k, double* const* state, std::size_t i) {
    if (!state) return;
    for (int j = 0; j < k; ++j) state[j][i] = stages[j].value();
}

// Its state is the sum it carries to the next bar.
std::size_t simple(int t, const double* x, std::size_t n, double* out, double* const* state,
                   std::size_t from) {
    const std::size_t begin = static_cast<std::size_t>(t) - 1;
    TrailingSum sum(x, t);
    std::size_t i = 0;
    if (state && from > begin) {
        sum.resume(state[0][from - 1]);
        i = from;
    }
    for (; i < n; ++i) {
        const double s = sum.add(i);
        if (i >= begin) out[i] = s / t;
        if (state) state[0][i] = sum.carried();
    }
    return first_output_bar(begin, n);
}

// Its own output is its state.
std::size_t exponential(int t, const double* x, std::size_t n, double* out, bool resumable,
                        std::size_t from) {
    const std::size_t begin = moving_average_lookback(kEma, t);
    EmaStage e(t);
    for (std::size_t i = resume_stages(&e, 1, resumable ? &out : nullptr, from, begin); i < n; ++i)
        if (e.feed(x[i])) out[i] = e.value();
    return first_output_bar(begin, n);
}

// Weights t for the newest bar down to 1 for the oldest of the window
// (kernels/weighted_average.h); its state is both sums.
std::size_t weighted(int t, const double* x, std::size_t n, double* out, double* const* state,
                     std::size_t from) {
    const std::size_t w = static_cast<std::size_t>(t);
    kernels::WeightedAverage average(w);
    std::size_t i = 0;
    if (state && from >= w) {
        average.resume(state[0][from - 1], state[1][from - 1]);
        i = from;
    }
    for (; i < n; ++i) {
        if (average.feed(x[i], i >= w ? x[i - w] : 0.0)) out[i] = average.value();
        if (state) {
            state[0][i] = average.weighted();
            state[1][i] = average.sum();
        }
    }
    return first_output_bar(w - 1, n);
}

// 2 EMA - EMA(EMA), each EMA seeded with the mean of its first t inputs.
std::size_t double_exponential(int t, const double* x, std::size_t n, double* out,
                               double* const* state, std::size_t from) {
    const std::size_t begin = moving_average_lookback(kDema, t);
    EmaStage e[2] = {EmaStage(t), EmaStage(t)};
    for (std::size_t i = resume_stages(e, 2, state, from, begin); i < n; ++i) {
        if (e[0].feed(x[i]) && e[1].feed(e[0].value())) {
            out[i] = 2.0 * e[0].value() - e[1].value();
            keep_stages(e, 2, state, i);
        }
    }
    return first_output_bar(begin, n);
}

// 3 EMA - 3 EMA(EMA) + EMA(EMA(EMA)).
std::size_t triple_exponential(int t, const double* x, std::size_t n, double* out,
                               double* const* state, std::size_t from) {
    const std::size_t begin = moving_average_lookback(kTema, t);
    EmaStage e[3] = {EmaStage(t), EmaStage(t), EmaStage(t)};
    for (std::size_t i = resume_stages(e, 3, state, from, begin); i < n; ++i) {
        if (e[0].feed(x[i]) && e[1].feed(e[0].value()) && e[2].feed(e[1].value())) {
            out[i] = 3.0 * e[0].value() - 3.0 * e[1].value() + e[2].value();
            keep_stages(e, 3, state, i);
        }
    }
    return first_output_bar(begin, n);
}

// The simple average of a simple average: periods (t + 1) / 2 twice for an
// odd t, t / 2 and t / 2 + 1 for an even one, so triangular weights over t
// bars.  The outer sum slides by the inner sum now less the one p2 bars ago,
// which a second inner sum lagging p2 bars behind gives.
// Its state is the three sums.
std::size_t triangular(int t, const double* x, std::size_t n, double* out, double* const* state,
                       std::size_t from) {
    const int p1 = t % 2 ? (t + 1) / 2 : t / 2;
    const int p2 = t % 2 ? p1 : p1 + 1;
    const std::size_t inner_begin = static_cast<std::size_t>(p1) - 1;
    const std::size_t lag = static_cast<std::size_t>(p2);
    const std::size_t begin = static_cast<std::size_t>(t) - 1;
    const double divisor = static_cast<double>(p1) * p2;
    TrailingSum inner(x, p1), lagging(x, p1);
    double outer = 0.0;
    std::size_t i = 0;
    if (state && from > begin) {
        inner.resume(state[0][from - 1]);
        lagging.resume(state[1][from - 1]);
        outer = state[2][from - 1];
        i = from;
    }
    for (; i < n; ++i) {
        const double s = inner.add(i);
        if (i >= inner_begin) outer += s;
        if (i >= lag) {
            const double old = lagging.add(i - lag);
            if (i - lag >= inner_begin) outer -= old;
        }
        if (i >= begin) out[i] = outer / divisor;
        if (state) {
            state[0][i] = inner.carried();
            state[1][i] = lagging.carried();
            state[2][i] = outer;
        }
    }
    return first_output_bar(begin, n);
}

// Kaufman's adaptive average: the efficiency ratio er = |x[i] - x[i - t]|
// over the sum of the t absolute one-bar changes (1 when that sum is no
// larger than the signed change, as over a flat window) sets the constant
// (er (2/3 - 2/31) + 2/31)^2 of one smoothing step.  It starts from the bar
// before its first output.  Its state is its output and the sliding path,
// kept in a state column.
std::size_t kaufman(int t, const double* x, std::size_t n, double* out, double* const* state,
                    std::size_t from) {
    const std::size_t w = static_cast<std::size_t>(t);
    if (n <= w) return n;
    constexpr double fast = 2.0 / 3.0;
    constexpr double slow = 2.0 / 31.0;
    double path = 0.0;
    double kama = x[w - 1];
    std::size_t first = w;
    if (state && from > w) {
        first = from;
        path = state[0][from - 1];
        kama = out[from - 1];
    } else {
        for (std::size_t i = 1; i < w; ++i) path += std::fabs(x[i] - x[i - 1]);
    }
    for (std::size_t i = first; i < n; ++i) {
        // The oldest change leaves before the newest comes in, as in TA-Lib:
        // the order shows where the path is about as small as the change.
        if (i > w) path -= std::fabs(x[i - w] - x[i - w - 1]);
        path += std::fabs(x[i] - x[i - 1]);
        const double move = x[i] - x[i - w];
        // A path within 1e-14 of 0 (what sliding leaves of a flat window) is
        // TA-Lib's zero: the efficiency is 1 there.  Otherwise TA-Lib weighs
        // the path against the signed move and takes the size of their
        // ratio, so a path that rounding leaves below a fall, or below 0,
        // still divides it (an efficiency above 1).
        const double er =
            path <= move || (-1e-14 < path && path < 1e-14) ? 1.0 : std::fabs(move / path);
        const double c = er * (fast - slow) + slow;
        kama += c * c * (x[i] - kama);
        out[i] = kama;
        if (state) state[0][i] = path;
    }
    return w;
}

}  // namespace

// Tillson's T3: six chained EMAs e1..e6 and
// c1 e6 + c2 e5 + c3 e4 + c4 e3 with c1 = -v^3, c2 = 3v^2 + 3v^3,
// c3 = -6v^2 - 3v - 3v^3, c4 = 1 + 3v + v^3 + 3v^2 (v the volume factor).
std::size_t t3(int t, double v, const double* x, std::size_t n, double* out, double* const* state,
               std::size_t from) {
    const std::size_t begin = moving_average_lookback(kT3, t);
    const double v2 = v * v, v3 = v2 * v;
    const double c1 = -v3, c2 = 3.0 * v2 + 3.0 * v3, c3 = -6.0 * v2 - 3.0 * v - 3.0 * v3,
                 c4 = 1.0 + 3.0 * v + v3 + 3.0 * v2;
    EmaStage e[6] = {EmaStage(t), EmaStage(t), EmaStage(t), EmaStage(t), EmaStage(t), EmaStage(t)};
    for (std::size_t i = resume_stages(e, 6, state, from, begin); i < n; ++i) {
        double y = x[i];
        int k = 0;
        while (k < 6 && e[k].feed(y)) y = e[k++].value();
        if (k < 6) continue;
        out[i] = c1 * e[5].value() + c2 * e[4].value() + c3 * e[3].value() + c4 * e[2].value();
        keep_stages(e, 6, state, i);
    }
    return first_output_bar(begin, n);
}

std::size_t moving_average_lookback(int m, int t) {
    if (t <= 1) return 0;
    if (m == kMama) return kMamaLookback;
    const std::size_t span = static_cast<std::size_t>(t) - 1;
    switch (m) {
    case kDema: return 2 * span;
    case kTema: return 3 * span;
    case kKama: return span + 1;
    case kT3: return 6 * span;
    default: return span;
    }
}

std::size_t moving_average(int m, int t, const double* x, std::size_t n, double* out,
                           double* const* state, std::size_t from) {
    if (t <= 1) {
        for (std::size_t i = 0; i < n; ++i) out[i] = x[i];
        return 0;
    }
    switch (m) {
    case kSma: return simple(t, x, n, out, state, from);
    case kEma: return exponential(t, x, n, out, state != nullptr, from);
    case kWma: return weighted(t, x, n, out, state, from);
    case kDema: return double_exponential(t, x, n, out, state, from);
    case kTema: return triple_exponential(t, x, n, out, state, from);
    case kTrima: return triangular(t, x, n, out, state, from);
    case kKama: return kaufman(t, x, n, out, state, from);
    case kMama: return mama(kMamaFastLimit, kMamaSlowLimit, x, n, out, nullptr, state, from);
    default: return t3(t, kT3VolumeFactor, x, n, out, state, from);
    }
}

}  // namespace ta

namespace ta {

std::size_t moving_average_from(int m, int t, const double* x, std::size_t n, std::size_t begin,
                                double* out, double* const* state, std::size_t from) {
    if (begin >= n) return n;
    const std::size_t skip = begin - moving_average_lookback(m, t);
    // The state columns seen from where the average starts.
    double* shifted[kMaxAverageStateColumns] = {};
    for (int k = 0; state && k < moving_average_state_columns(m); ++k) shifted[k] = state[k] + skip;
    moving_average(m, t, x + skip, n - skip, out + skip, state ? shifted : nullptr,
                   from > skip ? from - skip : 0);
    return begin;
}

}  // namespace ta
