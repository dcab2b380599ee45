// Oscillators defined by their authors alone: Blau's true strength index,
// Botes and Siepman's vortex, the KDJ stochastic, Coppock's curve, Schaff's
// trend cycle, Connors' RSI, Kaufman's efficiency ratio, Elder's ray,
// Williams' accelerator, Ehlers' relative vigor index, centre of gravity and
// Laguerre RSI, LazyBear's wave trend and squeeze momentum, the QQE and
// DeMark's sequential.
#include "kernels/order_window.h"
#include "ta/bar_quantities.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/momentum.h"
#include "ta/moving_average.h"
#include "ta/statistic.h"
#include "ta/wide.h"
#include "ta/window_extremes.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Momentum Indicators";

// 100 EMA(s, EMA(r, d)) / EMA(s, EMA(r, |d|)), d the move from the bar
// before, and its EMA over the signal period g; both from the signal's
// first bar, as MACD's outputs; NaN where no bar moved.  The five averages
// are its state columns.
std::size_t tsi(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const int r = static_cast<int>(params[0]), s = static_cast<int>(params[1]);
    const int g = static_cast<int>(params[2]);
    const std::size_t second = whole(params[0]), line = second + whole(params[1]) - 1;
    const std::size_t begin = line + whole(params[2]) - 1;
    if (in.n <= begin) return in.n;
    const double* x = in.real;
    EmaChain<5> averages{{EmaStage(r), EmaStage(r), EmaStage(s), EmaStage(s), EmaStage(g)}};
    auto& [move_once, size_once, move, size, signal] = averages.stage;
    double* const* state = out + 2;
    std::size_t i = 1;
    if (from > begin && averages.resume(state, from - 1)) i = from;
    for (; i < in.n; ++i) {
        const double d = x[i] - x[i - 1];
        const double m = ema_step(move_once, d), a = ema_step(size_once, std::fabs(d));
        if (i >= second) {
            const double smoothed_move = ema_step(move, m), smoothed_size = ema_step(size, a);
            if (i >= line) {
                out[0][i] = 100.0 * quotient(smoothed_move, smoothed_size);
                const double sg = ema_step(signal, out[0][i]);
                if (i >= begin) out[1][i] = sg;
            }
        }
        averages.keep(state, i);
    }
    return begin;
}

// The sums over t bars of |high - low before| and |low - high before|, each
// over the sum of the true ranges: from bar t, NaN where no bar had range.
// Over whole numbers the three terms and their sums are exact in doubles in
// any order, and slide in one pass by one difference a bar.
std::size_t vortex(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const auto plus = [&](std::size_t i) { return std::fabs(in.high[i] - in.low[i - 1]); };
    const auto minus = [&](std::size_t i) { return std::fabs(in.low[i] - in.high[i - 1]); };
    const auto range = [&](std::size_t i) { return true_range(in, i); };
    if (in.whole) {
        double up = 0.0, down = 0.0, ranges = 0.0;
        for (std::size_t i = 1; i < in.n; ++i) {
            const bool full = i > t;
            up += plus(i) - (full ? plus(i - t) : 0.0);
            down += minus(i) - (full ? minus(i - t) : 0.0);
            ranges += range(i) - (full ? range(i - t) : 0.0);
            if (i >= t) {
                out[0][i] = quotient(up, ranges);
                out[1][i] = quotient(down, ranges);
            }
        }
        return t;
    }
    const std::size_t n = in.n - 1;
    const auto sum = [&](auto term, double* into) {
        const std::vector<double> x = series(in.n, 1, term);
        window_sum(x.data() + 1, false, n, t, into + 1);
    };
    std::vector<double> ranges(in.n);
    sum(plus, out[0]);
    sum(minus, out[1]);
    sum(range, ranges.data());
    for (std::size_t i = t; i < in.n; ++i) {
        out[0][i] = quotient(out[0][i], ranges[i]);
        out[1][i] = quotient(out[1][i], ranges[i]);
    }
    return t;
}

// Where x stands in [lowest, highest], 0 to 100; NaN for a window without
// range.
double place(double x, double lowest, double highest) {
    return 100.0 * quotient(x - lowest, highest - lowest);
}

// RSV, the close's place in the range of the t bars, smoothed into
// K = ((m1 - 1) K + RSV) / m1 and D = ((m2 - 1) D + K) / m2, both from 50
// before bar t - 1, and J = 3 K - 2 D.  A window without range leaves RSV
// undefined: NaN, and K and D go on from their values before, which after
// each bar are its state columns.
std::size_t kdj(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const double m1 = params[1], m2 = params[2];
    double k = 50.0, d = 50.0;
    std::size_t start = 0;  // the first bar of the first window taken
    if (from >= t) {
        k = out[3][from - 1];
        d = out[4][from - 1];
        start = from + 1 - t;
    }
    window_extremes<double>(in.high, in.low, start, in.n, t,
                            [&](std::size_t i, double highest, double lowest) {
                                const double rsv = place(in.close[i], lowest, highest);
                                if (std::isnan(rsv)) {
                                    out[0][i] = out[1][i] = out[2][i] = kNaN;
                                } else {
                                    k = ((m1 - 1.0) * k + rsv) / m1;
                                    d = ((m2 - 1.0) * d + k) / m2;
                                    out[0][i] = k;
                                    out[1][i] = d;
                                    out[2][i] = 3.0 * k - 2.0 * d;
                                }
                                out[3][i] = k;
                                out[4][i] = d;
                            });
    return first_output_bar(t - 1, in.n);
}

