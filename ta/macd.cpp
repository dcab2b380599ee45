// The differences of two averages of one series: the absolute and percentage
// price oscillators, MACD and its variants, and TRIX.
#include "kernels/seeded_average.h"
#include "kernels/tolerance.h"
#include "ta/momentum.h"
#include "ta/moving_average.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace ta {
namespace {

using kernels::EmaStage;
using kernels::smoothing_constant;

struct Periods {
    int fast, slow;
    int fast_type, slow_type;
};

// TA-Lib takes the shorter period as the fast one whatever the order given.
Periods ordered(Periods p) {
    if (p.slow < p.fast) {
        std::swap(p.fast, p.slow);
        std::swap(p.fast_type, p.slow_type);
    }
    return p;
}

// The fast and slow averages, each from the first bar of the series on,
// answer(i, fast, slow) at each bar from the slow one's first.  Both are
// kept in the state columns, then the state of each, and from bar `from` on
// they go on from there.
template <typename Answer>
std::size_t two_averages(const Inputs& in, const double* p, double* const* state, std::size_t from,
                         Answer answer) {
    const int type = static_cast<int>(p[2]);
    const Periods t = ordered({static_cast<int>(p[0]), static_cast<int>(p[1]), type, type});
    double* const fast = state[0];
    double* const slow = state[1];
    const int k = moving_average_state_columns(type);
    moving_average(type, t.fast, in.real, in.n, fast, state + 2, from);
    const std::size_t begin =
        moving_average(type, t.slow, in.real, in.n, slow, state + 2 + k, from);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) answer(i, fast[i], slow[i]);
    return begin;
}

// MACD with exponential averages of smoothing constants kf and ks.  The fast
// average starts slow - fast bars late, so that both take their seeds, the
// means of their first bars, at bar slow - 1; the signal is the exponential
// average of period signal of the line from there.  The three averages
// after each bar go to the state columns after the outputs, and from a bar
// past the first output bar on they go on from those of the bar before.
std::size_t exponential_macd(const Inputs& in, int fast, double kf, int slow, double ks, int signal,
                             double* const* out, std::size_t from) {
    const std::size_t first = static_cast<std::size_t>(slow) - 1;
    const std::size_t begin = first + static_cast<std::size_t>(signal) - 1;
    if (in.n <= begin) return in.n;
    double* const* state = out + 3;
    EmaStage e[3] = {EmaStage(fast, kf), EmaStage(slow, ks), EmaStage(signal)};
    EmaStage &f = e[0], &s = e[1], &line = e[2];
    const std::size_t fast_from = static_cast<std::size_t>(slow - fast);
    std::size_t i = 0;
    if (from > begin) {
        for (int k = 0; k < 3; ++k) e[k].resume(state[k][from - 1]);
        i = from;
    }
    for (; i < in.n; ++i) {
        s.feed(in.real[i]);
        if (i >= fast_from) f.feed(in.real[i]);
        if (i < first) continue;
        const double macd = f.value() - s.value();
        // A signal of one bar is the line itself.
        if (signal > 1 && !line.feed(macd)) continue;
        const double sig = signal > 1 ? line.value() : macd;
        out[0][i] = macd;
        out[1][i] = sig;
        out[2][i] = macd - sig;
        for (int k = 0; k < 3; ++k) state[k][i] = e[k].value();
    }
    return begin;
}

}  // namespace

int two_averages_state(const double* p) {
    return 2 + 2 * moving_average_state_columns(static_cast<int>(p[2]));
}

std::size_t compute_apo(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return two_averages(in, p, out + 1, from, [out](std::size_t i, double fast, double slow) {
        out[0][i] = fast - slow;
    });
}

// 100 (fast - slow) / slow, 0 where the slow average is 0.
std::size_t compute_ppo(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return two_averages(in, p, out + 1, from, [&in, out](std::size_t i, double fast, double slow) {
        out[0][i] = near_zero(slow, in.real[i]) ? 0.0 : (fast - slow) / slow * 100.0;
    });
}

