// TA-Lib's statistic functions.  The window sums slide (see kernels/exact_segments.h):
// exact for whole numbers, so a variance or a correlation of prices near 2^31
// keeps every digit.
#include "ta/statistic.h"

#include "kernels/exact_segments.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace ta {

using kernels::by_exactness;
using kernels::CompensatedSum;
using kernels::Exact128;
using kernels::Poison;
using kernels::reference;
using kernels::slide;
using kernels::to_double;

namespace {

std::size_t period(const double* params) { return static_cast<std::size_t>(params[0]); }

// Below this, TA-Lib takes a variance (or a product of two) for zero.
constexpr double kZero = 1e-14;

// The windows of t bars of one value give no dispersion, whatever double
// sums slid over other values before leave of them: a flat window has none.
void zero_flat_windows(const double* x, std::size_t n, std::size_t t, double* out) {
    std::size_t run = 1;  // the bars up to i of x[i]'s value
    for (std::size_t i = 1; i < n; ++i) {
        run = x[i] == x[i - 1] ? run + 1 : 1;
        if (run >= t) out[i] = 0.0;
    }
}

}  // namespace

std::size_t dispersion(const double* x, bool whole, std::size_t n, std::size_t t, double* out) {
    if (n < t) return n;
    // Sums of up to t + 1 distances d and their squares, and t Sxx - Sx^2,
    // stay below (t + 1)^2 d^2: 2^52 while (t + 1) |d| <= 2^26, 2^62 while
    // (t + 1) |d| <= 2^31.
    const double w1 = static_cast<double>(t + 1);
    by_exactness({x}, whole, n, t, t - 1, {0x1p26 / w1, 0x1p31 / w1}, Poison::kKept,
                 [&](auto a, std::size_t from, std::size_t to) {
                     using A = decltype(a);
                     typename A::Sum s{}, ss{};
                     const typename A::Value w = t;
                     const double c = reference(x, from + 1 - t);
                     const auto d = [&](std::size_t i) { return A::of(x[i] - c); };
                     slide(
                         t, from, to,
                         [&](std::size_t i) {
                             s += d(i);
                             ss += d(i) * d(i);
                         },
                         [&](std::size_t i, std::size_t j) {
                             A::replace(s, d(i), d(j));
                             A::replace(ss, d(i) * d(i), d(j) * d(j));
                         },
                         [&](std::size_t i) {
                             const auto sx = A::value(s);
                             const double v = to_double(w * A::value(ss) - sx * sx);
                             out[i] = std::max(v, 0.0);
                         });
                 });
    if (!whole) zero_flat_windows(x, n, t, out);
    return t - 1;
}

namespace {

// The population variance v / t^2 of t^2 times it at bars [from, n), in place.
void variances(double* v, std::size_t from, std::size_t n, double t2) {
    for (std::size_t i = from; i < n; ++i) v[i] = v[i] / t2;
}

// k sqrt(v) of the values v at bars [from, n), in place: one square root and
// one product a bar.
void scaled_roots(double* v, std::size_t from, std::size_t n, double k) {
    for (std::size_t i = from; i < n; ++i) v[i] = std::sqrt(v[i]) * k;
}

// dispersion's values finished by Finish with factor, in a pass that goes
// wide.
template <auto Finish>
std::size_t finished(const Inputs& in, std::size_t t, double factor, double* out) {
    const std::size_t begin = dispersion(in.real, in.whole, in.n, t, out);
    wide<Finish>(in.build, out, begin, in.n, factor);
    return begin;
}

std::size_t var(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = period(params);
    return finished<variances>(in, t, static_cast<double>(t) * static_cast<double>(t), out[0]);
}

// sqrt(t Sxx - Sx^2) / t times nbdev.
std::size_t stddev(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = period(params);
    return finished<scaled_roots>(in, t, params[1] / static_cast<double>(t), out[0]);
}

// The mean absolute deviation from the window's mean, both as TA-Lib takes
// them: double sums from the newest bar back (the window's sum exact for
// whole numbers), so the values are TA-Lib's to the bit.  Every bar of the
// window is read again at each bar.
std::size_t avgdev(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = period(params);
    if (in.n < t) return in.n;
    const double w = static_cast<double>(t);
    for (std::size_t i = t - 1; i < in.n; ++i) {
        const double* x = in.real + (i + 1 - t);  // the window, x[t - 1] the newest
        double sum = 0.0;
        for (std::size_t j = t; j-- > 0;) sum += x[j];
        const double mean = sum / w;
        double deviation = 0.0;
        for (std::size_t j = t; j-- > 0;) deviation += std::fabs(x[j] - mean);
        out[0][i] = deviation / w;
    }
    return t - 1;
}

}  // namespace