// 100 (x / x t bars before - 1): NaN after a zero x.
double rate_of_change(const double* x, std::size_t i, std::size_t t) {
    return 100.0 * (quotient(x[i], x[i - t]) - 1.0);
}

// WMA(w, ROC(l) + ROC(s)), the rates in percent.  The rates' sums and the
// average's are its state columns.
std::size_t coppock(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t l = whole(params[0]), s = whole(params[1]), w = whole(params[2]);
    const std::size_t first = std::max(l, s);
    const std::size_t begin = first + w - 1;
    if (in.n <= begin) return in.n;
    // Within the warm-up the store kept no state: from the first bar.
    if (from <= begin) from = 0;
    const double* x = in.real;
    double* sum = out[1];
    for (std::size_t i = std::max(first, from); i < in.n; ++i)
        sum[i] = rate_of_change(x, i, l) + rate_of_change(x, i, s);
    // The average's bars and state columns count from the first sum.
    double* state[] = {out[2] + first, out[3] + first};
    moving_average(kWma, static_cast<int>(w), sum + first, in.n - first, out[0] + first, state,
                   from > first ? from - first : 0);
    return begin;
}

// The place of each value of a series x in the range of its t bars, then
// smoothed: v += factor (place - v), from the first place, at bar first.  A
// window without range keeps the place before it (0 before the first), as
// Schaff writes it.  The places are taken a run of bars at a time into
// `places`, the smoothing a bar at a time into out, so that a smoothing of
// these values can go on beside it; past a bar `resume` beyond the first
// both go on from the values there at the bar before.
class SmoothedPlace {
public:
    SmoothedPlace(const double* x, std::size_t first, std::size_t t, double factor, double* out,
                  double* places, std::size_t resume, bool clean)
        : x_(x), first_(first), t_(t), factor_(factor), out_(out), places_(places), clean_(clean) {
        if (resume <= first) return;
        place_ = places[resume - 1];
        v_ = out[resume - 1];
    }
    // The places of the windows ending at bars [from, to).
    void place(std::size_t from, std::size_t to) {
        kernels::value_extremes(x_, x_, clean_, from + 1 - t_, to, t_,
                                [&](std::size_t i, double highest, double lowest) {
                                    const double range = highest - lowest;
                                    if (range > 0.0) place_ = 100.0 * (x_[i] - lowest) / range;
                                    places_[i] = place_;
                                });
    }
    // The smoothing before the first bar taken.
    double start() const { return v_; }
    // The smoothing at bar i from v, that of the bar before, its place
    // taken: each bar in turn.
    double step(double v, std::size_t i) const {
        const double p = places_[i];
        v = i == first_ ? p : v + factor_ * (p - v);
        out_[i] = v;
        return v;
    }

private:
    const double* x_;
    std::size_t first_, t_;
    double factor_;
    double *out_, *places_;
    bool clean_;  // x holds neither NaN nor -0
    double place_ = 0.0;
    double v_ = 0.0;
};

// The MACD line of stc, EMA(fast) - EMA(slow) of x from bar `line` on, a bar
// at a time from bar `at`, its averages kept after each bar.
class MacdLine {
public:
    MacdLine(const double* x, std::size_t line, std::size_t n, const EmaChain<2>& averages,
             double* macd, double* const* state, std::size_t at)
        : x_(x), line_(line), n_(n), at_(at), averages_(averages), macd_(macd), state_(state) {}
    // The line up to bar end.
    void to(std::size_t end) {
        while (at_ < end) step();
    }
    // One bar more, if there is one.
    void ahead() {
        if (at_ < n_) step();
    }

private:
    void step() {
        const double f = ema_step(averages_.stage[0], x_[at_]);
        const double s = ema_step(averages_.stage[1], x_[at_]);
        if (at_ >= line_) macd_[at_] = f - s;
        averages_.keep(state_, at_);
        ++at_;
    }

    const double* x_;
    std::size_t line_, n_, at_;
    EmaChain<2> averages_;
    double* macd_;
    double* const* state_;
};

// The two smoothings of stc, the first (the stochastic of the MACD line)
// from bar `from` on, the second (of the stochastic) from bar second_from
// on, and the line itself.  The second's places read the stochastic up to
// their bar: it follows a run of bars behind, its chain from bar to bar
// beside the first's; the line goes a run ahead of the first, its
// averages' chains beside the two.
void smoothed_places(MacdLine line, SmoothedPlace& first, SmoothedPlace& second, std::size_t from,
                     std::size_t second_from, std::size_t n) {
    constexpr std::size_t kRun = 1024;
    std::size_t a = from, b = second_from, placed = second_from;
    // The chains in locals, which the columns written cannot be (the line's
    // a copy of its own).
    double u = first.start(), v = second.start();
    while (b < n) {
        const std::size_t a_end = std::min(n, a + kRun);
        line.to(a_end);
        if (a < a_end) first.place(a, a_end);
        const std::size_t both = std::min(a_end - a, placed - b);
        for (std::size_t j = 0; j < both; ++j) {
            u = first.step(u, a + j);
            v = second.step(v, b + j);
            line.ahead();
        }
        for (std::size_t i = a + both; i < a_end; ++i) {
            u = first.step(u, i);
            line.ahead();
        }
        for (std::size_t i = b + both; i < placed; ++i) v = second.step(v, i);
        a = a_end, b = placed;
        if (placed < a_end) {
            second.place(placed, a_end);
            placed = a_end;
        }
    }
}