std::size_t compute_macd(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const Periods t = ordered({static_cast<int>(p[0]), static_cast<int>(p[1]), 0, 0});
    return exponential_macd(in, t.fast, smoothing_constant(t.fast), t.slow,
                            smoothing_constant(t.slow), static_cast<int>(p[2]), out, from);
}

// MACD of 12 and 26 bars with the fixed constants 0.15 and 0.075.
std::size_t compute_macdfix(const Inputs& in, const double* p, double* const* out,
                            std::size_t from) {
    return exponential_macd(in, 12, 0.15, 26, 0.075, static_cast<int>(p[0]), out, from);
}

// MACD with averages by type.  As in MACD, each average starts as late as it
// can to have its first output at the later of their first bars.  The fast and slow
// averages and the line are kept in the state columns, then the states of
// the fast, slow and signal averages; from bar `from` on they go on from
// there.
std::size_t compute_macdext(const Inputs& in, const double* p, double* const* out,
                            std::size_t from) {
    const Periods t = ordered({static_cast<int>(p[0]), static_cast<int>(p[2]),
                               static_cast<int>(p[1]), static_cast<int>(p[3])});
    const int signal_type = static_cast<int>(p[5]);
    const int signal = static_cast<int>(p[4]);
    const std::size_t lf = moving_average_lookback(t.fast_type, t.fast);
    const std::size_t ls = moving_average_lookback(t.slow_type, t.slow);
    const std::size_t first = std::max(lf, ls);
    const std::size_t begin = first + moving_average_lookback(signal_type, signal);
    if (in.n <= begin) return in.n;
    if (from <= begin) from = 0;
    double* const fast = out[3];
    double* const slow = out[4];
    double* const line = out[5];
    double* const* const fast_state = out + 6;
    double* const* const slow_state = fast_state + moving_average_state_columns(t.fast_type);
    double* const* const signal_state = slow_state + moving_average_state_columns(t.slow_type);
    moving_average_from(t.fast_type, t.fast, in.real, in.n, first, fast, fast_state, from);
    moving_average_from(t.slow_type, t.slow, in.real, in.n, first, slow, slow_state, from);
    for (std::size_t i = std::max(first, from); i < in.n; ++i) line[i] = fast[i] - slow[i];
    moving_average_from(signal_type, signal, line, in.n, begin, out[1], signal_state, from);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) {
        out[0][i] = line[i];
        out[2][i] = line[i] - out[1][i];
    }
    return begin;
}

int macdext_state(const double* p) {
    int k = 3;
    for (const double m : {p[1], p[3], p[5]})
        k += moving_average_state_columns(static_cast<int>(m));
    return k;
}

// TRIX: the one-bar rate of change in percent of the triple exponential
// average (each seeded with the mean of its first t inputs), from bar
// 3 (t - 1) + 1.  The three averages and the value they make go to the
// state columns after each bar, and from a bar past the first output bar on they
// go on from those of the bar before.
std::size_t compute_trix(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const int t = static_cast<int>(p[0]);
    const std::size_t begin = 3 * (static_cast<std::size_t>(t) - 1) + 1;
    if (in.n <= begin) return in.n;
    double* const* state = out + 1;
    EmaStage e[3] = {EmaStage(t), EmaStage(t), EmaStage(t)};
    double before = 0.0;
    std::size_t i = 0;
    if (from > begin) {
        for (int k = 0; k < 3; ++k) e[k].resume(state[k][from - 1]);
        before = state[3][from - 1];
        i = from;
    }
    for (; i < in.n; ++i) {
        double now = in.real[i];
        // An average of one bar is the series itself.
        if (t > 1) {
            if (!(e[0].feed(now) && e[1].feed(e[0].value()) && e[2].feed(e[1].value()))) continue;
            now = e[2].value();
        }
        if (i >= begin) out[0][i] = before != 0.0 ? (now / before - 1.0) * 100.0 : 0.0;
        before = now;
        for (int k = 0; k < 3; ++k) state[k][i] = e[k].value();
        state[3][i] = now;
    }
    return begin;
}

}  // namespace ta
