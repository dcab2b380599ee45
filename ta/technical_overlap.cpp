// Overlays that the technicalindicators library draws over the prices:
// Heikin-Ashi's bars, Hosoda's Ichimoku cloud and LeBeau's chandelier exits.
#include "ta/bar_quantities.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/window_extremes.h"

#include <algorithm>
#include <vector>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Overlap Studies";

// The close is (O + H + L + C) / 4; the open the middle of the bar before's
// open and close, (O + C) / 2 at bar 0; the high and low the bar's, widened
// to take in that open and close.
// Its open and close are its state.
std::size_t ha(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double open = 0.0, close = 0.0;
    if (from > 0) {
        open = out[0][from - 1];
        close = out[3][from - 1];
    }
    for (std::size_t i = from; i < in.n; ++i) {
        open = i == 0 ? (in.open[0] + in.close[0]) / 2.0 : (open + close) / 2.0;
        close = (in.open[i] + in.high[i] + in.low[i] + in.close[i]) / 4.0;
        out[0][i] = open;
        out[1][i] = std::max({in.high[i], open, close});
        out[2][i] = std::min({in.low[i], open, close});
        out[3][i] = close;
    }
    return 0;
}

// The middle of the range of the t bars ending at each bar, (highest high +
// lowest low) / 2, into out from the later of bar t - 1 and `from`.
void middle_of_range(const Inputs& in, std::size_t t, double* out, std::size_t from) {
    const std::size_t start = std::max(t - 1, from);
    kernels::value_extremes(
        in.high, in.low, in.whole, start + 1 - t, in.n, t,
        [&](std::size_t i, double highest, double lowest) { out[i] = (highest + lowest) / 2.0; });
}

// The bar of each line's first value: those of the conversion, base and
// span periods, span A the later of the first two's.
std::size_t ichimoku_start(const double* params, int output) {
    const std::size_t c = whole(params[0]), b = whole(params[1]), s = whole(params[2]);
    const std::size_t period[] = {c, b, std::max(c, b), s};
    return period[output] - 1;
}

// The first defined bar's: the earliest line's.
std::size_t ichimoku_first(const double* params) {
    std::size_t first = ichimoku_start(params, 0);
    for (int k = 1; k < 4; ++k) first = std::min(first, ichimoku_start(params, k));
    return first;
}

std::size_t ichimoku_lead(const double* params, int output) {
    return ichimoku_start(params, output) - ichimoku_first(params);
}

// The conversion and base lines are the middles of the ranges of the
// conversion and base periods, span A their mean and span B the middle of
// the range of the span period, each written at the bar it is computed
// from (a chart shifts the spans forward by the base period) and each from
// its own first bar (ichimoku_lead; 0 before it, span A the mean of the
// first two as they stand there).  Each line's value is of
// its own window: from bar `from` on only the windows of the bars from there
// are taken.
std::size_t ichimoku(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t c = whole(params[0]), b = whole(params[1]), s = whole(params[2]);
    const std::size_t first = ichimoku_first(params);
    if (in.n <= first) return in.n;
    from = std::max(from, first);
    for (int k = 0; k < 4; ++k) {
        const std::size_t start = std::min(first + ichimoku_lead(params, k), in.n);
        if (from < start) std::fill(out[k] + from, out[k] + start, 0.0);
    }
    middle_of_range(in, c, out[0], from);
    middle_of_range(in, b, out[1], from);
    middle_of_range(in, s, out[3], from);
    // Span A as the mean of the first two where they are, 0 or not.
    for (std::size_t i = from; i < in.n; ++i) out[2][i] = (out[0][i] + out[1][i]) / 2.0;
    return first;
}

// The long exit hangs m ATR(t) below the highest high of the t bars, the
// short exit m ATR(t) above the lowest low; from bar t, ATR's first.  ATR
// is its state column; the extremes are those of the new bars' windows.
std::size_t ce(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    const double m = params[1];
    if (in.n <= t) return in.n;
    double* atr = out[2];
    // ATR in the same loop as the exits, beside its chain.
    kernels::WilderStage average(t);
    if (from > t) {
        average.resume(atr[from - 1]);
    } else {
        for (std::size_t i = 1; i < t; ++i) average.feed(true_range(in, i));
    }
    const std::size_t start = std::max(from, t);
    kernels::value_extremes(in.high, in.low, in.whole, start + 1 - t, in.n, t,
                            [&](std::size_t i, double highest, double lowest) {
                                average.feed(true_range(in, i));
                                atr[i] = average.value();
                                out[0][i] = highest - m * atr[i];
                                out[1][i] = lowest + m * atr[i];
                            });
    return t;
}

constexpr Function ichimoku_row() {
    Function row =
        recurrence<ichimoku, 4, 0>({"ichimoku",
                                    kGroup,
                                    kHigh | kLow,
                                    {period("conversionperiod", 9, 1), period("baseperiod", 26, 1),
                                     period("spanperiod", 52, 1)},
                                    {{"conversion"}, {"base"}, {"spana"}, {"spanb"}}});
    row.lead = ichimoku_lead;
    return row;
}

constexpr Function kRows[] = {
    recurrence<ce, 2, 1>({"ce",
                          kGroup,
                          kHigh | kLow | kClose,
                          {period(22, 1), multiplier("multiplier", 3)},
                          {{"long"}, {"short"}}}),
    recurrence<ha, 4, 0>({"ha",
                          "Price Transform",
                          kOpen | kHigh | kLow | kClose,
                          {},
                          {{"open"}, {"high"}, {"low"}, {"close"}}}),
    ichimoku_row(),
};

}  // namespace

constinit const std::span<const Function> kTechnicalOverlapFunctions{kRows};

}  // namespace ta