// The MACD line EMA(fast) - EMA(slow) through two smoothed stochastics of
// t bars (SmoothedPlace): from bar max(fast, slow) + 2 (t - 1) - 1.  The
// line, the first stochastic, the places and the averages are its state
// columns.
std::size_t stc(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t fast = whole(params[0]), slow = whole(params[1]), t = whole(params[2]);
    const double factor = params[3];
    const std::size_t line = std::max(fast, slow) - 1;
    const std::size_t begin = line + 2 * (t - 1);
    if (in.n <= begin) return in.n;
    double* macd = out[1];
    double* stochastic = out[2];
    EmaChain<2> averages{{EmaStage(static_cast<int>(fast)), EmaStage(static_cast<int>(slow))}};
    double* const* state = out + 5;
    std::size_t resume = 0;
    if (from > begin && averages.resume(state, from - 1)) resume = from;
    const std::size_t first = line + t - 1;
    const MacdLine made(in.real, line, in.n, averages, macd, state, resume);
    // Over whole numbers neither the line nor the stochastic holds a NaN or
    // a -0 (no average of them is -0, nor a difference of two; a place is at
    // least +0, and so is its smoothing), where the windows' extremes need
    // not tell equal values apart.
    SmoothedPlace once(macd, first, t, factor, stochastic, out[3], resume, in.whole);
    SmoothedPlace twice(stochastic, begin, t, factor, out[0], out[4], resume, in.whole);
    smoothed_places(made, once, twice, std::max(first, resume), std::max(begin, resume), in.n);
    return begin;
}

// The share in percent of the t values of x before each bar i from `from`
// on that are below x[i], into out, for long windows (kernels' OrderWindow,
// O(log t) a bar).  A NaN counts as below nothing and ranks as NaN.
void ranked_below(const double* x, std::size_t from, std::size_t n, std::size_t t, double* out) {
    const double share = 100.0 / static_cast<double>(t);
    kernels::slide_ordered(x, from, n, t, 0, 1, [&](std::size_t i, const kernels::OrderWindow& w) {
        out[i] = std::isnan(x[i]) ? kNaN : share * static_cast<double>(w.around(i).below);
    });
}

// The same at bar i for short windows, share being 100 / t: the window's
// values below the bar's counted, side by side in a wide build.
double counted_below(const double* x, std::size_t i, std::size_t t, double share) {
    const double v = x[i];
    const auto below = static_cast<double>(kernels::count_around(x + (i - t), t, v).below);
    return std::isnan(v) ? kNaN : share * below;
}

// Connors' RSI's two Wilder averages of the gains and the losses, of the
// price (period r) and of its streak (period s), side by side in four lanes
// that step as rsi_series' averages do, so that both RSIs share one chain;
// and the streak, the bars the price has risen in a row (positive) or
// fallen (negative), 0 when unchanged.
class StreakAverages {
public:
    static constexpr int kColumns = 5;  // the four averages, then the streak

    StreakAverages(std::size_t r, std::size_t s)
        : period_{double(r), double(r), double(s), double(s)}, keep_{period_ - 1.0} {}

    // The bars of the warm-up, that of the longer period.
    std::size_t warm_up() const {
        return static_cast<std::size_t>(std::max(period_[0], period_[2]));
    }

    // Goes on from the state kept at bar i.
    void resume(const double* const* state, std::size_t i) {
        for (int k = 0; k < 4; ++k) average_[k] = state[k][i];
        streak_ = static_cast<std::int64_t>(state[4][i]);
    }

    // The move from x before to x past the warm-up.
    void step(double before, double x) {
        Lanes move;
        moves(before, x, move);
        average_ = (average_ * keep_ + move) / period_;
    }

    // The same at bar i of the warm-up: a lane whose period is above i adds
    // the move up, a lane at its period takes the mean of its moves.
    void warm(std::size_t i, double before, double x) {
        Lanes move;
        moves(before, x, move);
        const double bar = static_cast<double>(i);
        for (int k = 0; k < 4; ++k) {
            const double t = period_[k], a = average_[k];
            average_[k] = bar < t    ? a + move[k]
                          : bar == t ? (a + move[k]) / t
                                     : (a * keep_[k] + move[k]) / t;
        }
    }

    void keep(double* const* state, std::size_t i) const {
        for (int k = 0; k < 4; ++k) state[k][i] = average_[k];
        state[4][i] = static_cast<double>(streak_);
    }

    // Connors' RSI at bar i from the state kept there, the price x and the
    // percent rank: the mean of the two RSIs, each NaN where neither of its
    // averages moved, and the rank.
    static double crsi(const double* const* state, const double* x, std::size_t i, double rank) {
        return (rsi(state[0][i], state[1][i], x[i]) + rsi(state[2][i], state[3][i], state[4][i]) +
                rank) /
               3.0;
    }

private:
    using Lanes = double __attribute__((vector_size(32)));
    using Bits = std::int64_t __attribute__((vector_size(32)));

    // The streak after the move, and the gains and losses of the price and
    // of the streak: a fall goes to the losses, any other change (NaN too)
    // to the gains.  Both without a branch: prices rise as often as they
    // fall.
    void moves(double before, double x, Lanes& move) {
        const std::int64_t up = std::max<std::int64_t>(streak_, 0) + 1;
        const std::int64_t down = std::min<std::int64_t>(streak_, 0) - 1;
        const std::int64_t rise = x > before, fall = x < before;
        const std::int64_t streak = (-rise & up) | (-fall & down);
        const double d = x - before, e = static_cast<double>(streak - streak_);
        const Lanes change{d, d, e, e};
        const Bits falls = change < Lanes{}, gains{-1, 0, -1, 0};
        move = Lanes((Bits(change) & ~falls & gains) | (Bits(-change) & falls & ~gains));
        streak_ = streak;
    }
    static double rsi(double gain, double loss, double x) {
        return gain == 0.0 && loss == 0.0 ? kNaN : rsi_of_averages(gain, loss, x);
    }

