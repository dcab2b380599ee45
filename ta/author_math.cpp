// Operators and transforms beyond TA-Lib's classic set, each defined by its
// own words: the running sum, the downward crossing, the bars since a
// non-zero value and the rounding transforms.
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/per_bar.h"

#include <cmath>

namespace ta {

namespace {

using namespace beyond;

constexpr const char* kTransform = "Math Transform";
constexpr const char* kOperator = "Math Operators";

// The sum of every value up to the bar, from bar 0; NaN once it overflows.
// Its own output is its state.
std::size_t cumsum(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double sum = from > 0 ? out[0][from - 1] : 0.0;
    for (std::size_t i = from; i < in.n; ++i) {
        sum = finite_or_nan(sum + in.real[i]);
        out[0][i] = sum;
    }
    return 0;
}

// The bars since the newest bar up to this one whose value is not 0 (a NaN
// is not 0): 0 at such a bar, no value before the first.  Its own output is
// its state.
std::size_t barssince(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double count = from > 0 ? out[0][from - 1] : kAbsent;
    for (std::size_t i = from; i < in.n; ++i) {
        if (in.real[i] != 0.0)
            count = 0.0;
        else if (!absent(count))
            count += 1.0;
        out[0][i] = count;
    }
    return 0;
}

double round_half_away(double x) { return std::round(x); }
double truncate(double x) { return std::trunc(x); }
double magnitude(double x) { return std::fabs(x); }

constexpr Output kCount{"integer", OutputType::kInteger};

constexpr Function kRows[] = {
    {"abs", kTransform, kReal, {}, {kValue}, transform<magnitude>, kPerBar},
    recurrence<barssince, 1, 0>({"barssince", kOperator, kReal, {}, {kCount}}),
    {"crossunder", kOperator, kReal | kReal2, {}, {kCrossed}, crossing<Cross::kUnder>, kOneBarBack},
    recurrence<cumsum, 1, 0>({"cumsum", kOperator, kReal, {}, {kValue}}),
    {"round", kTransform, kReal, {}, {Output::other()}, transform<round_half_away>, kPerBar},
    {"trunc", kTransform, kReal, {}, {Output::other()}, transform<truncate>, kPerBar},
};

}  // namespace

constinit const std::span<const Function> kAuthorMathFunctions{kRows};

}  // namespace ta