namespace {

// With Sx = t (t - 1) / 2, Sxx = (t - 1) t (2t - 1) / 6 and D = t Sxx - Sx^2,
// the slope is (t Sxy - Sx Sy) / D and the line's value at x = p is
// (Sy Sxx - Sx Sxy + p (t Sxy - Sx Sy)) / D.  Sxy slides by the bars' ages:
// each new bar ages every bar in the window by one.  The fits of the windows
// ending at bars [first, to) of a run whose sums measure the bars from c, in
// the arithmetic A: the sums taken afresh over the window of bar first, or
// going on from sy and aged, those of the window of the bar before.
// keep(i, sy, aged, c) sees the sums after each bar.
template <class A, class Keep>
void fit_run(const double* y, std::size_t t, Fit fit, double* out, std::size_t first,
             std::size_t to, double c, Keep keep, const typename A::Sum* going_on = nullptr) {
    using V = typename A::Value;
    // aged: the sum of each bar's age times its value.
    typename A::Sum sy{}, aged{};
    if (going_on) sy = going_on[0], aged = going_on[1];
    const V w = t;
    const V sx = w * (w - 1) / 2;
    const V sxx = (w - 1) * w * (2 * w - 1) / 6;
    const double d = to_double(w * sxx - sx * sx);
    const double p = fit == Fit::kIntercept ? 0.0
                     : fit == Fit::kEnd     ? static_cast<double>(t - 1)
                                            : static_cast<double>(t);
    const auto enter = [&](std::size_t i) {
        aged += A::value(sy);
        sy += A::of(y[i] - c);
    };
    const auto replace = [&](std::size_t i, std::size_t j) {
        enter(i);
        aged -= w * A::of(y[j] - c);
        sy -= A::of(y[j] - c);
    };
    const auto emit = [&](std::size_t i) {
        const V s = A::value(sy);
        const V sxy = (w - 1) * s - A::value(aged);
        const double slope = to_double(w * sxy - sx * s) / d;
        if (fit == Fit::kSlope) {
            out[i] = slope;
        } else if (fit == Fit::kAngle) {
            out[i] = std::atan(slope) * (180.0 / std::numbers::pi);
        } else {
            const double base = to_double(s * sxx - sx * sxy);
            out[i] = c + (base + p * to_double(w * sxy - sx * s)) / d;
        }
        keep(i, sy, aged, c);
    };
    if (!going_on) {
        slide(t, first, to, enter, replace, emit);
        return;
    }
    for (std::size_t i = first; i < to; ++i) {
        replace(i, i - t);
        emit(i);
    }
}

// The runs of the windows ending at bars [first, n), each measured from its
// first bar's window, exact while the windows hold whole numbers and in
// doubles from the first that does not, a run in doubles ending where a NaN or
// an infinity has just left the window.
template <class Keep>
void fit_runs(const double* y, bool whole, std::size_t n, std::size_t t, Fit fit, double* out,
              std::size_t first, Keep keep) {
    // Every sum and product below stays under 2 t^4 |d| for distances d: 64
    // bits hold them while (t + 1)^4 |d| <= 2^60.
    const double limit = 0x1p60 / std::pow(static_cast<double>(t + 1), 4);
    by_exactness({y}, whole, n, t, first, {0.0, limit}, Poison::kWindowed,
                 [&](auto a, std::size_t start, std::size_t to) {
                     fit_run<decltype(a)>(y, t, fit, out, start, to, reference(y, start + 1 - t),
                                          keep);
                 });
}

constexpr auto keep_nothing = [](std::size_t, const auto&, const auto&, double) {};

}  // namespace

std::size_t regression(const double* y, bool whole, std::size_t n, std::size_t t, Fit fit,
                       double* out, std::size_t from) {
    if (n < t) return n;
    // Whole numbers are one run measured from the first bar: from bar `from`
    // on, its sums are taken afresh over the window, in 128 bits, which hold
    // them whatever the distances.
    if (whole && from >= t) {
        fit_run<Exact128>(y, t, fit, out, from, n, reference(y, 0), keep_nothing);
        return t - 1;
    }
    fit_runs(y, whole, n, t, fit, out, t - 1, keep_nothing);
    return t - 1;
}

