// TA-Lib's math transforms (a function of each value), math operators (two
// series combined bar by bar) and windowed operators (sums and extremes).
#include "kernels/exact_segments.h"
#include "ta/function.h"
#include "ta/per_bar.h"
#include "ta/window_extremes.h"

#include <cmath>

namespace ta {

namespace {

std::size_t period(const double* params) { return static_cast<std::size_t>(params[0]); }

// The sum of each window of t bars, exact in segments.
std::size_t sum(const Inputs& in, const double* params, double* const* out) {
    return kernels::window_sum(in.real, in.whole, in.n, period(params), out[0]);
}

template <Extreme which>
std::size_t extreme(const Inputs& in, const double* params, double* const* out) {
    return window_extreme_values(in.real, in.n, period(params), which, out[0]);
}

template <Extreme which>
std::size_t extreme_index(const Inputs& in, const double* params, double* const* out) {
    return window_extreme_indices(in.real, in.n, period(params), which, out[0]);
}

std::size_t minmax(const Inputs& in, const double* params, double* const* out) {
    window_extreme_values(in.real, in.n, period(params), Extreme::lowest, out[0]);
    return window_extreme_values(in.real, in.n, period(params), Extreme::highest, out[1]);
}

std::size_t minmaxindex(const Inputs& in, const double* params, double* const* out) {
    window_extreme_indices(in.real, in.n, period(params), Extreme::lowest, out[0]);
    return window_extreme_indices(in.real, in.n, period(params), Extreme::highest, out[1]);
}

constexpr const char* kTransform = "Math Transform";
constexpr const char* kOperator = "Math Operators";
constexpr Param kPeriod{"timeperiod", ParamType::integer, 30, 2, 100000};
constexpr Output kValue{"real"};
constexpr Output kOther = Output::other();
constexpr Output kIndex{"integer", OutputType::index};

// clang-format off
constexpr Function rows[] = {
    {"acos", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::acos(x); }>},
    {"asin", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::asin(x); }>},
    {"atan", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::atan(x); }>},
    {"ceil", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::ceil(x); }>},
    {"cos", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::cos(x); }>},
    {"cosh", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::cosh(x); }>},
    {"exp", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::exp(x); }>},
    {"floor", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::floor(x); }>},
    {"ln", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::log(x); }>},
    {"log10", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::log10(x); }>},
    {"sin", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::sin(x); }>},
    {"sinh", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::sinh(x); }>},
    {"sqrt", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::sqrt(x); }>},
    {"tan", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::tan(x); }>},
    {"tanh", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::tanh(x); }>},
    {"add", kOperator, kReal | kReal2, {}, {kValue}, combine<[](double a, double b) { return a + b; }>},
    {"div", kOperator, kReal | kReal2, {}, {Output::ratio()}, combine<[](double a, double b) { return a / b; }>},
    {"max", kOperator, kReal, {kPeriod}, {kValue}, extreme<Extreme::highest>},
    {"maxindex", kOperator, kReal, {kPeriod}, {kIndex}, extreme_index<Extreme::highest>},
    {"min", kOperator, kReal, {kPeriod}, {kValue}, extreme<Extreme::lowest>},
    {"minindex", kOperator, kReal, {kPeriod}, {kIndex}, extreme_index<Extreme::lowest>},
    {"minmax", kOperator, kReal, {kPeriod}, {{"min"}, {"max"}}, minmax},
    {"minmaxindex", kOperator, kReal, {kPeriod},
     {{"minidx", OutputType::index}, {"maxidx", OutputType::index}}, minmaxindex},
    {"mult", kOperator, kReal | kReal2, {}, {kOther}, combine<[](double a, double b) { return a * b; }>},
    {"sub", kOperator, kReal | kReal2, {}, {kValue}, combine<[](double a, double b) { return a - b; }>},
    {"sum", kOperator, kReal, {kPeriod}, {kValue}, sum},
};
// clang-format on

}  // namespace

constinit const std::span<const Function> kMathFunctions{rows};

}  // namespace ta
