// Oscillators defined by their authors alone: Blau's true strength index,
// Botes and Siepman's vortex, the KDJ stochastic, Coppock's curve, Schaff's
// trend cycle, Connors' RSI, Kaufman's efficiency ratio, Elder's ray and
// Williams' accelerator.
#include "ta/bar_quantities.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/momentum.h"
#include "ta/moving_average.h"
#include "ta/wide.h"
#include "ta/window_extremes.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Momentum Indicators";

// 100 EMA(s, EMA(r, d)) / EMA(s, EMA(r, |d|)), d the move from the bar
// before, and its EMA over the signal period g; both from the signal's
// first bar, as MACD's outputs; NaN where no bar moved.
std::size_t tsi(const Inputs& in, const double* params, double* const* out) {
    const std::size_t r = whole(params[0]), s = whole(params[1]), g = whole(params[2]);
    const std::size_t line = r + s - 1;
    const std::size_t begin = line + g - 1;
    if (in.n <= begin) return in.n;
    const double* x = in.real;
    std::vector<double> move = series(in.n, 1, [&](std::size_t i) { return x[i] - x[i - 1]; });
    std::vector<double> size = series(in.n, 1, [&](std::size_t i) { return std::fabs(move[i]); });
    std::vector<double> once(in.n);
    for (std::vector<double>* v : {&move, &size}) {
        ema_series(v->data(), 1, in.n, r, once.data());
        ema_series(once.data(), r, in.n, s, v->data());
    }
    for (std::size_t i = line; i < in.n; ++i) out[0][i] = 100.0 * quotient(move[i], size[i]);
    ema_series(out[0], line, in.n, g, out[1]);
    return begin;
}

