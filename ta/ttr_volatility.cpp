// The historical volatilities of R's TTR: from the closes, and from each
// bar's open, high, low and close as Parkinson, Garman and Klass, Rogers
// and Satchell, Garman and Klass with Yang and Zhang's overnight jump, and
// Yang and Zhang estimate them, annualized.
#include "kernels/block_moments.h"
#include "kernels/logarithms.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <numbers>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kGroup = "Volatility Indicators";

enum class Calc { kClose, kParkinson, kGarmanKlass, kRogersSatchell, kGkYz, kYangZhang };

constexpr double kLn2 = std::numbers::ln2;

// The logarithms of the prices of a stretch of bars, each bar's taken once:
// a ratio's logarithm is the difference of two.  close[j + 1] is the j-th
// bar's, close[0] the bar's before the first.
constexpr std::size_t kStretch = 256;
struct Logs {
    double open[kStretch], high[kStretch], low[kStretch], close[kStretch + 1];
};

// The estimators' terms at the j-th bar of a stretch.
double parkinson_term(const Logs& l, std::size_t j) {
    const double hl = l.high[j] - l.low[j];
    return hl * hl / (4.0 * kLn2);
}
double garman_klass_term(const Logs& l, std::size_t j) {
    const double hl = l.high[j] - l.low[j];
    const double co = l.close[j + 1] - l.open[j];
    return 0.5 * hl * hl - (2.0 * kLn2 - 1.0) * co * co;
}
double rogers_satchell_term(const Logs& l, std::size_t j) {
    const double c = l.close[j + 1], o = l.open[j];
    return (l.high[j] - c) * (l.high[j] - o) + (l.low[j] - c) * (l.low[j] - o);
}
double jump(const Logs& l, std::size_t j) { return l.open[j] - l.close[j]; }

// The estimator's first bar with a term: the close's return and the
// overnight jump read the close before.
constexpr std::size_t first_term(Calc calc) {
    return calc == Calc::kClose || calc == Calc::kGkYz || calc == Calc::kYangZhang ? 1 : 0;
}

// The terms of bars [from, n) into the columns `terms`, a stretch at a
// time: the logarithms of its prices in one loop, then its terms in another,
// both wide.
template <Calc C>
void estimator_terms(const Inputs& in, std::size_t from, double* const* terms) {
    constexpr bool kOpen = C != Calc::kClose && C != Calc::kParkinson;
    constexpr bool kHighLow = C != Calc::kClose;
    constexpr bool kClose = C != Calc::kParkinson;
    constexpr bool kBefore = first_term(C) == 1;
    Logs l;
    for (std::size_t a = from; a < in.n; a += kStretch) {
        const std::size_t m = std::min(kStretch, in.n - a);
        if constexpr (kOpen) kernels::logs(in.open + a, m, l.open);
        if constexpr (kHighLow) {
            kernels::logs(in.high + a, m, l.high);
            kernels::logs(in.low + a, m, l.low);
        }
        if constexpr (kClose)
            kernels::logs(in.close + a - kBefore, m + kBefore, l.close + 1 - kBefore);
        for (std::size_t j = 0; j < m; ++j) {
            const std::size_t i = a + j;
            if constexpr (C == Calc::kClose) terms[0][i] = l.close[j + 1] - l.close[j];
            if constexpr (C == Calc::kParkinson) terms[0][i] = parkinson_term(l, j);
            if constexpr (C == Calc::kGarmanKlass) terms[0][i] = garman_klass_term(l, j);
            if constexpr (C == Calc::kRogersSatchell) terms[0][i] = rogers_satchell_term(l, j);
            if constexpr (C == Calc::kGkYz) {
                const double g = jump(l, j);
                terms[0][i] = g * g + garman_klass_term(l, j);
            }
            if constexpr (C == Calc::kYangZhang) {
                terms[0][i] = jump(l, j);
                terms[1][i] = l.close[j + 1] - l.open[j];
                terms[2][i] = rogers_satchell_term(l, j);
            }
        }
    }
}

// The square root of each estimate, NaN for an undefined one.
void roots(double* out, std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < n; ++i) out[i] = std::sqrt(out[i]);
}

// The volatilities of bars [resume, n): the terms from bar `from` on taken
// into their columns (those before read back), the windows of w terms slid
// over them, year times each window's estimate of one bar's variance,
// estimate(values), and its square root.
template <Calc C, std::size_t Spreads, std::size_t Means, class Estimate>
std::size_t annualized(const Inputs& in, std::size_t w, double year, double* const* out,
                       std::size_t from, Estimate estimate) {
    constexpr std::size_t f = first_term(C);
    using Moments = kernels::BlockMoments<Spreads, Means>;
    double* const* terms = out + 1;
    typename Moments::Terms columns;
    std::copy(terms, terms + Spreads + Means, columns.begin());
    Moments moments(columns, f, w);
    if (in.n <= moments.begin()) return in.n;
    // Within the warm-up the store kept no terms: from the first bar.
    if (from <= moments.begin()) from = 0;
    wide<estimator_terms<C>>(in.build, in, std::max(from, f), terms);
    double* volatility = out[0];
    const auto answer = [volatility, year, estimate](std::size_t i, bool defined,
                                                     const typename Moments::Values& v) {
        volatility[i] = defined ? year * estimate(v) : kNaN;
    };
    wide<kernels::slide<Moments, decltype(answer)>>(in.build, &moments, from, in.n, answer);
    wide<roots>(in.build, out[0], std::max(from, moments.begin()), in.n);
    return moments.begin();
}

// The volatility over t bars annualized by `year` bars, by the estimator
// `calc`: the square root of year times the estimate of one bar's variance,
// from bar `from` on, its terms kept in the columns after out's.
std::size_t volatility(const Inputs& in, std::size_t t, double year, Calc calc, double* const* out,
                       std::size_t from) {
    using One = std::array<double, 1>;
    const auto mean = [](const One& m) { return std::max(0.0, m[0]); };
    switch (calc) {
    case Calc::kClose:
        // The sample deviation of the t - 1 returns of the t closes.
        return annualized<Calc::kClose, 1, 0>(in, t - 1, year, out, from,
                                              [](const One& v) { return v[0]; });
    case Calc::kParkinson: return annualized<Calc::kParkinson, 0, 1>(in, t, year, out, from, mean);
    case Calc::kGarmanKlass:
        return annualized<Calc::kGarmanKlass, 0, 1>(in, t, year, out, from, mean);
    case Calc::kRogersSatchell:
        return annualized<Calc::kRogersSatchell, 0, 1>(in, t, year, out, from, mean);
    case Calc::kGkYz: return annualized<Calc::kGkYz, 0, 1>(in, t, year, out, from, mean);
    default: {
        // The overnight jumps' and the open-to-close moves' sample
        // variances and the mean of Rogers and Satchell's terms,
        // weighted by k = 0.34 / (1.34 + (t + 1) / (t - 1)).
        const double w = static_cast<double>(t);
        const double k = 0.34 / (1.34 + (w + 1.0) / (w - 1.0));
        return annualized<Calc::kYangZhang, 2, 1>(
            in, t, year, out, from, [k](const std::array<double, 3>& v) {
                return v[0] + k * v[1] + (1.0 - k) * std::max(0.0, v[2]);
            });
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