    Lanes period_, keep_, average_{};
    std::int64_t streak_ = 0;
};

// The averages and the streak of bars [from, n), kept after each bar, and,
// given the returns, the percent rank of each among the t before into out
// from bar `ranked` on.  The averages are a chain, its four lanes one
// register in a wide build; the counting goes on beside it, cheaper there
// than in a pass of its own.
void averages_and_ranks(StreakAverages averages, const double* x, const double* returns,
                        std::size_t t, std::size_t from, std::size_t ranked, std::size_t n,
                        double* const* state, double* out) {
    const double share = 100.0 / static_cast<double>(t);
    const auto bar = [&](std::size_t i) {
        averages.keep(state, i);
        if (returns && i >= ranked) out[i] = counted_below(returns, i, t, share);
    };
    std::size_t i = from;
    for (; i < n && i <= averages.warm_up(); ++i) {
        averages.warm(i, x[i - 1], x[i]);
        bar(i);
    }
    for (; i < n; ++i) {
        averages.step(x[i - 1], x[i]);
        bar(i);
    }
}

// crsi at bars [from, n) from the state kept, the percent ranks in out: side
// by side in a wide build.
void crsi_answers(const double* x, const double* const* state, std::size_t from, std::size_t n,
                  double* out) {
    for (std::size_t i = from; i < n; ++i) out[i] = StreakAverages::crsi(state, x, i, out[i]);
}

// The one-bar returns of x at bars [from, n): side by side in a wide build.
void returns(const double* x, std::size_t from, std::size_t n, double* out) {
    for (std::size_t i = from; i < n; ++i) out[i] = quotient(x[i], x[i - 1]) - 1.0;
}

// (RSI(r) of x + RSI(s) of the streak + the percent rank of the one-bar
// return among the t before) / 3: from bar t + 1 (or r, or s).  The RSIs'
// averages, the streak and the returns are its state columns.  The returns
// go first, then the averages' chain with a short window's ranks (a long
// one's before it), into the output, then the answers in place of the
// ranks, side by side in a wide build.
std::size_t crsi(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t r = whole(params[0]), s = whole(params[1]), t = whole(params[2]);
    const std::size_t begin = std::max({r, s, t + 1});
    if (in.n <= begin) return in.n;
    const double* x = in.real;
    double* const* state = out + 1;
    double* change = out[1 + StreakAverages::kColumns];
    const std::size_t start = from > begin ? from : 1;
    wide<returns>(in.build, x, start, in.n, change);
    const std::size_t answered = std::max(start, begin);
    const bool counted = t <= kernels::kShortWindow;
    if (!counted) ranked_below(change, answered, in.n, t, out[0]);
    StreakAverages averages(r, s);
    if (from > begin) averages.resume(state, from - 1);
    if (counted)
        over_whole_windows<averages_and_ranks>(in.build, t, false, averages, x, change, t, start,
                                               answered, in.n, state, out[0]);
    else
        wide<averages_and_ranks, Build::kAvx2>(in.build, averages, x, nullptr, t, start, answered,
                                               in.n, state, out[0]);
    wide<crsi_answers>(in.build, x, state, answered, in.n, out[0]);
    return begin;
}

// |x - x t bars before| over the sum of the t moves between: from bar t,
// NaN where nothing moved.  Over whole numbers the moves' sum is exact in
// doubles, and slides with the quotients by one difference a bar.
std::size_t er(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const double* x = in.real;
    const auto move = [x](std::size_t i) { return std::fabs(x[i] - x[i - 1]); };
    if (in.whole) {
        double moves = 0.0;
        for (std::size_t i = 1; i < in.n; ++i) {
            moves += move(i) - (i > t ? move(i - t) : 0.0);
            if (i >= t) out[0][i] = quotient(std::fabs(x[i] - x[i - t]), moves);
        }
        return t;
    }
    const std::vector<double> moves = series(in.n, 1, move);
    window_sum(moves.data() + 1, false, in.n - 1, t, out[0] + 1);
    for (std::size_t i = t; i < in.n; ++i)
        out[0][i] = quotient(std::fabs(x[i] - x[i - t]), out[0][i]);
    return t;
}

// The bull power high - EMA(close, t) and the bear power low - EMA(close, t).
// The average is its state column.
std::size_t eri(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t begin = whole(params[0]) - 1;
    if (in.n <= begin) return in.n;
    EmaChain<1> average{{EmaStage(static_cast<int>(params[0]))}};
    double* const* state = out + 2;
    std::size_t i = 0;
    if (from > begin && average.resume(state, from - 1)) i = from;
    for (; i < in.n; ++i) {
        const double a = ema_step(average.stage[0], in.close[i]);
        if (i >= begin) {
            out[0][i] = in.high[i] - a;
            out[1][i] = in.low[i] - a;
        }
        average.keep(state, i);
    }
    return begin;
}

// The awesome oscillator AO(fast, slow) less its SMA over t bars.  AO and
// the state of its sum are its state columns.
std::size_t ac(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[2]);
    double* ao = out[1];
    const std::size_t lead = awesome_oscillator(in, whole(params[0]), whole(params[1]), ao, from);
    const std::size_t begin = lead + t - 1;
    if (in.n <= begin) return in.n;
    double* state[] = {out[2] + lead, out[3] + lead, out[4] + lead};
    window_sum(ao + lead, false, in.n - lead, t, out[0] + lead, state,
               from > lead ? from - lead : 0);
    const double w = static_cast<double>(t);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i) out[0][i] = ao[i] - out[0][i] / w;
    return begin;
}

