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

// Slides a long window of t bars over x, answer(i, window) at every bar
// from t - 1 on.
template <class Answer>
void slide_order(const double* x, std::size_t n, std::size_t t, Answer answer) {
    kernels::OrderWindow window(x, n);
    for (std::size_t i = 0; i < n; ++i) {
        window.add(i);
        if (i + 1 < t) continue;
        answer(i, window);
        window.remove(i + 1 - t);
    }
}

// The middle value of the t ending at each bar, the mean of the two middle
// ones for an even t: the middle one (or the lower of the two) and the next
// one up.
double middle(std::size_t t, double lower, double upper) {
    return t % 2 ? lower : 0.5 * (lower + upper);
}

void short_medians(const double* x, std::size_t n, std::size_t t, double* out) {
    kernels::slide_ranked(x, n, t, (t - 1) / 2,
                          [&](std::size_t i, const kernels::RankedWindow& window) {
                              out[i] = middle(t, window.low(), window.high());
                          });
}

std::size_t median(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    if (t <= kernels::kShortWindow) {
        over_whole_windows<short_medians>(in.build, t, in.real, in.n, t, out[0]);
        return t - 1;
    }
    slide_order(in.real, in.n, t, [&](std::size_t i, const kernels::OrderWindow& window) {
        out[0][i] = middle(t, window.ranked((t - 1) / 2), window.ranked(t / 2));
    });
    return t - 1;
}

// The share of the t values ending at each bar that lie below its value,
// those equal to it (itself among them) counted as half.
double share(std::size_t below, std::size_t equal, std::size_t t) {
    return (static_cast<double>(below) + 0.5 * static_cast<double>(equal)) / static_cast<double>(t);
}

void short_ranks(const double* x, std::size_t n, std::size_t t, double* out) {
    for (std::size_t i = t - 1; i < n; ++i) {
        const auto [below, up_to] = kernels::count_around(x + i + 1 - t, t, x[i]);
        out[i] = share(below, up_to - below, t);
    }
}

std::size_t percentrank(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    if (t <= kernels::kShortWindow) {
        over_whole_windows<short_ranks>(in.build, t, in.real, in.n, t, out[0]);
        return t - 1;
    }
    slide_order(in.real, in.n, t, [&](std::size_t i, const kernels::OrderWindow& window) {
        out[0][i] = share(window.below(i), window.equal(i), t);
    });
    return t - 1;
}

constexpr Function kRows[] = {
    {"median", kGroup, kReal, {period(20, 1)}, {kValue}, median, kPeriodWindow},
    {"percentrank", kGroup, kReal, {period(20)}, {Output::ratio()}, percentrank, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kTtrStatisticFunctions{kRows};

}  // namespace ta
