// Statistics of a window that R's TTR has beyond TA-Lib's classic set: the
// running median and the percent rank, over the order of the window's
// values (kernels/order_window.h).
#include "kernels/order_window.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <cstddef>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Statistic Functions";

// The middle value of the t ending at each bar, the mean of the two middle
// ones for an even t: of the window's values of ranks (t - 1) / 2 and the
// next one up.
struct Medians {
    std::size_t t;
    double* out;
    template <class Window>
    void operator()(std::size_t i, const Window& window) const {
        const auto [low, high] = window.ranked();
        out[i] = t % 2 ? low : 0.5 * (low + high);
    }
};

void short_medians(const double* x, std::size_t n, std::size_t t, bool keyed, double* out) {
    kernels::slide_ranked(x, n, t, (t - 1) / 2, keyed, Medians{t, out});
}

std::size_t median(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    if (t <= kernels::kShortWindow) {
        const bool keyed = kernels::whole_keyed(in.real, in.n, t);
        over_whole_windows<short_medians>(in.build, t, keyed, in.real, in.n, t, keyed, out[0]);
    } else {
        kernels::slide_ordered(in.real, t - 1, in.n, t, (t - 1) / 2, 0, Medians{t, out[0]});
    }
    return t - 1;
}

// The share of the t values ending at each bar that lie below its value,
// those equal to it (itself among them) counted as half.
double share(kernels::Around around, std::size_t t) {
    return (static_cast<double>(around.below) +
            0.5 * static_cast<double>(around.up_to - around.below)) /
           static_cast<double>(t);
}

void short_ranks(const double* x, std::size_t n, std::size_t t, bool keyed, double* out) {
    kernels::slide_counted(
        x, n, t, keyed, [&](std::size_t i, kernels::Around around) { out[i] = share(around, t); });
}

std::size_t percentrank(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double* x = in.real;
    if (t <= kernels::kShortWindow) {
        const bool keyed = kernels::whole_keyed(x, in.n, t);
        over_whole_windows<short_ranks>(in.build, t, keyed, x, in.n, t, keyed, out[0]);
    } else {
        kernels::slide_ordered(x, t - 1, in.n, t, 0, 0,
                               [&](std::size_t i, const kernels::OrderWindow& w) {
                                   out[0][i] = share(w.around(i), t);
                               });
    }
    return t - 1;
}

constexpr Function kRows[] = {
    {"median", kGroup, kReal, {period(20, 1)}, {kValue}, median, kPeriodWindow},
    {"percentrank", kGroup, kReal, {period(20)}, {Output::ratio()}, percentrank, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kTtrStatisticFunctions{kRows};

}  // namespace ta
