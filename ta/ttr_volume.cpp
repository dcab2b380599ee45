// What R's TTR has beyond TA-Lib's classic set from Chaikin's money flow:
// the close location value and the money flow over a window.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/ttr.h"
#include "ta/wide.h"

#include <array>
#include <cstddef>

namespace ta {

namespace {

using namespace beyond;
using namespace ttr;

// Where the close lies in the bar's range, from -1 at the low to 1 at the
// high: ((C - L) - (H - C)) / (H - L).
double location(const Inputs& in, std::size_t i) {
    return quotient((in.close[i] - in.low[i]) - (in.high[i] - in.close[i]), in.high[i] - in.low[i]);
}

// The close location value; NaN for a bar without range.
std::size_t clv(const Inputs& in, const double*, double* const* out) {
    for (std::size_t i = 0; i < in.n; ++i) out[0][i] = location(in, i);
    return 0;
}

// The money flows of bars [from, n), CLV x V, 0 for a bar without range (as
// Chaikin's accumulation/distribution takes it), into flows: the bars side
// by side in a wide build.
void money_flows(const double* high, const double* low, const double* close, const double* volume,
                 std::size_t from, std::size_t n, double* flows) {
    for (std::size_t i = from; i < n; ++i) {
        const double range = high[i] - low[i];
        const double place = quotient((close[i] - low[i]) - (high[i] - close[i]), range);
        flows[i] = high[i] > low[i] ? place * volume[i] : 0.0;
    }
}

// The means of the windows of w whole numbers of x as slide's moments give
// them, their origin's value plus the mean distance from it: over whole
// numbers the distances' sum is exact as one running sum, which slides a bar
// at a time.
class WholeMeans {
public:
    WholeMeans(const double* x, std::size_t w) : x_(x), w_(w) {}
    // The mean of the window ending at bar i, each call at the bar after the
    // one before but the first.
    double at(std::size_t i) {
        if (started_) {
            sum_ += x_[i] - x_[i - w_];
            if (i + 1 >= origin_ + 2 * w_) origin_ += w_;
        } else {
            for (std::size_t j = i + 1 - w_; j <= i; ++j) sum_ += x_[j];
            origin_ = origin_bar(0, w_, i);
            started_ = true;
        }
        const double w = static_cast<double>(w_);
        return x_[origin_] + (sum_ - w * x_[origin_]) / w;
    }

private:
    const double* x_;
    std::size_t w_;
    bool started_ = false;
    std::size_t origin_ = 0;
    double sum_ = 0.0;
};

// The sum of CLV x V over the sum of V over t bars, as the quotient of their
// means; NaN for a window without volume.  Each window reads a bounded
// stretch of bars: it goes on from those of the new bars.  The flows are its
// state column, those of the new bars taken wide; over whole numbers only the
// flows slide in compensated sums, the volumes' exact.
std::size_t cmf(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    double* flows = out[1];
    wide<money_flows>(in.build, in.high, in.low, in.close, in.volume, from, in.n, flows);
    const auto answer = [out](std::size_t i, double v) { out[0][i] = v; };
    if (!in.whole) {
        return slide<2, Means>(
            in, 0, t,
            [&](std::size_t i, std::array<double, 2>& y) {
                y = {flows[i], in.volume[i]};
            },
            [](const std::array<Means, 2>& m) { return quotient(m[0].mean(), m[1].mean()); },
            answer, from);
    }
    WholeMeans volume(in.volume, t);
    return slide<1, Means>(
        in, 0, t, [&](std::size_t i, std::array<double, 1>& y) { y[0] = flows[i]; },
        [](const std::array<Means, 1>& m) { return m[0].mean(); },
        [&](std::size_t i, double mean) { answer(i, quotient(mean, volume.at(i))); }, from);
}

constexpr Function kRows[] = {
    {"clv", "Price Transform", kHigh | kLow | kClose, {}, {Output::ratio()}, clv, kPerBar},
    recurrence<cmf, 1, 1>({"cmf",
                           "Volume Indicators",
                           kHigh | kLow | kClose | kVolume,
                           {period(20, 1)},
                           {Output::ratio()}}),
};

}  // namespace

constinit const std::span<const Function> kTtrVolumeFunctions{kRows};

}  // namespace ta
