// TA-Lib's math transforms (a function of each value), math operators (two
// series combined bar by bar) and windowed operators (sums and extremes).
#include "kernels/exact_segments.h"
#include "ta/function.h"
#include "ta/per_bar.h"
#include "ta/window_extremes.h"

#include <cmath>

namespace ta {

namespace {

// The rows that call this list kPeriod as their sole parameter, so params[0] is the window length.
// The cast drops any fraction, and a negative or NaN value would make it undefined, so the range
// in kPeriod has to hold before a row is computed.
std::size_t period(const double* params) { return static_cast<std::size_t>(params[0]); }

// The sum of each window of t bars, exact in segments.
std::size_t sum(const Inputs& in, const double* params, double* const* out) {
    // in.whole tells the kernel whether the series holds whole numbers. The kernel's return value
    // passes through as the first output bar.
    return kernels::window_sum(in.real, in.whole, in.n, period(params), out[0]);
}

// The extreme is a template argument, not a parameter, so that each instantiation has the plain
// signature a table row can point to: max and min share this body.
template <Extreme which>
std::size_t extreme(const Inputs& in, const double* params, double* const* out) {
    return window_extreme_values(in.real, in.n, period(params), which, out[0]);
}

// The indices go on from those written before bar from: they are their own
// state.
template <Extreme which>
std::size_t extreme_index(const Inputs& in, const double* params, double* const* out,
                          std::size_t from) {
    // out[0] is read as well as written: when from lies past the first output, the indices before
    // it must still be in place. That is why the rows declare one output and 0 state columns.
    return window_extreme_indices(in.real, in.n, period(params), which, out[0], from);
}

// The lowest values go to out[0] and the highest to out[1], in the order the row names its
// outputs, min then max. With t = 3 over 5, 2, 4, 1 the full windows give 2 and 5, then 1 and 4.
std::size_t minmax(const Inputs& in, const double* params, double* const* out) {
    // This result is dropped: both calls take the same n and period, and the second one's first
    // bar stands for both columns.
    window_extreme_values(in.real, in.n, period(params), Extreme::kLowest, out[0]);
    return window_extreme_values(in.real, in.n, period(params), Extreme::kHighest, out[1]);
}

// Each column goes on from its own earlier indices, so both must be kept up to bar from; the row
// declares two outputs and no state columns.
std::size_t minmaxindex(const Inputs& in, const double* params, double* const* out,
                        std::size_t from) {
    window_extreme_indices(in.real, in.n, period(params), Extreme::kLowest, out[0], from);
    return window_extreme_indices(in.real, in.n, period(params), Extreme::kHighest, out[1], from);
}

constexpr const char* kTransform = "Math Transform";
constexpr const char* kOperator = "Math Operators";
// Default 30, least 2, most 100000, shared by every windowed row here.
constexpr Param kPeriod{"timeperiod", ParamType::kInteger, 30, 2, 100000};
constexpr Output kValue{"real"};
constexpr Output kOther = Output::other();
// Indices are written to double columns like any other output; the type marks them as bar
// positions instead of values.
constexpr Output kIndex{"integer", OutputType::kIndex};

// clang-format off
constexpr Function kRows[] = {
    {"acos", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::acos(x); }>, kPerBar},
    {"asin", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::asin(x); }>, kPerBar},
    {"atan", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::atan(x); }>, kPerBar},
    {"ceil", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::ceil(x); }>, kPerBar},
    {"cos", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::cos(x); }>, kPerBar},
    {"cosh", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::cosh(x); }>, kPerBar},
    {"exp", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::exp(x); }>, kPerBar},
    {"floor", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::floor(x); }>, kPerBar},
    {"ln", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::log(x); }>, kPerBar},
    {"log10", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::log10(x); }>, kPerBar},
    {"sin", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::sin(x); }>, kPerBar},
    {"sinh", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::sinh(x); }>, kPerBar},
    {"sqrt", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::sqrt(x); }>, kPerBar},
    {"tan", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::tan(x); }>, kPerBar},
    {"tanh", kTransform, kReal, {}, {kOther}, transform<[](double x) { return std::tanh(x); }>, kPerBar},
    {"add", kOperator, kReal | kReal2, {}, {kValue}, combine<[](double a, double b) { return a + b; }>, kPerBar},
    {"div", kOperator, kReal | kReal2, {}, {Output::ratio()}, combine<[](double a, double b) { return a / b; }>, kPerBar},
    {"max", kOperator, kReal, {kPeriod}, {kValue}, extreme<Extreme::kHighest>, kPeriodWindow},
    recurrence<extreme_index<Extreme::kHighest>, 1, 0>(
        {"maxindex", kOperator, kReal, {kPeriod}, {kIndex}}),
    {"min", kOperator, kReal, {kPeriod}, {kValue}, extreme<Extreme::kLowest>, kPeriodWindow},
    recurrence<extreme_index<Extreme::kLowest>, 1, 0>(
        {"minindex", kOperator, kReal, {kPeriod}, {kIndex}}),
    {"minmax", kOperator, kReal, {kPeriod}, {{"min"}, {"max"}}, minmax, kPeriodWindow},
    recurrence<minmaxindex, 2, 0>(
        {"minmaxindex", kOperator, kReal, {kPeriod},
         {{"minidx", OutputType::kIndex}, {"maxidx", OutputType::kIndex}}}),
    {"mult", kOperator, kReal | kReal2, {}, {kOther}, combine<[](double a, double b) { return a * b; }>, kPerBar},
    {"sub", kOperator, kReal | kReal2, {}, {kValue}, combine<[](double a, double b) { return a - b; }>, kPerBar},
    {"sum", kOperator, kReal, {kPeriod}, {kValue}, sum, kPeriodWindow},
};
// clang-format on

}  // namespace

// The rows have internal linkage, so other files reach them through this span. Being
// constant-initialized, it can be read during the static initialization of other files, whatever
// their order.
constinit const std::span<const Function> kMathFunctions{kRows};

}  // namespace ta