// a + 2b + 2c + d of a series at bars i, i - 1, i - 2, i - 3 (Ehlers'
// symmetric weights, their sum 6 left out).
double symmetric(double a, double b, double c, double d) { return a + 2.0 * b + 2.0 * c + d; }

// That of x - y at bar i, from bar 3.
double symmetric_at(const double* x, const double* y, std::size_t i) {
    return symmetric(x[i] - y[i], x[i - 1] - y[i - 1], x[i - 2] - y[i - 2], x[i - 3] - y[i - 3]);
}

// The sums over t bars of the weighted C - O and H - L, answer(i, bodies,
// ranges) from bar t + 2, the first: over whole numbers exact in doubles in
// any order, slid by one difference a bar; else summed in window_sum's
// exact segments.
template <class Answer>
void symmetric_sums(const Inputs& in, std::size_t t, Answer answer) {
    const std::size_t first = t + 2;
    if (in.whole) {
        double bodies = 0.0, ranges = 0.0;
        const auto term = [&](const double* x, const double* y, std::size_t i) {
            return symmetric_at(x, y, i) - (i > first ? symmetric_at(x, y, i - t) : 0.0);
        };
        for (std::size_t i = 3; i < in.n; ++i) {
            bodies += term(in.close, in.open, i);
            ranges += term(in.high, in.low, i);
            if (i >= first) answer(i, bodies, ranges);
        }
        return;
    }
    std::vector<double> bodies(in.n), ranges(in.n);
    const auto sums = [&](const double* x, const double* y, std::vector<double>& into) {
        const std::vector<double> terms =
            series(in.n, 3, [&](std::size_t i) { return symmetric_at(x, y, i); });
        window_sum(terms.data() + 3, false, in.n - 3, t, into.data() + 3);
    };
    sums(in.close, in.open, bodies);
    sums(in.high, in.low, ranges);
    for (std::size_t i = first; i < in.n; ++i) answer(i, bodies[i], ranges[i]);
}

// a / b in place of a at bars [from, n), NaN where b is 0: the bars side by
// side in a wide build.
void quotients(double* a, const double* b, std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < n; ++i) a[i] = quotient(a[i], b[i]);
}

// The signal, the weighted mean of the vigor over 4 bars, at bars [from, n):
// side by side in a wide build.
void signal_of(const double* vigor, std::size_t from, std::size_t n, double* out) {
    for (std::size_t i = from; i < n; ++i)
        out[i] = symmetric(vigor[i], vigor[i - 1], vigor[i - 2], vigor[i - 3]) / 6.0;
}

// The sum over t bars of the weighted C - O over that of the weighted H - L,
// from bar t + 2 (NaN where the ranges sum to 0); the signal its weighted
// mean over 4 bars, from bar t + 5, where both start.  The sums slide in one
// pass, the divisions go wide.
std::size_t rvi(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const std::size_t first = t + 2, begin = t + 5;
    if (in.n <= begin) return in.n;
    // The sums into the two columns, then their quotients and the signal.
    symmetric_sums(in, t, [&](std::size_t i, double bodies, double ranges) {
        out[0][i] = bodies;
        out[1][i] = ranges;
    });
    wide<quotients>(in.build, out[0], out[1], first, in.n);
    wide<signal_of>(in.build, static_cast<const double*>(out[0]), begin, in.n, out[1]);
    return begin;
}

// The signal reads the vigor of 4 bars, each the sums of t weighted bars,
// each of 4 bars.
std::size_t rvi_reach(const double* params, const CandleSettings*) { return whole(params[0]) + 5; }

// The centre of gravity from the WMA of w values, in its place, and their
// sum at bars [from, n): side by side in a wide build.
void gravity_of(double* average, const double* sum, double w, std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < n; ++i)
        average[i] = quotient(average[i] * w * (w + 1.0) / 2.0, sum[i]) - (w + 1.0);
}

// -sum of (j + 1) x[i - j] over sum of x[i - j], j from 0 (the newest) to
// t - 1: with the WMA's weights t - j, -(t + 1) + WMA t (t + 1) / 2 / sum x.
// From bar t - 1, NaN where the values sum to 0.  The average's sums and
// the window's sum are its state columns.  Over whole numbers the average's
// plain sum, slid by one difference a bar, is the window's exact sum; else
// the window is summed in window_sum's exact segments.
std::size_t cg(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const int t = static_cast<int>(params[0]);
    const std::size_t begin = static_cast<std::size_t>(t) - 1;
    if (in.n <= begin) return in.n;
    const std::size_t start = std::max(begin, from);
    moving_average(kWma, t, in.real, in.n, out[0], out + 1, from);
    double* sum = out[2];
    if (!in.whole) {
        sum = out[3];
        window_sum(in.real, false, in.n, static_cast<std::size_t>(t), sum);
    }
    wide<gravity_of>(in.build, out[0], static_cast<const double*>(sum), static_cast<double>(t),
                     start, in.n);
    return begin;
}

