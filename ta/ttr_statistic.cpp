// Statistics of a window that R's TTR has beyond TA-Lib's classic set: the
// running median and the percent rank, over the order of the window's
// values (kernels/order_window.h).
#include "kernels/order_window.h"
#include "ta/beyond.h"
#include "ta/function.h"

#include <cstddef>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Statistic Functions";

// Slides a window of t bars over x, answer(i, window) at every bar from
// t - 1 on; answers t - 1 (n when there is no window).
template <class Answer>
std::size_t slide_order(const double* x, std::size_t n, std::size_t t, Answer answer) {
    if (n < t) return n;
    kernels::OrderWindow window(x, n);
    for (std::size_t i = 0; i < n; ++i) {
        window.add(i);
        if (i + 1 < t) continue;
        answer(i, window);
        window.remove(i + 1 - t);
    }
    return t - 1;
}

// The middle value of the t ending at each bar, the mean of the two middle
// ones for an even t.
std::size_t median(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    return slide_order(in.real, in.n, t, [&](std::size_t i, const kernels::OrderWindow& w) {
        out[0][i] = t % 2 ? w.ranked(t / 2) : 0.5 * (w.ranked(t / 2 - 1) + w.ranked(t / 2));
    });
}

// The share of the t values ending at each bar that lie below its value,
// those equal to it (itself among them) counted as half.
std::size_t percentrank(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const double w = static_cast<double>(t);
    return slide_order(in.real, in.n, t, [&](std::size_t i, const kernels::OrderWindow& window) {
        out[0][i] =
            (static_cast<double>(window.below(i)) + 0.5 * static_cast<double>(window.equal(i))) / w;
    });
}

constexpr Function kRows[] = {
    {"median", kGroup, kReal, {period(20, 1)}, {kValue}, median, kPeriodWindow},
    {"percentrank", kGroup, kReal, {period(20)}, {Output::ratio()}, percentrank, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kTtrStatisticFunctions{kRows};

}  // namespace ta
