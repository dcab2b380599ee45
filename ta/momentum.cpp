// TA-Lib's momentum indicators: the changes over a span, the oscillators of
// gains and losses and of flows, and the table of the whole group.
#include "ta/momentum.h"
#include "ta/bar_quantities.h"
#include "ta/moving_average.h"
#include "ta/smoothing.h"
#include "ta/window_sums.h"

#include <limits>
#include <memory>

namespace ta {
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
// The ratios answer 0 where the price t bars before is 0.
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

// Wilder's averages of the gains and the losses from bar to bar: at bar t the
// means of the first t, then (A (t - 1) + the bar's) / t; answer(gain, loss)
// at each bar from t on.  Both averages are kept in two state columns, and
// the bars from `from` on go on from those of the bar before.
template <typename Answer>
std::size_t gains_and_losses(const double* x, std::size_t n, std::size_t t, double* out,
                             double* const* state, std::size_t from, Answer answer) {
    if (n <= t) return n;
    WilderStage gain(t), loss(t);
    std::size_t i = 1;
    if (from > t) {
        i = from;
        gain.resume(state[0][from - 1]);
        loss.resume(state[1][from - 1]);
    }
    for (; i < n; ++i) {
        // A fall goes to the losses, any other change (NaN too) to the gains.
        const double d = x[i] - x[i - 1];
        loss.feed(d < 0.0 ? -d : 0.0);
        if (!gain.feed(d < 0.0 ? 0.0 : d)) continue;
        out[i] = answer(gain.value(), loss.value());
        state[0][i] = gain.value();
        state[1][i] = loss.value();
    }
    return t;
}

double rsi(double gain, double loss) {
    const double sum = gain + loss;
    return near_zero(sum) ? 0.0 : 100.0 * (gain / sum);
}

std::size_t compute_rsi(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return rsi_series(in.real, in.n, bars(p[0]), out[0], out + 1, from);
}

// Chande's momentum oscillator, from Wilder's averages as TA-Lib takes it.
std::size_t compute_cmo(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return gains_and_losses(in.real, in.n, bars(p[0]), out[0], out + 1, from,
                            [](double gain, double loss) {
                                const double sum = gain + loss;
                                return near_zero(sum) ? 0.0 : 100.0 * ((gain - loss) / sum);
                            });
}

// The balance of power: (close - open) / (high - low), 0 for a bar without range.
std::size_t compute_bop(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 0; i < in.n; ++i) {
        const double range = in.high[i] - in.low[i];
        out[0][i] = near_zero(range) ? 0.0 : (in.close[i] - in.open[i]) / range;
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

// The money flow index: the flows (typical price x volume) of the bars whose
// typical price rose as a share of those of the bars where it rose or fell,
// over the last t bars; 0 where those flows sum to less than 1.
std::size_t compute_mfi(const Inputs& in, const double* p, double* const* out) {
    const std::size_t t = bars(p[0]);
    if (in.n <= t) return in.n;
    const std::unique_ptr<double[]> flows(new double[2 * in.n]);
    double* rising = flows.get();
    double* falling = rising + in.n;
    // The typical prices go into the falling flows first; from the newest bar
    // back, each bar's flow takes the place of its price once read.
    double* price = falling;
    for (std::size_t i = 0; i < in.n; ++i) price[i] = typical_price(in, i);
    for (std::size_t i = in.n - 1; i >= 1; --i) {
        const double now = price[i], before = price[i - 1];
        const double flow = now * in.volume[i];
        rising[i] = now > before ? flow : 0.0;
        falling[i] = now < before ? flow : 0.0;
    }
    window_sums<2, 1>({rising, falling}, {t}, 1, in.n, [&](std::size_t i, const double* sum) {
        if (i < t) return;
        const double both = sum[0] + sum[1];
        out[0][i] = both < 1.0 ? 0.0 : 100.0 * (sum[0] / both);
    });
    return t;
}

constexpr const char* kGroup = "Momentum Indicators";
constexpr unsigned kHL = kHigh | kLow;
constexpr unsigned kHLC = kHigh | kLow | kClose;

constexpr Param period(const char* name, double fallback, double min = 2.0) {
    return {name, ParamType::integer, fallback, min, 100000.0};
}
constexpr Param matype(const char* name) { return {name, ParamType::matype, kSma, kSma, kT3}; }
constexpr Output kMacd = {"macd"}, kSignal = {"macdsignal"}, kHistogram = {"macdhist"};

const Function rows[] = {
    recurrence<compute_adx, 1, kDirectionalStateColumns>(
        {"adx", kGroup, kHLC, {period("timeperiod", 14)}, {{"real"}}}),
    recurrence<compute_adxr, 1, kDirectionalStateColumns + 1>(
        {"adxr", kGroup, kHLC, {period("timeperiod", 14)}, {{"real"}}}),
    recurrence<compute_apo, 1, kTwoAveragesStateColumns>(
        {"apo",
         kGroup,
         kReal,
         {period("fastperiod", 12), period("slowperiod", 26), matype("matype")},
         {{"real"}}},
        two_averages_state),
    {"aroon", kGroup, kHL, {period("timeperiod", 14)}, {{"aroondown"}, {"aroonup"}}, compute_aroon},
    {"aroonosc", kGroup, kHL, {period("timeperiod", 14)}, {{"real"}}, compute_aroonosc},
    {"bop", kGroup, kOpen | kHLC, {}, {{"real"}}, compute_bop},
    {"cci", kGroup, kHLC, {period("timeperiod", 14)}, {{"real"}}, compute_cci},
    recurrence<compute_cmo, 1, kRsiStateColumns>(
        {"cmo", kGroup, kReal, {period("timeperiod", 14)}, {{"real"}}}),
    recurrence<compute_dx, 1, kDirectionalStateColumns>(
        {"dx", kGroup, kHLC, {period("timeperiod", 14)}, {{"real"}}}),
    {"imi", kGroup, kOpen | kClose, {period("timeperiod", 14)}, {{"real"}}, compute_imi},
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
    {"mfi", kGroup, kHLC | kVolume, {period("timeperiod", 14)}, {{"real"}}, compute_mfi},
    recurrence<compute_minus_di, 1, kDirectionalStateColumns>(
        {"minus_di", kGroup, kHLC, {period("timeperiod", 14, 1)}, {{"real"}}}),
    recurrence<compute_minus_dm, 1, kDirectionalStateColumns>(
        {"minus_dm", kGroup, kHL, {period("timeperiod", 14, 1)}, {{"real"}}}),
    {"mom", kGroup, kReal, {period("timeperiod", 10, 1)}, {{"real"}}, compute_mom},
    recurrence<compute_plus_di, 1, kDirectionalStateColumns>(
        {"plus_di", kGroup, kHLC, {period("timeperiod", 14, 1)}, {{"real"}}}),
    recurrence<compute_plus_dm, 1, kDirectionalStateColumns>(
        {"plus_dm", kGroup, kHL, {period("timeperiod", 14, 1)}, {{"real"}}}),
    recurrence<compute_ppo, 1, kTwoAveragesStateColumns>(
        {"ppo",
         kGroup,
         kReal,
         {period("fastperiod", 12), period("slowperiod", 26), matype("matype")},
         {{"real"}}},
        two_averages_state),
    {"roc", kGroup, kReal, {period("timeperiod", 10, 1)}, {{"real"}}, compute_roc},
    {"rocp", kGroup, kReal, {period("timeperiod", 10, 1)}, {{"real"}}, compute_rocp},
    {"rocr", kGroup, kReal, {period("timeperiod", 10, 1)}, {{"real"}}, compute_rocr},
    {"rocr100", kGroup, kReal, {period("timeperiod", 10, 1)}, {{"real"}}, compute_rocr100},
    recurrence<compute_rsi, 1, kRsiStateColumns>(
        {"rsi", kGroup, kReal, {period("timeperiod", 14)}, {{"real"}}}),
    recurrence<compute_stoch, 2, kStochStateColumns>(
        {"stoch",
         kGroup,
         kHLC,
         {period("fastk_period", 5, 1), period("slowk_period", 3, 1), matype("slowk_matype"),
          period("slowd_period", 3, 1), matype("slowd_matype")},
         {{"slowk"}, {"slowd"}}},
        stoch_state),
    recurrence<compute_stochf, 2, kStochStateColumns>(
        {"stochf",
         kGroup,
         kHLC,
         {period("fastk_period", 5, 1), period("fastd_period", 3, 1), matype("fastd_matype")},
         {{"fastk"}, {"fastd"}}},
        stochf_state),
    recurrence<compute_stochrsi, 2, kStochRsiStateColumns>(
        {"stochrsi",
         kGroup,
         kReal,
         {period("timeperiod", 14), period("fastk_period", 5, 1), period("fastd_period", 3, 1),
          matype("fastd_matype")},
         {{"fastk"}, {"fastd"}}},
        stochrsi_state),
    recurrence<compute_trix, 1, kTrixStateColumns>(
        {"trix", kGroup, kReal, {period("timeperiod", 30, 1)}, {{"real"}}}),
    {"ultosc",
     kGroup,
     kHLC,
     {period("timeperiod1", 7, 1), period("timeperiod2", 14, 1), period("timeperiod3", 28, 1)},
     {{"real"}},
     compute_ultosc},
    {"willr", kGroup, kHLC, {period("timeperiod", 14)}, {{"real"}}, compute_willr},
};

}  // namespace

std::size_t rsi_series(const double* x, std::size_t n, std::size_t t, double* out,
                       double* const* state, std::size_t from) {
    return gains_and_losses(x, n, t, out, state, from, rsi);
}

const std::span<const Function> kMomentumFunctions{rows};

}  // namespace ta