std::size_t regression(const double* y, std::size_t n, std::size_t t, Fit fit, double* out,
                       double* const* state, std::size_t from) {
    if (n < t) return n;
    const std::size_t first = t - 1;
    const auto keep = [&](std::size_t i, const auto& sy, const auto& aged, double c) {
        constexpr bool doubles = std::is_same_v<std::decay_t<decltype(sy)>, CompensatedSum>;
        if constexpr (doubles) {
            state[0][i] = sy.sum(), state[1][i] = sy.error();
            state[2][i] = aged.sum(), state[3][i] = aged.error();
        }
        state[4][i] = c;
        state[5][i] = doubles ? 1.0 : 0.0;
    };
    if (from <= first) {
        fit_runs(y, false, n, t, fit, out, first, keep);
        return first;
    }
    const double c = state[4][from - 1];
    if (state[5][from - 1] == 0.0) {
        // An exact run: its windows from `from` on up to the first bar that is
        // not a whole number, measured from its reference, then the runs
        // after it as a run from the first bar takes them.
        std::size_t end = from;
        while (end < n && kernels::exactly_summable(y[end])) ++end;
        fit_run<Exact128>(y, t, fit, out, from, end, c, keep);
        if (end < n) {
            const std::size_t skip = end - first;
            fit_runs(y + skip, false, n - skip, t, fit, out + skip, first,
                     [&](std::size_t i, const auto& sy, const auto& aged, double r) {
                         keep(i + skip, sy, aged, r);
                     });
        }
        return first;
    }
    // A run in doubles goes on while no NaN or infinity comes into its
    // windows; else the runs are taken again from the first bar.
    bool finite = true;
    for (std::size_t i = from - t; i < n; ++i) finite = finite && std::isfinite(y[i]);
    if (!finite) {
        fit_runs(y, false, n, t, fit, out, first, keep);
        return first;
    }
    CompensatedSum sums[2];
    sums[0].resume(state[0][from - 1], state[1][from - 1]);
    sums[1].resume(state[2][from - 1], state[3][from - 1]);
    fit_run<kernels::DoubleArithmetic>(y, t, fit, out, from, n, c, keep, sums);
    return first;
}

