// Momentum measures that R's TTR has beyond TA-Lib's classic set: Ehlers'
// correlation trend indicator.
#include "ta/function.h"
#include "ta/statistic.h"
#include "ta/tulip.h"

#include <cmath>
#include <cstddef>
#include <vector>

namespace ta {

namespace {

using namespace tulip;

constexpr const char* kGroup = "Momentum Indicators";

// Pearson's correlation of the t values ending at each bar with the rising
// line 0 .. t - 1: the least-squares slope b times the line's spread over
// the values', b sqrt(Dj / Dx) with D = t Sxx - Sx^2 of each (Dj = t^2 (t^2
// - 1) / 12), exact for whole numbers up to the last quotient.  NaN for a
// flat window.
std::size_t cti(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    std::vector<double> spread(in.n);
    dispersion(in.real, in.whole, in.n, t, spread.data());
    regression(in.real, in.whole, in.n, t, Fit::slope, out[0]);
    const double w = static_cast<double>(t);
    const double line = std::sqrt(w * w * (w * w - 1.0) / 12.0);
    for (std::size_t i = t - 1; i < in.n; ++i)
        out[0][i] = quotient(out[0][i] * line, std::sqrt(spread[i]));
    return t - 1;
}

constexpr Function rows[] = {
    {"cti", kGroup, kReal, {period(20)}, {Output::ratio()}, cti},
};

}  // namespace

constinit const std::span<const Function> kTtrMomentumFunctions{rows};

}  // namespace ta