// The sums over t bars of |high - low before| and |low - high before|, each
// over the sum of the true ranges: from bar t, NaN where no bar had range.
std::size_t vortex(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const std::size_t n = in.n - 1;
    const auto sum = [&](auto term, double* into) {
        const std::vector<double> x = series(in.n, 1, term);
        window_sum(x.data() + 1, false, n, t, into + 1);
    };
    std::vector<double> range(in.n);
    sum([&](std::size_t i) { return std::fabs(in.high[i] - in.low[i - 1]); }, out[0]);
    sum([&](std::size_t i) { return std::fabs(in.low[i] - in.high[i - 1]); }, out[1]);
    sum([&](std::size_t i) { return true_range(in, i); }, range.data());
    for (std::size_t i = t; i < in.n; ++i) {
        out[0][i] = quotient(out[0][i], range[i]);
        out[1][i] = quotient(out[1][i], range[i]);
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
// undefined: NaN, and K and D go on from their values before.
std::size_t kdj(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const double m1 = params[1], m2 = params[2];
    double k = 50.0, d = 50.0;
    return window_extremes<double>(in.high, in.low, 0, in.n, t,
                                   [&](std::size_t i, double highest, double lowest) {
                                       const double rsv = place(in.close[i], lowest, highest);
                                       if (std::isnan(rsv)) {
                                           out[0][i] = out[1][i] = out[2][i] = kNaN;
                                           return;
                                       }
                                       k = ((m1 - 1.0) * k + rsv) / m1;
                                       d = ((m2 - 1.0) * d + k) / m2;
                                       out[0][i] = k;
                                       out[1][i] = d;
                                       out[2][i] = 3.0 * k - 2.0 * d;
                                   });
}

// 100 (x / x t bars before - 1): NaN after a zero x.
double rate_of_change(const double* x, std::size_t i, std::size_t t) {
    return 100.0 * (quotient(x[i], x[i - t]) - 1.0);
}

// WMA(w, ROC(l) + ROC(s)), the rates in percent.
std::size_t coppock(const Inputs& in, const double* params, double* const* out) {
    const std::size_t l = whole(params[0]), s = whole(params[1]), w = whole(params[2]);
    const std::size_t from = std::max(l, s);
    const std::size_t begin = from + w - 1;
    if (in.n <= begin) return in.n;
    const double* x = in.real;
    const std::vector<double> sum = series(in.n, from, [&](std::size_t i) {
        return rate_of_change(x, i, l) + rate_of_change(x, i, s);
    });
    moving_average(kWma, static_cast<int>(w), sum.data() + from, in.n - from, out[0] + from);
    return begin;
}

// The place of each value of x[from, n) in the range of its t bars, then
// smoothed: v += factor (place - v), from the first place.  A window without
// range keeps the place before it (0 before the first), as Schaff writes
// it.  Into out from bar from + t - 1.
void smoothed_place(const double* x, std::size_t from, std::size_t n, std::size_t t, double factor,
                    double* out) {
    double fraction = 0.0;
    double v = 0.0;
    const std::size_t first = from + t - 1;
    window_extremes<double>(x, x, from, n, t, [&](std::size_t i, double highest, double lowest) {
        const double range = highest - lowest;
        if (range > 0.0) fraction = 100.0 * (x[i] - lowest) / range;
        v = i == first ? fraction : v + factor * (fraction - v);
        out[i] = v;
    });
}

// The MACD line EMA(fast) - EMA(slow) through two smoothed stochastics of
// t bars (smoothed_place): from bar max(fast, slow) + 2 (t - 1) - 1.
std::size_t stc(const Inputs& in, const double* params, double* const* out) {
    const std::size_t fast = whole(params[0]), slow = whole(params[1]), t = whole(params[2]);
    const double factor = params[3];
    const std::size_t line = std::max(fast, slow) - 1;
    const std::size_t begin = line + 2 * (t - 1);
    if (in.n <= begin) return in.n;
    std::vector<double> macd(in.n), slow_average(in.n);
    ema_series(in.real, 0, in.n, fast, macd.data());
    ema_series(in.real, 0, in.n, slow, slow_average.data());
    for (std::size_t i = line; i < in.n; ++i) macd[i] -= slow_average[i];
    smoothed_place(macd.data(), line, in.n, t, factor, slow_average.data());
    smoothed_place(slow_average.data(), line + t - 1, in.n, t, factor, out[0]);
    return begin;
}

// Wilder's RSI of period t of x into out from bar t, NaN where neither
// average moved.
void rsi_of(const Inputs& in, const double* x, std::size_t t, double* out) {
    std::vector<double> averages(2 * in.n);
    double* state[] = {averages.data(), averages.data() + in.n};
    const std::size_t begin = rsi_series(x, in.n, t, out, state, 0, in.build);
    for (std::size_t i = begin; i < in.n; ++i)
        if (state[0][i] == 0.0 && state[1][i] == 0.0) out[i] = kNaN;
}

// The streak at each bar: the bars the close has risen in a row (positive)
// or fallen (negative), 0 when unchanged.
std::vector<double> streaks(const double* x, std::size_t n) {
    std::vector<double> streak(n);
    for (std::size_t i = 1; i < n; ++i) {
        const double s = streak[i - 1];
        streak[i] = x[i] > x[i - 1]   ? std::max(s, 0.0) + 1.0
                    : x[i] < x[i - 1] ? std::min(s, 0.0) - 1.0
                                      : 0.0;
    }
    return streak;
}

// The share in percent of the t values of x before each bar i from `from`
// on that are below x[i], into out, for long windows.  The bars go in blocks
// of t: the 2t values that a block's windows read are ranked, and the ranks
// in the window counted in a Fenwick tree over them, O(n log t).  A NaN
// counts as below nothing and ranks as NaN.
void ranked_below(const double* x, std::size_t from, std::size_t n, std::size_t t, double* out) {
    std::vector<double> sorted;
    sorted.reserve(2 * t);
    // The rank of each value of the block's span, counted from 1; 0 for NaN.
    std::vector<std::size_t> rank(2 * t);
    std::vector<long> tree(2 * t + 1);
    const auto change = [&](std::size_t r, long by) {
        if (r == 0) return;
        for (; r < tree.size(); r += r & -r) tree[r] += by;
    };
    // The values in the window ranked below r.
    const auto below = [&](std::size_t r) {
        long count = 0;
        for (--r; r > 0; r -= r & -r) count += tree[r];
        return count;
    };
    const double share = 100.0 / static_cast<double>(t);
    for (std::size_t block = from; block < n; block += t) {
        const std::size_t start = block - t, end = std::min(block + t, n);
        sorted.clear();
        for (std::size_t j = start; j < end; ++j)
            if (!std::isnan(x[j])) sorted.push_back(x[j]);
        std::sort(sorted.begin(), sorted.end());
        for (std::size_t j = start; j < end; ++j) {
            const auto place = std::lower_bound(sorted.begin(), sorted.end(), x[j]);
            rank[j - start] =
                std::isnan(x[j]) ? 0 : static_cast<std::size_t>(place - sorted.begin()) + 1;
        }
        std::fill(tree.begin(), tree.end(), 0);
        for (std::size_t j = start; j < block; ++j) change(rank[j - start], 1);
        for (std::size_t i = block; i < end; ++i) {
            const std::size_t r = rank[i - start];
            out[i] = r == 0 ? kNaN : share * static_cast<double>(below(r));
            change(rank[i - t - start], -1);
            change(r, 1);
        }
    }
}

// The same for short windows: each window's values below the bar's counted,
// side by side in a wide build.
void counted_below(const double* x, std::size_t from, std::size_t n, std::size_t t, double* out) {
    const double share = 100.0 / static_cast<double>(t);
    for (std::size_t i = from; i < n; ++i) {
        const double v = x[i];
        const double* window = x + (i - t);
        long count = 0;
        for (std::size_t j = 0; j < t; ++j) count += window[j] < v;
        out[i] = std::isnan(v) ? kNaN : share * static_cast<double>(count);
    }
}

// Up to this window counting is the faster, beyond it ranking.
constexpr std::size_t kCountedWindow = 256;

void percent_rank_before(const double* x, std::size_t from, std::size_t n, std::size_t t,
                         Build build, double* out) {
    if (t <= kCountedWindow)
        wide<counted_below, Build::avx2>(build, x, from, n, t, out);
    else
        ranked_below(x, from, n, t, out);
}

// (RSI(r) of x + RSI(s) of the streak + the percent rank of the one-bar
// return among the t before) / 3: from bar t + 1.
std::size_t crsi(const Inputs& in, const double* params, double* const* out) {
    const std::size_t r = whole(params[0]), s = whole(params[1]), t = whole(params[2]);
    const std::size_t begin = std::max({r, s, t + 1});
    if (in.n <= begin) return in.n;
    const double* x = in.real;
    std::vector<double> price(in.n), streak(in.n), rank(in.n);
    rsi_of(in, x, r, price.data());
    rsi_of(in, streaks(x, in.n).data(), s, streak.data());
    const std::vector<double> change =
        series(in.n, 1, [&](std::size_t i) { return quotient(x[i], x[i - 1]) - 1.0; });
    percent_rank_before(change.data(), t + 1, in.n, t, in.build, rank.data());
    for (std::size_t i = begin; i < in.n; ++i) out[0][i] = (price[i] + streak[i] + rank[i]) / 3.0;
    return begin;
}

// |x - x t bars before| over the sum of the t moves between: from bar t,
// NaN where nothing moved.
std::size_t er(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const double* x = in.real;
    const std::vector<double> moves =
        series(in.n, 1, [&](std::size_t i) { return std::fabs(x[i] - x[i - 1]); });
    window_sum(moves.data() + 1, false, in.n - 1, t, out[0] + 1);
    for (std::size_t i = t; i < in.n; ++i)
        out[0][i] = quotient(std::fabs(x[i] - x[i - t]), out[0][i]);
    return t;
}

// The bull power high - EMA(close, t) and the bear power low - EMA(close, t).
std::size_t eri(const Inputs& in, const double* params, double* const* out) {
    const std::size_t begin = ema_series(in.close, 0, in.n, whole(params[0]), out[1]);
    for (std::size_t i = begin; i < in.n; ++i) {
        out[0][i] = in.high[i] - out[1][i];
        out[1][i] = in.low[i] - out[1][i];
    }
    return begin;
}

// The awesome oscillator AO(fast, slow) less its SMA over t bars.
std::size_t ac(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[2]);
    std::vector<double> ao(in.n);
    const std::size_t from = awesome_oscillator(in, whole(params[0]), whole(params[1]), ao.data());
    const std::size_t begin = from + t - 1;
    if (in.n <= begin) return in.n;
    window_sum(ao.data() + from, false, in.n - from, t, out[0] + from);
    const double w = static_cast<double>(t);
    for (std::size_t i = begin; i < in.n; ++i) out[0][i] = ao[i] - out[0][i] / w;
    return begin;
}

constexpr Function rows[] = {
    {"ac",
     kGroup,
     kHigh | kLow,
     {period("fastperiod", 5, 1), period("slowperiod", 34, 1), period("signalperiod", 5, 1)},
     {kValue},
     ac},
    {"coppock",
     kGroup,
     kReal,
     {period("longperiod", 14, 1), period("shortperiod", 11, 1), period("wmaperiod", 10, 1)},
     {kRatio},
     coppock},
    {"crsi",
     kGroup,
     kReal,
     {period("rsiperiod", 3, 1), period("streakperiod", 2, 1), period("rankperiod", 100, 1)},
     {kRatio},
     crsi},
    {"er", kGroup, kReal, {period(10, 1)}, {kRatio}, er},
    {"eri", kGroup, kHigh | kLow | kClose, {period(13, 1)}, {{"bull"}, {"bear"}}, eri},
    {"kdj",
     kGroup,
     kHigh | kLow | kClose,
     {period("fastk_period", 9, 1), period("kperiod", 3, 1), period("dperiod", 3, 1)},
     {Output::ratio("k"), Output::ratio("d"), Output::ratio("j")},
     kdj},
    {"stc",
     kGroup,
     kReal,
     {period("fastperiod", 23, 1),
      period("slowperiod", 50, 1),
      period(10, 1),
      {"factor", ParamType::real, 0.5, 0, 1}},
     {kRatio},
     stc},
    {"tsi",
     kGroup,
     kReal,
     {period("longperiod", 25, 1), period("shortperiod", 13, 1), period("signalperiod", 13, 1)},
     {Output::ratio("tsi"), Output::ratio("signal")},
     tsi},
    {"vortex",
     kGroup,
     kHigh | kLow | kClose,
     {period(14, 1)},
     {Output::ratio("plus"), Output::ratio("minus")},
     vortex},
};

}  // namespace

constinit const std::span<const Function> kAuthorMomentumFunctions{rows};

}  // namespace ta
