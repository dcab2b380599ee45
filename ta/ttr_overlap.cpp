// Averages, channels and lines that R's TTR draws over the prices beyond
// TA-Lib's classic set: Arnaud Legoux's moving average, Donchian's and
// Keltner's channels, the volume-weighted average price over a window and
// the zig zag.
#include "ta/bar_quantities.h"
#include "ta/beyond.h"
#include "ta/function.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Overlap Studies";

// The t values ending at each bar weighted by a Gaussian: bar j of the
// window (0 the oldest) by exp(-(j - m)^2 / (2 s^2)), m = floor(offset (t -
// 1)), s = t / sigma, over the sum of the weights.  Every window is summed
// afresh: O(t) a bar.
std::size_t alma(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double m = std::floor(params[1] * static_cast<double>(t - 1));
    const double s = static_cast<double>(t) / params[2];
    std::vector<double> weight(t);
    double total = 0.0;
    for (std::size_t j = 0; j < t; ++j) {
        const double d = static_cast<double>(j) - m;
        weight[j] = std::exp(-d * d / (2.0 * s * s));
        total += weight[j];
    }
    for (double& w : weight) w /= total;
    for (std::size_t i = t - 1; i < in.n; ++i) {
        const double* x = in.real + (i + 1 - t);
        double sum = 0.0;
        for (std::size_t j = 0; j < t; ++j) sum += weight[j] * x[j];
        out[0][i] = sum;
    }
    return t - 1;
}

// The highest high and the lowest low of the t bars ending at each bar, and
// their midpoint.
std::size_t donchian(const Inputs& in, const double* params, double* const* out) {
    return window_extremes<double>(in.high, in.low, 0, in.n, whole(params[0]),
                                   [&](std::size_t i, double highest, double lowest) {
                                       out[0][i] = highest;
                                       out[1][i] = 0.5 * (highest + lowest);
                                       out[2][i] = lowest;
                                   });
}

// The exponential average of the typical price (H + L + C) / 3 over t bars,
// seeded with the mean of its first t (from bar t - 1), and m times the
// average true range of t bars (from bar t) above and below it.  The
// average true range and the exponential average are its state columns.
std::size_t kc(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const double m = params[1];
    if (in.n < t) return in.n;
    double* atr = out[3];
    double* const* state = out + 4;
    EmaChain<1> average{{EmaStage(static_cast<int>(t))}};
    std::size_t start = 0;
    if (from > t - 1 && average.resume(state, from - 1)) start = from;
    // ATR in the same loop, its chain beside the average's.
    kernels::WilderStage range(t);
    if (start > t) {
        range.resume(atr[start - 1]);
    } else {
        for (std::size_t i = 1; i < start; ++i) range.feed(true_range(in, i));
    }
    for (std::size_t i = start; i < in.n; ++i) {
        const double typical = (in.high[i] + in.low[i] + in.close[i]) / 3.0;
        const double middle = ema_step(average.stage[0], typical);
        if (i >= t - 1) out[1][i] = middle;
        average.keep(state, i);
        if (i == 0 || !range.feed(true_range(in, i))) continue;
        atr[i] = range.value();
        out[0][i] = out[1][i] + m * atr[i];
        out[2][i] = out[1][i] - m * atr[i];
    }
    return t - 1;
}

// The bands start a bar after the middle line.
std::size_t kc_lead(const double*, int output) { return output == 1 ? 0 : 1; }

// The sum of close x volume over the sum of volume over t bars, as vwma
// answers it, from vwma's state columns; NaN for a window without volume.
std::size_t vwap(const Inputs& in, const double* params, double* const* columns, std::size_t from) {
    static const Resume vwma = row_named(kTulipOverlapFunctions, "vwma").resume;
    return vwma(in, params, columns, from);
}

// The zig zag's state after a bar.  Before the first turn (leg 0) a holds
// the highest high so far and b the lowest low; then a is the newest turn
// that the prices have left by the change and b the extreme of the leg from
// it (leg 1 rising to a high, -1 falling to a low), which is the next turn
// once the prices leave it by the change.  Ties go to the newest bar.
struct ZigZag {
    double leg = 0;
    double a_bar = 0, a = 0;
    double b_bar = 0, b = 0;
    double first = 0;  // the bar of the first turn, once there is one

    // Its columns (the prices are those of the bars a_bar and b_bar), and
    // one more: 1 at a bar whose state the line as last drawn stands for
    // (the same turn and extreme), else 0.
    static constexpr int kColumns = 4;
    static constexpr int kDrawn = kColumns;
    void keep(double* const* state, std::size_t i) const {
        state[0][i] = leg;
        state[1][i] = a_bar;
        state[2][i] = b_bar;
        state[3][i] = first;
    }
    static ZigZag at(const Inputs& in, double* const* state, std::size_t i) {
        ZigZag z{state[0][i], state[1][i], 0, state[2][i], 0, state[3][i]};
        // Before the first turn a is a high; a turn to a rising leg a low.
        z.a = z.leg > 0 ? in.low[whole(z.a_bar)] : in.high[whole(z.a_bar)];
        z.b = z.leg > 0 ? in.high[whole(z.b_bar)] : in.low[whole(z.b_bar)];
        return z;
    }
    // Whether a line drawn for one stands for the other: a leg from the
    // same turn to the same extreme.
    bool same_line(const ZigZag& other) const {
        return leg != 0 && leg == other.leg && a_bar == other.a_bar && b_bar == other.b_bar;
    }
    // Bar i's high and low in, with the change c as a fraction; true when
    // the bar leaves the extreme b by the change, which becomes the newest
    // turn.  A bar that moves the extreme leaves nothing: which of its high
    // and low came first is not known.  A bar with a NaN is passed over.
    bool step(double i, double high, double low, double c) {
        const auto turn = [&](double to, double at, double price) {
            if (leg == 0) first = at;
            leg = to;
            a_bar = at;
            a = price;
            b_bar = i;
        };
        if (leg == 0) {
            // Away from the lowest low first; from the highest high else.
            if (low > b && high >= b * (1 + c)) {
                turn(1, b_bar, b);
                b = high;
                return true;
            }
            if (high < a && low <= a * (1 - c)) {
                turn(-1, a_bar, a);
                b = low;
                return true;
            }
            if (high >= a) a_bar = i, a = high;
            if (low <= b) b_bar = i, b = low;
            return false;
        }
        if (leg > 0 ? high >= b : low <= b) {
            b_bar = i;
            b = leg > 0 ? high : low;
            return false;
        }
        if (!(leg > 0 ? low <= b * (1 - c) : high >= b * (1 + c))) return false;
        turn(-leg, b_bar, b);
        b = leg > 0 ? high : low;
        return true;
    }
};

