// Volatility: Wilder's average true range, Keltner channels around the
// exponential average of the typical price, and the Supertrend bands.
#include "indicators/indicator_calc.h"

#include "indicators/bar_quantities.h"
#include "indicators/recurrences.h"
#include "kernels/seeded_average.h"

#include <cmath>
#include <cstdint>

namespace indicators {

namespace {

// The three series have one length and e names a bar from bar t on, t >= 1.
bool ranges_from(int t, const Series& high, const Series& low, const Series& close,
                 std::int64_t e) {
    return high.size() == close.size() && low.size() == close.size() && t >= 1 && e >= t &&
           e < static_cast<std::int64_t>(close.size());
}

bool positive(double mult) { return std::isfinite(mult) && mult > 0.0; }

}  // namespace

bool Atr::defined(std::int64_t e) const { return ranges_from(t_, high_, low_, close_, e); }

Atr::State Atr::seed() const {
    std::int64_t sum = 0;
    for (std::int64_t d = t_; d >= 1; --d) sum += true_range_at(high_, low_, close_, d);
    return {static_cast<double>(sum) / static_cast<double>(t_)};
}

Atr::State Atr::next(const State& s, std::int64_t i) const {
    const double range = static_cast<double>(true_range_at(high_, low_, close_, i));
    return {kernels::WilderStepByDifference{static_cast<double>(t_)}(s.atr, range)};
}

bool Keltner::defined(std::int64_t e) const { return positive(mult_) && atr_.defined(e); }

double Keltner::typical(std::int64_t i) const { return typical_price(high_, low_, close_, i); }

// The average's seed is the mean of the typical prices of bars 0 .. t - 1,
// summed newest first; bar t is its first smoothing step.
Keltner::State Keltner::seed() const {
    double sum = 0.0;
    for (std::int64_t i = std::int64_t{t_} - 1; i >= 0; --i) sum += typical(i);
    const double middle = sum / static_cast<double>(t_);
    return {step_(middle, typical(t_)), atr_.seed().atr};
}

Keltner::State Keltner::next(const State& s, std::int64_t i) const {
    return {step_(s.middle, typical(i)), atr_.next({s.atr}, i).atr};
}

Keltner::Answer Keltner::answer(const State& s) const {
    const double band = mult_ * s.atr;
    return {s.middle + band, s.middle, s.middle - band};
}

bool Supertrend::defined(std::int64_t e) const { return positive(mult_) && atr_.defined(e); }

Supertrend::State Supertrend::seed() const {
    const double atr = atr_.seed().atr;
    const double middle = static_cast<double>(std::int64_t{high_[t_]} + low_[t_]) / 2.0;
    const double band = mult_ * atr;
    return {atr, middle + band, middle - band, 1};
}

// A band is held (the lower one may only rise, the upper one only fall) while
// the previous close stayed on its side of it.  The trend turns only on a
// close beyond the band it follows: below the lower band in an up trend,
// above the upper band in a down trend.
Supertrend::State Supertrend::next(const State& s, std::int64_t i) const {
    const double atr = atr_.next({s.atr}, i).atr;
    const double middle = static_cast<double>(std::int64_t{high_[i]} + low_[i]) / 2.0;
    const double band = mult_ * atr;
    const double basic_upper = middle + band;
    const double basic_lower = middle - band;
    const double before = static_cast<double>(close_[i - 1]);
    const double lower = before > s.lower && basic_lower < s.lower ? s.lower : basic_lower;
    const double upper = before < s.upper && basic_upper > s.upper ? s.upper : basic_upper;
    const double now = static_cast<double>(close_[i]);
    std::int64_t trend = s.trend;
    if (s.trend == 1 && now < s.lower) trend = -1;
    if (s.trend == -1 && now > s.upper) trend = 1;
    return {atr, upper, lower, trend};
}

int IndicatorCalc::atr(int t, const Series& high, const Series& low, const Series& close,
                       std::int64_t e, double* range) const {
    return walked_to(Atr(t, high, low, close), e, range);
}

int IndicatorCalc::keltner(int t, double mult, const Series& high, const Series& low,
                           const Series& close, std::int64_t e, double* upper, double* middle,
                           double* lower) const {
    const Keltner r(t, mult, high, low, close);
    if (!r.defined(e)) return 1;
    const Keltner::Answer a = r.answer(walk(r, e));
    if (upper) *upper = a.upper;
    if (middle) *middle = a.middle;
    if (lower) *lower = a.lower;
    return 0;
}

int IndicatorCalc::supertrend(int t, double mult, const Series& high, const Series& low,
                              const Series& close, std::int64_t e, double* line, int* trend) const {
    const Supertrend r(t, mult, high, low, close);
    if (!r.defined(e)) return 1;
    const auto [value, direction] = r.answer(walk(r, e));
    if (line) *line = value;
    if (trend) *trend = direction;
    return 0;
}

}  // namespace indicators
