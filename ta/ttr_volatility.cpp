// The historical volatilities of R's TTR: from the closes, and from each
// bar's open, high, low and close as Parkinson, Garman and Klass, Rogers
// and Satchell, Garman and Klass with Yang and Zhang's overnight jump, and
// Yang and Zhang estimate them, annualized.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/ttr.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace ta {

namespace {

using namespace beyond;
using namespace ttr;

constexpr const char* kGroup = "Volatility Indicators";

enum class Calc { kClose, kParkinson, kGarmanKlass, kRogersSatchell, kGkYz, kYangZhang };

constexpr double kLn2 = std::numbers::ln2;

double ln(double a, double b) { return std::log(a / b); }

// The estimators' terms of bar i.
double parkinson_term(const Inputs& in, std::size_t i) {
    const double hl = ln(in.high[i], in.low[i]);
    return hl * hl / (4.0 * kLn2);
}
double garman_klass_term(const Inputs& in, std::size_t i) {
    const double hl = ln(in.high[i], in.low[i]);
    const double co = ln(in.close[i], in.open[i]);
    return 0.5 * hl * hl - (2.0 * kLn2 - 1.0) * co * co;
}
double rogers_satchell_term(const Inputs& in, std::size_t i) {
    return ln(in.high[i], in.close[i]) * ln(in.high[i], in.open[i]) +
           ln(in.low[i], in.close[i]) * ln(in.low[i], in.open[i]);
}
double jump(const Inputs& in, std::size_t i) { return ln(in.open[i], in.close[i - 1]); }

// The volatility over t bars annualized by `year` bars, by the estimator
// `calc`: the square root of year times the estimate of one bar's variance,
// from bar `from` on, its terms kept in the columns after out's.
std::size_t volatility(const Inputs& in, std::size_t t, double year, Calc calc, double* const* out,
                       std::size_t from) {
    using One = std::array<double, 1>;
    using Ones = std::array<Moments, 1>;
    const double w = static_cast<double>(t);
    const auto mean = [&](const Ones& m) { return std::sqrt(year * std::max(0.0, m[0].mean())); };
    const auto answer = [out](std::size_t i, double v) { out[0][i] = v; };
    double* const* kept = out + 1;
    switch (calc) {
    case Calc::kClose:
        // The sample deviation of the t - 1 returns of the t closes.
        return slide<1>(
            in, 1, t - 1, [&](std::size_t i, One& y) { y[0] = ln(in.close[i], in.close[i - 1]); },
            [&](const Ones& m) { return std::sqrt(year * m[0].variance()); }, answer, from, kept,
            from);
    case Calc::kParkinson:
        return slide<1>(
            in, 0, t, [&](std::size_t i, One& y) { y[0] = parkinson_term(in, i); }, mean, answer,
            from, kept, from);
    case Calc::kGarmanKlass:
        return slide<1>(
            in, 0, t, [&](std::size_t i, One& y) { y[0] = garman_klass_term(in, i); }, mean, answer,
            from, kept, from);
    case Calc::kRogersSatchell:
        return slide<1>(
            in, 0, t, [&](std::size_t i, One& y) { y[0] = rogers_satchell_term(in, i); }, mean,
            answer, from, kept, from);
    case Calc::kGkYz:
        return slide<1>(
            in, 1, t,
            [&](std::size_t i, One& y) {
                const double j = jump(in, i);
                y[0] = j * j + garman_klass_term(in, i);
            },
            mean, answer, from, kept, from);
    default: {
        // The overnight jumps' and the open-to-close moves' sample
        // variances and the mean of Rogers and Satchell's terms,
        // weighted by k = 0.34 / (1.34 + (t + 1) / (t - 1)).
        const double k = 0.34 / (1.34 + (w + 1.0) / (w - 1.0));
        return slide<3>(
            in, 1, t,
            [&](std::size_t i, std::array<double, 3>& y) {
                y = {jump(in, i), ln(in.close[i], in.open[i]), rogers_satchell_term(in, i)};
            },
            [&](const std::array<Moments, 3>& m) {
                return std::sqrt(year * (m[0].variance() + k * m[1].variance() +
                                         (1.0 - k) * std::max(0.0, m[2].mean())));
            },
            answer, from, kept, from);
    }
    }
}

// hv's estimator is its choice, after the parameters.  Each window reads a
// bounded stretch of bars: it goes on from those of the new bars.
std::size_t hv(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    return volatility(in, whole(params[0]), params[1], static_cast<Calc>(params[2]), out, from);
}

std::size_t rogerssatchell(const Inputs& in, const double* params, double* const* out,
                           std::size_t from) {
    return volatility(in, whole(params[0]), params[1], Calc::kRogersSatchell, out, from);
}

constexpr Param kYear{"barsperyear", ParamType::kReal, 260, 1, 1e7};

constexpr const char* kCalcs[] = {"close", "parkinson", "garmanklass", "rogerssatchell",
                                  "gkyz",  "yangzhang", nullptr};

// Yang and Zhang's estimate keeps three terms a bar, the others one.
int hv_terms(const double* params) {
    return static_cast<Calc>(params[2]) == Calc::kYangZhang ? 3 : 1;
}

// The close's sample deviation needs two returns: three bars.
constexpr Function hv_row() {
    Function row = recurrence<hv, 1, 3>(
        {"hv", kGroup, kOpen | kHigh | kLow | kClose, {period(10, 3), kYear}, {Output::ratio()}},
        hv_terms);
    row.choice = {"calc", kCalcs};
    return row;
}

constexpr Function kRows[] = {
    hv_row(),
    recurrence<rogerssatchell, 1, 1>({"rogerssatchell",
                                      kGroup,
                                      kOpen | kHigh | kLow | kClose,
                                      {period(10, 1), kYear},
                                      {Output::ratio()}}),
};

}  // namespace

constinit const std::span<const Function> kTtrVolatilityFunctions{kRows};

}  // namespace ta