// The Laguerre filter of x in four stages, L0 = (1 - g) x + g L0',
// Lk = -g L(k-1) + L(k-1)' + g Lk', all from x at bar 0, and
// CU / (CU + CD), CU the sum of the rises L(k-1) - Lk among the three
// stages, CD that of the falls; NaN where all four are level.  From bar 1
// (at bar 0 the four are level).  The stages are its state columns.
std::size_t lrsi(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    if (in.n < 2) return in.n;
    const double g = params[0];
    std::array<double, 4> l{};
    for (std::size_t k = 0; k < 4; ++k) {
        l[k] = from > 1 ? out[1 + k][from - 1] : in.real[0];
        out[1 + k][0] = in.real[0];
    }
    for (std::size_t i = std::max<std::size_t>(from, 1); i < in.n; ++i) {
        const std::array<double, 4> before = l;
        l[0] = (1.0 - g) * in.real[i] + g * before[0];
        for (std::size_t k = 1; k < 4; ++k) l[k] = -g * l[k - 1] + before[k - 1] + g * before[k];
        // Without a branch: a stage rises as often as it falls.
        double up = 0.0, down = 0.0;
        for (std::size_t k = 1; k < 4; ++k) {
            const double d = l[k - 1] - l[k];
            up += choose(d >= 0.0, std::fabs(d), 0.0);
            down += choose(d >= 0.0, 0.0, std::fabs(d));
        }
        out[0][i] = quotient(up, up + down);
        for (std::size_t k = 0; k < 4; ++k) out[1 + k][i] = l[k];
    }
    return 1;
}

// ap the typical price, esa = EMA(ap, n1), d = EMA(|ap - esa|, n1),
// ci = (ap - esa) / (0.015 d), wt1 = EMA(ci, n2) and wt2 = SMA(wt1, 4),
// each average seeded with the mean of its first values; from wt2's first
// bar, 2 (n1 - 1) + n2 + 2.  NaN where d is 0, the average going on.  The
// three averages and wt1 are its state columns.
std::size_t wavetrend(const Inputs& in, const double* params, double* const* out,
                      std::size_t from) {
    const int n1 = static_cast<int>(params[0]);
    const int n2 = static_cast<int>(params[1]);
    const std::size_t begin =
        2 * static_cast<std::size_t>(n1 - 1) + static_cast<std::size_t>(n2) + 2;
    if (in.n <= begin) return in.n;
    EmaStage esa(n1), d(n1), wt(n2);
    double* state[] = {out[2], out[3], out[4]};
    double* wt1 = out[5];
    std::size_t i = 0;
    if (from > begin) {
        i = from;
        esa.resume(state[0][i - 1]);
        d.resume(state[1][i - 1]);
        wt.resume(state[2][i - 1]);
    }
    for (; i < in.n; ++i) {
        const double ap = typical_price(in, i);
        wt1[i] = kNaN;
        if (esa.feed(ap) && d.feed(std::fabs(ap - esa.value()))) {
            const double ci = quotient(ap - esa.value(), 0.015 * d.value());
            if (!std::isnan(ci) && wt.feed(ci)) wt1[i] = wt.value();
        }
        state[0][i] = esa.value();
        state[1][i] = d.value();
        state[2][i] = wt.value();
        if (i < begin) continue;
        out[0][i] = wt1[i];
        out[1][i] = (wt1[i] + wt1[i - 1] + wt1[i - 2] + wt1[i - 3]) / 4.0;
    }
    return begin;
}

// The sums of the squeeze's bands at each bar: of the closes over b bars,
// their dispersion b Sxx - Sx^2, of the closes over k bars and of the true
// ranges over k bars.
struct Bands {
    const double *closes, *deviation, *keltner_closes, *ranges;
};
// Their windows b and k and the factors of their widths.
struct Widths {
    double b, m, k, f;
};

// The squeeze at each bar of [from, n) from the bands' sums, into squeeze:
// divisions and roots for the bars side by side in a wide build.
void squeezed(Bands sums, Widths w, std::size_t from, std::size_t n, double* squeeze) {
    const double *closes = sums.closes, *deviation = sums.deviation;
    const double *keltner_closes = sums.keltner_closes, *ranges = sums.ranges;
    const double b = w.b, m = w.m, k = w.k, f = w.f;
    for (std::size_t i = from; i < n; ++i) {
        const double basis = closes[i] / b, spread = m * std::sqrt(deviation[i]) / b;
        const double middle = keltner_closes[i] / k, width = f * ranges[i] / k;
        const double above = basis - spread > middle - width ? 1.0 : 0.0;
        squeeze[i] = basis + spread < middle + width ? above : 0.0;
    }
}