namespace {

template <Fit F>
std::size_t line(const Inputs& in, const double* params, double* const* out) {
    return regression(in.real, in.whole, in.n, period(params), F, out[0]);
}

// A fit whose value is measured from its run's first bar goes on from bar
// `from` as a run from the first bar would.
template <Fit F>
std::size_t measured_line(const Inputs& in, const double* params, double* const* out,
                          std::size_t from) {
    return regression(in.real, in.whole, in.n, period(params), F, out[0], from);
}

// Pearson's coefficient of the two series over the window; 0 where either is
// flat (TA-Lib's 0/0), whatever the double sums slid over other values leave
// there.
std::size_t correl(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = period(params);
    const double* x = in.real;
    const double* y = in.real2;
    if (in.n < t) return in.n;
    // As for the variance, with products of the two series' distances.
    const double w1 = static_cast<double>(t + 1);
    by_exactness(
        {x, y}, in.whole, in.n, t, t - 1, {0x1p26 / w1, 0x1p31 / w1}, Poison::kKept,
        [&](auto a, std::size_t from, std::size_t to) {
            using A = decltype(a);
            typename A::Sum sx{}, sy{}, sxx{}, syy{}, sxy{};
            const typename A::Value w = t;
            const double cx = reference(x, from + 1 - t);
            const double cy = reference(y, from + 1 - t);
            const auto step = [&](std::size_t i, auto add) {
                const auto dx = A::of(x[i] - cx);
                const auto dy = A::of(y[i] - cy);
                add(sx, dx);
                add(sy, dy);
                add(sxx, dx * dx);
                add(syy, dy * dy);
                add(sxy, dx * dy);
            };
            const auto enter = [&](std::size_t i) { step(i, [](auto& s, auto v) { s += v; }); };
            slide(
                t, from, to, enter,
                [&](std::size_t i, std::size_t j) {
                    enter(i);
                    step(j, [](auto& s, auto v) { s -= v; });
                },
                [&](std::size_t i) {
                    const auto mx = A::value(sx);
                    const auto my = A::value(sy);
                    const double dx = to_double(w * A::value(sxx) - mx * mx);
                    const double dy = to_double(w * A::value(syy) - my * my);
                    const double spread = dx * dy;  // past the doubles only for huge lists
                    const double root =
                        std::isfinite(spread) ? std::sqrt(spread) : std::sqrt(dx) * std::sqrt(dy);
                    out[0][i] = !(dx > 0.0) || !(dy > 0.0)
                                    ? 0.0
                                    : to_double(w * A::value(sxy) - mx * my) / root;
                });
        });
    if (!in.whole) {
        zero_flat_windows(x, in.n, t, out[0]);
        zero_flat_windows(y, in.n, t, out[0]);
    }
    return t - 1;
}

// The change of bar i over bar i - 1 as a fraction of it, 0 after a zero.
double change(const double* x, std::size_t i) {
    return x[i - 1] != 0.0 ? (x[i] - x[i - 1]) / x[i - 1] : 0.0;
}

// The slope of the second series' changes regressed on the first's over the
// t changes ending at each bar; 0 where the first's changes are all alike.
std::size_t beta(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = period(params);
    const double* x = in.real;
    const double* y = in.real2;
    if (in.n <= t) return in.n;
    CompensatedSum sx, sy, sxx, sxy;
    const double w = static_cast<double>(t);
    const auto step = [&](std::size_t i, double sign) {
        const double cx = change(x, i);
        const double cy = change(y, i);
        sx += sign * cx;
        sy += sign * cy;
        sxx += sign * (cx * cx);
        sxy += sign * (cx * cy);
    };
    slide(
        t, t, in.n, [&](std::size_t i) { step(i, 1.0); },
        [&](std::size_t i, std::size_t j) {
            step(i, 1.0);
            step(j, -1.0);
        },
        [&](std::size_t i) {
            const double d = w * sxx.value() - sx.value() * sx.value();
            out[0][i] =
                std::fabs(d) < kZero ? 0.0 : (w * sxy.value() - sx.value() * sy.value()) / d;
        });
    return t;
}

constexpr Param period_from_2(double fallback) {
    return {"timeperiod", ParamType::kInteger, fallback, 2, 100000};
}
constexpr Param period_from_1(double fallback) {
    return {"timeperiod", ParamType::kInteger, fallback, 1, 100000};
}
constexpr Param kNbDev{"nbdev", ParamType::kReal, 1, -3e37, 3e37};
constexpr const char* kGroup = "Statistic Functions";
constexpr Output kValue{"real"};

constexpr Function kRows[] = {
    // TA-Lib files avgdev under the price transforms.
    {"avgdev", "Price Transform", kReal, {period_from_2(14)}, {kValue}, avgdev, kPeriodWindow},
    {"beta", kGroup, kReal | kReal2, {period_from_1(5)}, {Output::ratio()}, beta, kPeriodBack},
    {"correl",
     kGroup,
     kReal | kReal2,
     {period_from_1(30)},
     {Output::ratio()},
     correl,
     kPeriodWindow},
    recurrence<measured_line<Fit::kEnd>, 1, 0>(
        {"linearreg", kGroup, kReal, {period_from_2(14)}, {kValue}}),
    {"linearreg_angle",
     kGroup,
     kReal,
     {period_from_2(14)},
     {Output::other()},
     line<Fit::kAngle>,
     kPeriodWindow},
    recurrence<measured_line<Fit::kIntercept>, 1, 0>(
        {"linearreg_intercept", kGroup, kReal, {period_from_2(14)}, {kValue}}),
    {"linearreg_slope",
     kGroup,
     kReal,
     {period_from_2(14)},
     {kValue},
     line<Fit::kSlope>,
     kPeriodWindow},
    {"stddev", kGroup, kReal, {period_from_2(5), kNbDev}, {kValue}, stddev, kPeriodWindow},
    recurrence<measured_line<Fit::kForecast>, 1, 0>(
        {"tsf", kGroup, kReal, {period_from_2(14)}, {kValue}}),
    {"var", kGroup, kReal, {period_from_1(5), kNbDev}, {Output::other()}, var, kPeriodWindow},
};

}  // namespace

constinit const std::span<const Function> kStatisticFunctions{kRows};

}  // namespace ta