// The straight line from price a at bar a_bar to price b at bar b_bar.
void draw(double* line, std::size_t a_bar, double a, std::size_t b_bar, double b) {
    const double slope = (b - a) / static_cast<double>(b_bar - a_bar);
    line[a_bar] = a;
    for (std::size_t j = a_bar + 1; j < b_bar; ++j)
        line[j] = a + slope * static_cast<double>(j - a_bar);
    line[b_bar] = b;
}

// Output zigzag, the line through the turns, each a high or a low that the
// prices later left by the change percent, and on to the extreme of the leg
// since the newest (a turn to come), without a value after it: from the
// first turn on, it looks ahead.  Output confirmed, at each bar the price of
// the newest turn left by then, without a value before the first.
//
// Going on from bar `from`, a leg that the new bars leave as it was (the
// same turn and extreme) only gains elements without a value; else the line
// is drawn again from the newest turn left by the bar before, which is all
// that the new bars can change.  The drawn column tells whether the line in
// the columns is the one of the state at the bar before `from`: it is not
// when bars that moved the extreme were taken off since it was drawn.
std::size_t zigzag(const Inputs& in, const double* params, double* const* columns,
                   std::size_t from) {
    const double c = params[0] / 100;
    double* line = columns[0];
    double* confirmed = columns[1];
    double* const* state = columns + 2;
    double* drawn = state[ZigZag::kDrawn];
    ZigZag z;
    bool stands = false;
    if (from > 0 && from <= in.n) {
        z = ZigZag::at(in, state, from - 1);
        stands = drawn[from - 1] != 0;
    } else {
        z = {0, 0, in.high[0], 0, in.low[0], 0};
        confirmed[0] = kAbsent;
        z.keep(state, 0);
        drawn[0] = 0;
        from = 1;
    }
    const ZigZag start = z;
    for (std::size_t i = from; i < in.n; ++i) {
        const ZigZag before = z;
        if (z.step(static_cast<double>(i), in.high[i], in.low[i], c) && before.leg != 0)
            draw(line, whole(before.a_bar), before.a, whole(z.a_bar), z.a);
        confirmed[i] = z.leg == 0 ? kAbsent : z.a;
        z.keep(state, i);
    }
    if (stands && start.same_line(z)) {
        std::fill(line + from, line + in.n, kAbsent);
    } else if (z.leg != 0) {
        // The bars that the line stood for no longer do.
        if (stands) std::fill(drawn + whole(start.b_bar), drawn + from, 0.0);
        draw(line, whole(z.a_bar), z.a, whole(z.b_bar), z.b);
        std::fill(line + whole(z.b_bar) + 1, line + in.n, kAbsent);
    }
    // The line stands for the states from the bar of its extreme on, where
    // the newest state began.
    const std::size_t stands_from = z.leg != 0 ? std::max(from, whole(z.b_bar)) : in.n;
    std::fill(drawn + from, drawn + stands_from, 0.0);
    std::fill(drawn + stands_from, drawn + in.n, 1.0);
    return z.leg == 0 ? in.n : whole(z.first);
}

constexpr Function zigzag_row() {
    Function row =
        recurrence<zigzag, 2, ZigZag::kColumns + 1>({"zigzag",
                                                     kGroup,
                                                     kHigh | kLow,
                                                     {{"change", ParamType::kReal, 10, 0.01, 100}},
                                                     {Output{"zigzag"}, Output{"confirmed"}}});
    row.lookahead = 1u << 0;
    return row;
}

constexpr Function kc_row() {
    Function row = recurrence<kc, 3, 3>({"kc",
                                         kGroup,
                                         kHigh | kLow | kClose,
                                         {period(20, 1), multiplier("multiplier", 2)},
                                         {Output{"upper"}, Output{"middle"}, Output{"lower"}}});
    row.lead = kc_lead;
    return row;
}

constexpr Function kRows[] = {
    {"alma",
     kGroup,
     kReal,
     {period(9, 1),
      {"offset", ParamType::kReal, 0.85, 0, 1},
      {"sigma", ParamType::kReal, 6, 0.001, kMaxPeriod}},
     {kValue},
     alma,
     kPeriodWindow},
    {"donchian",
     kGroup,
     kHigh | kLow,
     {period(20, 1)},
     {Output{"upper"}, Output{"middle"}, Output{"lower"}},
     donchian,
     kPeriodWindow},
    kc_row(),
    recurrence<vwap, 1, 4>({"vwap", kGroup, kClose | kVolume, {period(10, 1)}, {kValue}}),
    zigzag_row(),
};

}  // namespace

constinit const std::span<const Function> kTtrOverlapFunctions{kRows};

}  // namespace ta