// The squeeze: 1 while Bollinger's bands, SMA(C, b) +- m the population
// deviation over b bars, lie inside Keltner's, SMA(C, k) +- f SMA(TR, k),
// else 0.  The momentum: the k-bar linear regression's value at the bar of
// C - ((highest H + lowest L) / 2 + SMA(C, k)) / 2 over k bars.  From the
// later of bars b - 1, k and 2k - 2.  The values, the momentum, the state
// of its regression and the bands' sums are its state columns; over whole
// numbers the sums of the bands are exact, each of its own window, and only
// the new bars' windows are summed.
std::size_t sqzmom(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t b = whole(params[0]), k = whole(params[2]);
    const double m = params[1], f = params[3];
    const std::size_t begin = std::max({b - 1, k, 2 * k - 2});
    if (in.n <= begin) return in.n;
    // Within the warm-up the store kept no state: from the first bar.
    if (from <= begin) from = 0;
    const double wk = static_cast<double>(k);
    double *value = out[2], *momentum = out[3];
    // After the regression's state, the bands' quantities and the true ranges.
    double* const* bands = out + 4 + kRegressionColumns;
    double *deviation = bands[0], *band_sum = bands[1], *keltner_sum = bands[2];
    double *range_sum = bands[3], *tr = bands[4];
    // The first bar computed again, and the first bar of the windows of w
    // bars it reads.
    const std::size_t start = in.whole && from > begin ? from : 0;
    const auto skip = [&](std::size_t w) { return start ? start - (w - 1) : 0; };
    const std::size_t band_skip = skip(b), keltner_skip = skip(k);
    dispersion(in.close + band_skip, in.whole, in.n - band_skip, b, deviation + band_skip);
    window_sum(in.close + band_skip, in.whole, in.n - band_skip, b, band_sum + band_skip);
    window_sum(in.close + keltner_skip, in.whole, in.n - keltner_skip, k,
               keltner_sum + keltner_skip);
    // The true ranges from bar 1, the first that has one.
    const std::size_t range_skip = std::max<std::size_t>(keltner_skip, 1);
    for (std::size_t i = range_skip; i < in.n; ++i) tr[i] = true_range(in, i);
    window_sum(tr + range_skip, false, in.n - range_skip, k, range_sum + range_skip);
    kernels::value_extremes(in.high, in.low, in.whole, keltner_skip, in.n, k,
                            [&](std::size_t i, double high, double low) {
                                value[i] =
                                    in.close[i] - ((high + low) / 2.0 + keltner_sum[i] / wk) / 2.0;
                            });
    double* state[kRegressionColumns];
    for (int c = 0; c < kRegressionColumns; ++c) state[c] = out[4 + c] + k - 1;
    regression(value + k - 1, in.n - k + 1, k, Fit::kEnd, momentum + k - 1, state,
               from > k - 1 ? from - (k - 1) : 0);
    const Bands sums{band_sum, deviation, keltner_sum, range_sum};
    const Widths widths{static_cast<double>(b), m, static_cast<double>(k), f};
    const std::size_t first = std::max(begin, start);
    std::copy(momentum + first, momentum + in.n, out[0] + first);
    wide<squeezed>(in.build, sums, widths, first, in.n, out[1]);
    return begin;
}

// r = EMA(RSI(x, t), s), each average seeded with the mean of its first
// values; dar = f EMA(EMA(|r - r'|, w), w) with w = 2t - 1; the bands
// r -+ dar, the long one never falling while r stays above it, the short
// one never rising while r stays below it; the trend 1 once r is above the
// short band before, -1 once below the long band before; the signal the
// long band in an up trend, else the short one.  From the first dar, bar
// t + s + 2w - 2, where the trend is 1.  The RSI with its averages, the three
// averages, the bands and the trend are its state columns.
std::size_t qqe(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const int s = static_cast<int>(params[1]);
    const double factor = params[2];
    const int w = static_cast<int>(2 * t - 1);
    const std::size_t begin = t + static_cast<std::size_t>(s) + 2 * static_cast<std::size_t>(w) - 2;
    if (in.n <= begin) return in.n;
    if (from <= begin) from = 0;
    // The state columns: the RSI and its two averages, the three averages,
    // the bands and the trend.
    double* rsi = out[2];
    double* averages[kRsiStateColumns] = {out[3], out[4]};
    double* stage[] = {out[5], out[6], out[7]};
    double* band[] = {out[8], out[9], out[10]};
    rsi_series(in.real, in.n, t, rsi, averages, from, in.build);
    EmaStage r(s), ma(w), dar(w);
    double before = kNaN, up = 0.0, down = 0.0, trend = 1.0;
    std::size_t i = t;
    if (from > begin) {
        i = from;
        r.resume(stage[0][i - 1]);
        ma.resume(stage[1][i - 1]);
        dar.resume(stage[2][i - 1]);
        before = stage[0][i - 1];
        up = band[0][i - 1], down = band[1][i - 1], trend = band[2][i - 1];
    }
    for (; i < in.n; ++i) {
        // A NaN is not fed to an average, and leaves the bar without a line.
        double line = kNaN;
        if (!std::isnan(rsi[i]) && r.feed(rsi[i])) line = r.value();
        const double move = std::fabs(line - before);
        if (!std::isnan(move) && ma.feed(move)) dar.feed(ma.value());
        before = line;
        stage[0][i] = r.value(), stage[1][i] = ma.value(), stage[2][i] = dar.value();
        if (i >= begin) {
            const double width = factor * dar.value();
            if (i == begin) {
                up = line - width, down = line + width;
            } else {
                const double previous = out[0][i - 1];
                if (line > down) {
                    trend = 1.0;
                } else if (line < up) {
                    trend = -1.0;
                }
                up = previous > up && line > up ? std::max(up, line - width) : line - width;
                down = previous < down && line < down ? std::min(down, line + width) : line + width;
            }
            out[0][i] = line;
            out[1][i] = trend > 0.0 ? up : down;
        }
        band[0][i] = up, band[1][i] = down, band[2][i] = trend;
    }
    return begin;
}

