// TA-Lib's volume functions: the accumulation/distribution line, its
// oscillator and on-balance volume, each summed from bar 0.
#include "ta/function.h"

#include "kernels/seeded_average.h"

#include <algorithm>

namespace ta {

namespace {

// The bar's volume weighted by where the close lies in its range, from -1 at
// the low to +1 at the high; nothing for a bar without range.
double flow(const Inputs& in, std::size_t i) {
    const double range = in.high[i] - in.low[i];
    if (!(range > 0.0)) return 0.0;
    return ((in.close[i] - in.low[i]) - (in.high[i] - in.close[i])) / range * in.volume[i];
}

// The line is its own state: from bar `from` on it goes on from the bar
// before.
std::size_t ad(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double line = from > 0 ? out[0][from - 1] : 0.0;
    for (std::size_t i = from; i < in.n; ++i) {
        line += flow(in, i);
        out[0][i] = line;
    }
    return 0;
}

// The fast minus the slow exponential average of the line, both seeded with
// its value at bar 0 (not with a mean) and stepped from bar 1; the first
// output bar is at the longer period's bar period - 1.  The line and both
// averages go to three state columns after each bar, and from a bar past the
// first output bar on they go on from those of the bar before.
std::size_t adosc(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const int fast_period = static_cast<int>(params[0]);
    const int slow_period = static_cast<int>(params[1]);
    const std::size_t begin = static_cast<std::size_t>(std::max(fast_period, slow_period)) - 1;
    if (in.n <= begin) return in.n;
    double* const* state = out + 1;
    // Averages seeded with one value.
    kernels::EmaStage fast(1, kernels::smoothing_constant(fast_period)),
        slow(1, kernels::smoothing_constant(slow_period));
    double line = flow(in, 0);
    std::size_t i = 1;
    if (from > begin) {
        line = state[0][from - 1];
        fast.resume(state[1][from - 1]);
        slow.resume(state[2][from - 1]);
        i = from;
    } else {
        fast.feed(line);
        slow.feed(line);
    }
    for (; i < in.n; ++i) {
        line += flow(in, i);
        fast.feed(line);
        slow.feed(line);
        if (i >= begin) out[0][i] = fast.value() - slow.value();
        state[0][i] = line;
        state[1][i] = fast.value();
        state[2][i] = slow.value();
    }
    return begin;
}

// The volume of bar 0, then each bar's volume added when its value rises,
// taken away when it falls; from bar `from` on, the balance of the bar
// before.
std::size_t obv(const Inputs& in, const double*, double* const* out, std::size_t from) {
    if (in.n == 0) return 0;
    if (from == 0) out[0][0] = in.volume[0];
    double balance = out[0][from > 0 ? from - 1 : 0];
    for (std::size_t i = from > 0 ? from : 1; i < in.n; ++i) {
        if (in.real[i] > in.real[i - 1])
            balance += in.volume[i];
        else if (in.real[i] < in.real[i - 1])
            balance -= in.volume[i];
        out[0][i] = balance;
    }
    return 0;
}

constexpr const char* kGroup = "Volume Indicators";
constexpr unsigned kBars = kHigh | kLow | kClose | kVolume;
constexpr Output kValue = Output::volume();

constexpr Function kRows[] = {
    recurrence<ad, 1, 0>({"ad", kGroup, kBars, {}, {kValue}}),
    recurrence<adosc, 1, 3>({"adosc",
                             kGroup,
                             kBars,
                             {{"fastperiod", ParamType::kInteger, 3, 2, 100000},
                              {"slowperiod", ParamType::kInteger, 10, 2, 100000}},
                             {kValue}}),
    recurrence<obv, 1, 0>({"obv", kGroup, kReal | kVolume, {}, {kValue}}),
};

}  // namespace

constinit const std::span<const Function> kVolumeFunctions{kRows};

}  // namespace ta
