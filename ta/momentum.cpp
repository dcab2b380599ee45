// TA-Lib's momentum indicators: the changes over a span, the oscillators of
// gains and losses and of flows, and the table of the whole group.
#include "ta/momentum.h"
#include "kernels/seeded_average.h"
#include "kernels/sliding_sums.h"
#include "kernels/tolerance.h"
#include "ta/bar_quantities.h"
#include "ta/moving_average.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

namespace ta {

using kernels::window_sums;
namespace {

// The change of x over t bars by measure, from bar t.
template <typename Measure>
std::size_t change_over(const Inputs& in, const double* p, double* const* out, Measure measure) {
    const std::size_t t = bars(p[0]);
    if (in.n <= t) return in.n;
    const double* x = in.real;
    for (std::size_t i = t; i < in.n; ++i) out[0][i] = measure(x[i], x[i - t]);
    return t;
}

std::size_t compute_mom(const Inputs& in, const double* p, double* const* out) {
    return change_over(in, p, out, [](double x, double before) { return x - before; });
}
// The ratios are 0 where the price t bars before is 0.
std::size_t compute_roc(const Inputs& in, const double* p, double* const* out) {
    return change_over(in, p, out, [](double x, double before) {
        return before != 0.0 ? (x / before - 1.0) * 100.0 : 0.0;
    });
}
std::size_t compute_rocp(const Inputs& in, const double* p, double* const* out) {
    return change_over(in, p, out, [](double x, double before) {
        return before != 0.0 ? (x - before) / before : 0.0;
    });
}
std::size_t compute_rocr(const Inputs& in, const double* p, double* const* out) {
    return change_over(in, p, out,
                       [](double x, double before) { return before != 0.0 ? x / before : 0.0; });
}
std::size_t compute_rocr100(const Inputs& in, const double* p, double* const* out) {
    return change_over(in, p, out, [](double x, double before) {
        return before != 0.0 ? x / before * 100.0 : 0.0;
    });
}

// Wilder's average A = (A' (t - 1) + y) / t in TA-Lib's own order, of the
// values y of bars [from, n) of two columns side by side, in place.
struct TaLibWilder {
    static std::size_t start(std::size_t from, std::size_t) { return from; }
    static void run(double* a, double* b, std::size_t t, std::size_t from, std::size_t n) {
        const kernels::WilderStepTaLib step{static_cast<double>(t)};
        double x = a[from - 1], y = b[from - 1];
        for (std::size_t i = from; i < n; ++i) {
            a[i] = x = step(x, a[i]);
            b[i] = y = step(y, b[i]);
        }
    }
};

// The same average as A' (t-1)/t + y/t, each weight rounded once, and two
// bars at a time: A'' (t-1)^2/t^2 + (y' (t-1)/t + y)/t, one multiplication
// and one addition in the chain per two bars, the bar between stepped apart.
// A bar at an even distance from t is always the second of a pair, so that
// going on from any bar gives the bits of the whole series.
struct WeightedWilder {
    static std::size_t start(std::size_t from, std::size_t t) {
        return (from - t) % 2 == 0 ? from - 1 : from;
    }
    static void run(double* a, double* b, std::size_t t, std::size_t from, std::size_t n) {
        const kernels::WilderStepByWeights step(t);
        const double keep = step.keep, take = step.take;
        const double keep2 = keep * keep;
        // The averages of bars i and i + 1 from that of bar i - 1, kept.
        const auto pair = [&](double* v, std::size_t i, double& before) {
            const double y = v[i], y2 = v[i + 1];
            v[i] = step(before, y);
            v[i + 1] = before = before * keep2 + (y * keep + y2) * take;
        };
        double x = a[from - 1], y = b[from - 1];
        std::size_t i = from;
        for (; i + 1 < n; i += 2) {
            pair(a, i, x);
            pair(b, i, y);
        }
        if (i < n) {
            a[i] = step(x, a[i]);
            b[i] = step(y, b[i]);
        }
    }
};

// Answer(gain, loss, price) at bars [from, n), the price that of the bar.
template <double (*Answer)(double, double, double)>
void answers(const double* gains, const double* losses, const double* x, std::size_t from,
             std::size_t n, double* out) {
    for (std::size_t i = from; i < n; ++i) out[i] = Answer(gains[i], losses[i], x[i]);
}

// Wilder's averages of the gains and the losses from bar to bar, in two
// state columns: at bar t the means of the first t, then Smoothing's step;
// Answer(gain, loss, price) at each bar from t on.  The bars from `from` on (past
// bar t) go on from the averages of the bar before.  The changes, the
// averages and the outputs are passes of their own, so that the averages'
// chains are alone in theirs; the outputs' pass goes wide, up to Widest.
template <typename Smoothing, double (*Answer)(double, double, double),
          Build Widest = Build::kAvx512>
std::size_t gains_and_losses(const double* x, std::size_t n, std::size_t t, double* out,
                             double* const* state, std::size_t from, Build build) {
    if (n <= t) return n;
    double* const gains = state[0];
    double* const losses = state[1];
    const std::size_t answered = from > t ? from : t;
    std::size_t first = from > t ? Smoothing::start(from, t) : 1;
    for (std::size_t i = first; i < n; ++i) {
        // A fall goes to the losses, any other change (NaN too) to the gains.
        const double d = x[i] - x[i - 1];
        gains[i] = d < 0.0 ? 0.0 : d;
        losses[i] = d < 0.0 ? -d : 0.0;
    }
    if (from <= t) {
        double g = 0.0, l = 0.0;
        for (std::size_t i = 1; i <= t; ++i) {
            g += gains[i];
            l += losses[i];
        }
        gains[t] = g / static_cast<double>(t);
        losses[t] = l / static_cast<double>(t);
        first = t + 1;
    }
    Smoothing::run(gains, losses, t, first, n);
    wide<answers<Answer>, Widest>(build, gains, losses, x, answered, n, out);
    return t;
}

double cmo(double gain, double loss, double price) {
    const double sum = gain + loss;
    return near_zero(sum, price) ? 0.0 : 100.0 * ((gain - loss) / sum);
}

// The RSI by the weighted step: its values are TA-Lib's to the last few
// digits, and nothing chains them (stochrsi's RSI is rsi_series).
std::size_t compute_rsi(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return gains_and_losses<WeightedWilder, rsi_of_averages>(in.real, in.n, bars(p[0]), out[0],
                                                             out + 1, from, in.build);
}

// Chande's momentum oscillator, from Wilder's averages as TA-Lib takes it.
// Its time goes to the averages' chains: AVX-512 gains nothing on AVX2.
std::size_t compute_cmo(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return gains_and_losses<TaLibWilder, cmo, Build::kAvx2>(in.real, in.n, bars(p[0]), out[0],
                                                            out + 1, from, in.build);
}

// The balance of power: (close - open) / (high - low), 0 for a bar without range.
std::size_t compute_bop(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 0; i < in.n; ++i) {
        const double range = in.high[i] - in.low[i];
        out[0][i] = near_zero(range, in.high[i]) ? 0.0 : (in.close[i] - in.open[i]) / range;
    }
    return 0;
}

// The intraday momentum index: the rises of the close over the open as a
// share of all bodies over the last t bars (NaN, as TA-Lib's 0 / 0, where
// every body is flat).
std::size_t compute_imi(const Inputs& in, const double* p, double* const* out) {
    const std::size_t t = bars(p[0]);
    if (in.n < t) return in.n;
    const std::unique_ptr<double[]> bodies(new double[2 * in.n]);
    double* up = bodies.get();
    double* down = up + in.n;
    for (std::size_t i = 0; i < in.n; ++i) {
        const double body = in.close[i] - in.open[i];
        up[i] = body > 0.0 ? body : 0.0;
        down[i] = body < 0.0 ? -body : 0.0;
    }
    window_sums<2, 1>({up, down}, {t}, 0, in.n, [&](std::size_t i, const double* sum) {
        if (i + 1 < t) return;
        const double both = sum[0] + sum[1];
        out[0][i] =
            both != 0.0 ? 100.0 * (sum[0] / both) : std::numeric_limits<double>::quiet_NaN();
    });
    return t - 1;
}

// The flows q V with q = H + L + C of bars [base + 1, n), rising or falling
// with q, at their bar less base.
void tripled_flows(const Inputs& in, std::size_t base, double* rising, double* falling) {
    for (std::size_t i = base + 1; i < in.n; ++i) {
        const double before = in.high[i - 1] + in.low[i - 1] + in.close[i - 1];
        const double now = in.high[i] + in.low[i] + in.close[i];
        const double flow = now * in.volume[i];
        rising[i - base] = now > before ? flow : 0.0;
        falling[i - base] = now < before ? flow : 0.0;
    }
}

// The share of the rising flows in all flows (both, from bar base on) at bars
// [from, to), in place of the rising ones; less than 1 in typical prices
// times volumes (3 in q) gives 0, relative to the typical price below a
// price of 1.
void flow_shares(const double* high, const double* low, const double* close, const double* both,
                 std::size_t base, std::size_t from, std::size_t to, double* mfi) {
    for (std::size_t i = from; i < to; ++i) {
        const double least = tolerance(3.0, (high[i] + low[i] + close[i]) / 3.0);
        const double all = both[i - base];
        mfi[i] = all < least || all == 0.0 ? 0.0 : 100.0 * (mfi[i] / all);
    }
}

// The money flow index of a store's bars, whose flows are q V with q = H + L
// + C, three times the typical price and compared as it is: whole numbers,
// so the windows' sums are exact while every flow times t stays below 2^53,
// and the share of the rising ones is one rounded quotient.  Returns the
// bars from `first` (t, or a later bar) on up to the first larger flow, and
// the first bar it leaves; the flows and sums are held from bar first - t on.
std::size_t exact_mfi(const Inputs& in, std::size_t t, std::size_t first, double* rising,
                      double* falling, double* both, double* mfi) {
    const std::size_t base = first - t;
    const double limit = 0x1p53 / static_cast<double>(t);
    const auto larger = [&](std::size_t i) {
        return std::fabs(rising[i - base] + falling[i - base]) > limit;
    };
    wide<tripled_flows>(in.build, in, base, rising, falling);
    double up = 0.0, down = 0.0;
    for (std::size_t i = base + 1; i <= first; ++i) {
        if (larger(i)) return first;
        up += rising[i - base];
        down += falling[i - base];
    }
    // The rising flows and all flows of each window, then their quotients in
    // a pass of their own.
    mfi[first] = up;
    both[first - base] = up + down;
    std::size_t end = first + 1;
    for (; end < in.n && !larger(end); ++end) {
        up += rising[end - base] - rising[end - t - base];
        down += falling[end - base] - falling[end - t - base];
        mfi[end] = up;
        both[end - base] = up + down;
    }
    wide<flow_shares>(in.build, in.high, in.low, in.close, both, base, first, end, mfi);
    return end;
}

// The money flow index: the flows (typical price x volume) of the bars whose
// typical price rose as a share of those of the bars where it rose or fell,
// over the last t bars; 0 where those flows sum to less than 1 (relative to
// the typical price below a price of 1: TA-Lib 0.4 takes 1 whatever the unit
// of price).  Its state column tells the bars computed by exact sums: from
// such a bar on they go on from the window's flows, past a larger flow the
// doubles start from the first bar.
std::size_t compute_mfi(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const std::size_t t = bars(p[0]);
    if (in.n <= t) return in.n;
    double* const exactly = out[1];
    std::size_t first = in.whole && from > t && exactly[from - 1] != 0.0 ? from : t;
    for (;;) {
        const std::size_t base = first - t, m = in.n - base;
        const std::unique_ptr<double[]> flows(new double[3 * m]);
        double* rising = flows.get();
        double* falling = rising + m;
        // Past the bars computed exactly (none but a store's), from bar 1 on
        // in doubles as TA-Lib slides them.
        const std::size_t exact =
            in.whole ? exact_mfi(in, t, first, rising, falling, falling + m, out[0]) : t;
        std::fill(exactly + first, exactly + std::max(first, exact), 1.0);
        std::fill(exactly + std::max(first, exact), exactly + in.n, 0.0);
        if (exact == in.n) return t;
        if (base > 0) {
            first = t;
            continue;
        }
        // The typical prices go into the falling flows first; from the newest
        // bar back, each bar's flow takes the place of its price once read.
        double* price = falling;
        for (std::size_t i = 0; i < in.n; ++i) price[i] = typical_price(in, i);
        for (std::size_t i = in.n - 1; i >= 1; --i) {
            const double now = price[i], before = price[i - 1];
            const double flow = now * in.volume[i];
            rising[i] = now > before ? flow : 0.0;
            falling[i] = now < before ? flow : 0.0;
        }
        window_sums<2, 1>({rising, falling}, {t}, 1, in.n, [&](std::size_t i, const double* sum) {
            if (i < exact) return;
            const double both = sum[0] + sum[1];
            const double least = tolerance(1.0, typical_price(in, i));
            out[0][i] = both < least || both == 0.0 ? 0.0 : 100.0 * (sum[0] / both);
        });
        return t;
    }
}

// The ultimate oscillator's value reads its longest span of bars before it.
std::size_t longest_period(const double* p, const CandleSettings*) {
    return bars(std::max({p[0], p[1], p[2]}));
}

// The commodity channel index sums each window as a ring of t slots, bar j in
// slot j mod t: computed again from a bar that is a multiple of t, before
// the window of the first bar to go on from, its sums take the same order.
std::size_t cci_restart(const double* p, const CandleSettings*, std::size_t kept) {
    const std::size_t t = bars(p[0]);
    return kept >= t ? (kept + 1 - t) / t * t : 0;
}

constexpr const char* kGroup = "Momentum Indicators";
constexpr unsigned kHL = kHigh | kLow;
constexpr unsigned kHLC = kHigh | kLow | kClose;

constexpr Param period(const char* name, double fallback, double min = 2.0) {
    return {name, ParamType::kInteger, fallback, min, 100000.0};
}
constexpr Param matype(const char* name) { return {name, ParamType::kMaType, kSma, kSma, kT3}; }
constexpr Output kMacd = {"macd"}, kSignal = {"macdsignal"}, kHistogram = {"macdhist"};

constexpr Function kRows[] = {
    recurrence<compute_adx, 1, kDirectionalStateColumns>(
        {"adx", kGroup, kHLC, {period("timeperiod", 14)}, {Output::ratio()}}),
    recurrence<compute_adxr, 1, kDirectionalStateColumns + 1>(
        {"adxr", kGroup, kHLC, {period("timeperiod", 14)}, {Output::ratio()}}),
    recurrence<compute_apo, 1, kTwoAveragesStateColumns>(
        {"apo",
         kGroup,
         kReal,
         {period("fastperiod", 12), period("slowperiod", 26), matype("matype")},
         {{"real"}}},
        two_averages_state),
    {"aroon",
     kGroup,
     kHL,
     {period("timeperiod", 14)},
     {Output::ratio("aroondown"), Output::ratio("aroonup")},
     compute_aroon,
     kPeriodBack},
    {"aroonosc",
     kGroup,
     kHL,
     {period("timeperiod", 14)},
     {Output::ratio()},
     compute_aroonosc,
     kPeriodBack},
    {"bop", kGroup, kOpen | kHLC, {}, {Output::ratio()}, compute_bop, kPerBar},
    {"cci", kGroup, kHLC, {period("timeperiod", 14)}, {Output::ratio()}, compute_cci, cci_restart},
    recurrence<compute_cmo, 1, kRsiStateColumns>(
        {"cmo", kGroup, kReal, {period("timeperiod", 14)}, {Output::ratio()}}),
    recurrence<compute_dx, 1, kDirectionalStateColumns>(
        {"dx", kGroup, kHLC, {period("timeperiod", 14)}, {Output::ratio()}}),
    {"imi",
     kGroup,
     kOpen | kClose,
     {period("timeperiod", 14)},
     {Output::ratio()},
     compute_imi,
     kPeriodWindow},
    recurrence<compute_macd, 3, kMacdStateColumns>(
        {"macd",
         kGroup,
         kReal,
         {period("fastperiod", 12), period("slowperiod", 26), period("signalperiod", 9, 1)},
         {kMacd, kSignal, kHistogram}}),
    recurrence<compute_macdext, 3, kMacdExtStateColumns>(
        {"macdext",
         kGroup,
         kReal,
         {period("fastperiod", 12), matype("fastmatype"), period("slowperiod", 26),
          matype("slowmatype"), period("signalperiod", 9, 1), matype("signalmatype")},
         {kMacd, kSignal, kHistogram}},
        macdext_state),
    recurrence<compute_macdfix, 3, kMacdStateColumns>(
        {"macdfix", kGroup, kReal, {period("signalperiod", 9, 1)}, {kMacd, kSignal, kHistogram}}),
    recurrence<compute_mfi, 1, 1>(
        {"mfi", kGroup, kHLC | kVolume, {period("timeperiod", 14)}, {Output::ratio()}}),
    recurrence<compute_minus_di, 1, kDirectionalStateColumns>(
        {"minus_di", kGroup, kHLC, {period("timeperiod", 14, 1)}, {Output::ratio()}}),
    recurrence<compute_minus_dm, 1, kDirectionalStateColumns>(
        {"minus_dm", kGroup, kHL, {period("timeperiod", 14, 1)}, {{"real"}}}),
    {"mom", kGroup, kReal, {period("timeperiod", 10, 1)}, {{"real"}}, compute_mom, kPeriodBack},
    recurrence<compute_plus_di, 1, kDirectionalStateColumns>(
        {"plus_di", kGroup, kHLC, {period("timeperiod", 14, 1)}, {Output::ratio()}}),
    recurrence<compute_plus_dm, 1, kDirectionalStateColumns>(
        {"plus_dm", kGroup, kHL, {period("timeperiod", 14, 1)}, {{"real"}}}),
    recurrence<compute_ppo, 1, kTwoAveragesStateColumns>(
        {"ppo",
         kGroup,
         kReal,
         {period("fastperiod", 12), period("slowperiod", 26), matype("matype")},
         {Output::ratio()}},
        two_averages_state),
    {"roc",
     kGroup,
     kReal,
     {period("timeperiod", 10, 1)},
     {Output::ratio()},
     compute_roc,
     kPeriodBack},
    {"rocp",
     kGroup,
     kReal,
     {period("timeperiod", 10, 1)},
     {Output::ratio()},
     compute_rocp,
     kPeriodBack},
    {"rocr",
     kGroup,
     kReal,
     {period("timeperiod", 10, 1)},
     {Output::ratio()},
     compute_rocr,
     kPeriodBack},
    {"rocr100",
     kGroup,
     kReal,
     {period("timeperiod", 10, 1)},
     {Output::ratio()},
     compute_rocr100,
     kPeriodBack},
    recurrence<compute_rsi, 1, kRsiStateColumns>(
        {"rsi", kGroup, kReal, {period("timeperiod", 14)}, {Output::ratio()}}),
    recurrence<compute_stoch, 2, kStochStateColumns>(
        {"stoch",
         kGroup,
         kHLC,
         {period("fastk_period", 5, 1), period("slowk_period", 3, 1), matype("slowk_matype"),
          period("slowd_period", 3, 1), matype("slowd_matype")},
         {Output::ratio("slowk"), Output::ratio("slowd")}},
        stoch_state),
    recurrence<compute_stochf, 2, kStochStateColumns>(
        {"stochf",
         kGroup,
         kHLC,
         {period("fastk_period", 5, 1), period("fastd_period", 3, 1), matype("fastd_matype")},
         {Output::ratio("fastk"), Output::ratio("fastd")}},
        stochf_state),
    recurrence<compute_stochrsi, 2, kStochRsiStateColumns>(
        {"stochrsi",
         kGroup,
         kReal,
         {period("timeperiod", 14), period("fastk_period", 5, 1), period("fastd_period", 3, 1),
          matype("fastd_matype")},
         {Output::ratio("fastk"), Output::ratio("fastd")}},
        stochrsi_state),
    recurrence<compute_trix, 1, kTrixStateColumns>(
        {"trix", kGroup, kReal, {period("timeperiod", 30, 1)}, {Output::ratio()}}),
    {"ultosc",
     kGroup,
     kHLC,
     {period("timeperiod1", 7, 1), period("timeperiod2", 14, 1), period("timeperiod3", 28, 1)},
     {Output::ratio()},
     compute_ultosc,
     reach_back<longest_period>},
    {"willr",
     kGroup,
     kHLC,
     {period("timeperiod", 14)},
     {Output::ratio()},
     compute_willr,
     kPeriodWindow},
};

}  // namespace

std::size_t rsi_series(const double* x, std::size_t n, std::size_t t, double* out,
                       double* const* state, std::size_t from, Build build) {
    return gains_and_losses<TaLibWilder, rsi_of_averages>(x, n, t, out, state, from, build);
}

constinit const std::span<const Function> kMomentumFunctions{kRows};

}  // namespace ta