// DeMark's sequential, + for a buy, - for a sell.  The setup counts the bars
// in a row whose close is below (above) the close four bars before, 1 to 9
// and again from 1, 0 on any other bar.  A setup's ninth bar starts its
// countdown (a buy's ends a sell's, and starts afresh one running): from that
// bar on, the bars whose close is at or below the low (at or above the high)
// two bars before count, 1 to 13, the thirteenth only with its low at or below
// (high at or above) the close of the eighth; the countdown gives each bar
// that counts, 0 the others, and stops at 13.  From bar 4.  The side, the
// count and the eighth close are its state columns.
std::size_t tdseq(const Inputs& in, const double*, double* const* out, std::size_t from) {
    constexpr std::size_t kBack = 4;
    if (in.n <= kBack) return in.n;
    const double* c = in.close;
    int setup = 0, side = 0, count = 0;
    double eighth = 0.0;
    std::size_t i = kBack;
    if (from > kBack) {
        i = from;
        setup = static_cast<int>(out[0][i - 1]);
        side = static_cast<int>(out[2][i - 1]);
        count = static_cast<int>(out[3][i - 1]);
        eighth = out[4][i - 1];
    }
    for (; i < in.n; ++i) {
        const int move = c[i] < c[i - kBack] ? 1 : c[i] > c[i - kBack] ? -1 : 0;
        setup = move == 0 ? 0 : setup * move > 0 ? move * (std::abs(setup) % 9 + 1) : move;
        if (std::abs(setup) == 9) {
            side = move;
            count = 0;
        }
        out[0][i] = setup;
        out[1][i] = 0.0;
        const bool counts =
            side != 0 && (side > 0 ? c[i] <= in.low[i - 2] : c[i] >= in.high[i - 2]);
        const bool qualified =
            count != 12 || (side > 0 ? in.low[i] <= eighth : in.high[i] >= eighth);
        if (counts && qualified) {
            if (++count == 8) eighth = c[i];
            out[1][i] = side * count;
            if (count == 13) side = 0;
        }
        out[2][i] = side;
        out[3][i] = count;
        out[4][i] = eighth;
    }
    return kBack;
}

constexpr Function kRows[] = {
    recurrence<ac, 1, 1 + kernels::kWindowSumColumns>(
        {"ac",
         kGroup,
         kHigh | kLow,
         {period("fastperiod", 5, 1), period("slowperiod", 34, 1), period("signalperiod", 5, 1)},
         {kValue}}),
    recurrence<coppock, 1, 3>(
        {"coppock",
         kGroup,
         kReal,
         {period("longperiod", 14, 1), period("shortperiod", 11, 1), period("wmaperiod", 10, 1)},
         {kRatio}}),
    recurrence<crsi, 1, 1 + StreakAverages::kColumns>(
        {"crsi",
         kGroup,
         kReal,
         {period("rsiperiod", 3, 1), period("streakperiod", 2, 1), period("rankperiod", 100, 1)},
         {kRatio}}),
    {"er", kGroup, kReal, {period(10, 1)}, {kRatio}, er, kPeriodBack},
    recurrence<eri, 2, 2>(
        {"eri", kGroup, kHigh | kLow | kClose, {period(13, 1)}, {{"bull"}, {"bear"}}}),
    recurrence<kdj, 3, 2>(
        {"kdj",
         kGroup,
         kHigh | kLow | kClose,
         {period("fastk_period", 9, 1), period("kperiod", 3, 1), period("dperiod", 3, 1)},
         {Output::ratio("k"), Output::ratio("d"), Output::ratio("j")}}),
    recurrence<stc, 1, 7>({"stc",
                           kGroup,
                           kReal,
                           {period("fastperiod", 23, 1),
                            period("slowperiod", 50, 1),
                            period(10, 1),
                            {"factor", ParamType::kReal, 0.5, 0, 1}},
                           {kRatio}}),
    recurrence<tsi, 2, 6>(
        {"tsi",
         kGroup,
         kReal,
         {period("longperiod", 25, 1), period("shortperiod", 13, 1), period("signalperiod", 13, 1)},
         {Output::ratio("tsi"), Output::ratio("signal")}}),
    {"vortex",
     kGroup,
     kHigh | kLow | kClose,
     {period(14, 1)},
     {Output::ratio("plus"), Output::ratio("minus")},
     vortex,
     kPeriodBack},
    recurrence<cg, 1, 3>({"cg", "Cycle Indicators", kReal, {period(10)}, {Output::ratio()}}),
    recurrence<lrsi, 1, 4>(
        {"lrsi", kGroup, kReal, {{"gamma", ParamType::kReal, 0.5, 0, 1}}, {Output::ratio()}}),
    recurrence<qqe, 2, 9>({"qqe",
                           kGroup,
                           kReal,
                           {period("rsiperiod", 14, 2),
                            period("smoothing", 5, 1),
                            {"factor", ParamType::kReal, 4.236, 0, 1e6}},
                           {Output::ratio("line"), Output::ratio("signal")}}),
    {"rvi",
     kGroup,
     kOpen | kHigh | kLow | kClose,
     {period(10, 1)},
     {Output::ratio("rvi"), Output::ratio("signal")},
     rvi,
     reach_back<rvi_reach>},
    recurrence<sqzmom, 2, 7 + kRegressionColumns>(
        {"sqzmom",
         kGroup,
         kHigh | kLow | kClose,
         {period("bbperiod", 20, 1),
          {"bbmultiplier", ParamType::kReal, 2.0, 0, 1e6},
          period("kcperiod", 20, 2),
          {"kcmultiplier", ParamType::kReal, 1.5, 0, 1e6}},
         {{"momentum"}, {"squeeze", OutputType::kInteger}}}),
    recurrence<tdseq, 2, 3>(
        {"tdseq",
         kGroup,
         kHigh | kLow | kClose,
         {},
         {{"setup", OutputType::kInteger}, {"countdown", OutputType::kInteger}}}),
    recurrence<wavetrend, 2, 4>({"wavetrend",
                                 kGroup,
                                 kHigh | kLow | kClose,
                                 {period("channelperiod", 10, 1), period("averageperiod", 21, 1)},
                                 {Output::ratio("wt1"), Output::ratio("wt2")}}),
};

}  // namespace

constinit const std::span<const Function> kAuthorMomentumFunctions{kRows};

}  // namespace ta
