// Trend following: the parabolic SAR, the Aroon lines and the Ichimoku lines,
// all from the highs and lows of the bars.
#include "indicators/indicator_calc.h"

#include "indicators/recurrences.h"
#include "indicators/windows.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace indicators {

namespace {

bool bars_inside(const Series& high, const Series& low, std::int64_t e) {
    return high.size() == low.size() && e >= 0 && e < static_cast<std::int64_t>(high.size());
}

bool positive(double v) { return std::isfinite(v) && v > 0.0; }

// The middle of a range: the exact integer sum of its ends, halved.
double midpoint(std::int64_t highest, std::int64_t lowest) {
    return static_cast<double>(highest + lowest) / 2.0;
}

// The Aroon lines from the bars of the highest high and the lowest low.
std::array<double, 3> aroon_lines(int t, std::int64_t e, std::int64_t top, std::int64_t bottom) {
    const double span = static_cast<double>(t);
    const double rise = static_cast<double>(t - (e - top)) / span * 100.0;
    const double fall = static_cast<double>(t - (e - bottom)) / span * 100.0;
    return {rise, fall, rise - fall};
}

// The conversion and base lines and span B, then span A between the first two.
std::array<double, 4> ichimoku_lines(double conversion, double base, double span_b) {
    return {conversion, base, (conversion + base) / 2.0, span_b};
}

}  // namespace

bool Sar::defined(std::int64_t e) const {
    return positive(step_) && positive(max_) && bars_inside(high_, low_, e) && e >= 1;
}

// The trend holds while the bar stays clear of the SAR before it.  Held, the
// SAR moves towards the extreme of the trend so far by the factor, but not
// beyond the lows (highs) of this bar and the one before; the factor grows
// when this bar sets a new extreme.  Broken, the SAR jumps to the extreme and
// the factor starts again.
Sar::State Sar::next(const State& s, std::int64_t i) const {
    const bool long_trend = s.trend == 1;
    const std::int32_t lo = std::min(low_[i - 1], low_[i]);
    const std::int32_t hi = std::max(high_[i - 1], high_[i]);
    const bool holds =
        long_trend ? static_cast<double>(low_[i]) > s.sar : static_cast<double>(high_[i]) < s.sar;
    const std::int32_t extreme = long_trend ? std::max(hi, s.extreme) : std::min(lo, s.extreme);
    if (!holds) return {static_cast<double>(extreme), step_, extreme, -s.trend};
    double sar = s.sar + (static_cast<double>(s.extreme) - s.sar) * s.factor;
    sar = long_trend ? std::min(sar, static_cast<double>(lo))
                     : std::max(sar, static_cast<double>(hi));
    const double factor = extreme != s.extreme ? std::min(s.factor + step_, max_) : s.factor;
    return {sar, factor, extreme, s.trend};
}

int IndicatorCalc::sar(double step, double max, const Series& high, const Series& low,
                       std::int64_t e, double* sar) const {
    return walked_to(Sar(step, max, high, low), e, sar);
}

// Over the t + 1 bars e - t .. e; of equal extremes the newest counts.
int IndicatorCalc::aroon(int t, const Series& high, const Series& low, std::int64_t e, double* up,
                         double* down, double* oscillator) const {
    std::array<double, 3> lines;
    if (answer_at(AroonWindow(t, high, low), high.size(), e, &lines) != 0) return 1;
    if (up) *up = lines[0];
    if (down) *down = lines[1];
    if (oscillator) *oscillator = lines[2];
    return 0;
}

// Each line the midpoint of its own window ending at e; the spans are not
// shifted ahead.
int IndicatorCalc::ichimoku(int a, int b, int n, const Series& high, const Series& low,
                            std::int64_t e, double* conversion, double* base, double* span_a,
                            double* span_b) const {
    std::array<double, 4> lines;
    if (answer_at(IchimokuWindow(a, b, n, high, low), high.size(), e, &lines) != 0) return 1;
    if (conversion) *conversion = lines[0];
    if (base) *base = lines[1];
    if (span_a) *span_a = lines[2];
    if (span_b) *span_b = lines[3];
    return 0;
}

std::array<double, 3> AroonWindow::answer() const {
    return aroon_lines(t_, e_, range_.highest_bar(), range_.lowest_bar());
}

std::int64_t IchimokuWindow::first() const {
    if (!same_ || a_ < 1 || b_ < 1 || n_ < 1) return kNoBar;
    return std::int64_t{std::max({a_, b_, n_})} - 1;
}

std::array<double, 4> IchimokuWindow::answer() const {
    auto middle = [](const RangeWindow& r) { return midpoint(r.highest_high(), r.lowest_low()); };
    return ichimoku_lines(middle(ranges_[0]), middle(ranges_[1]), middle(ranges_[2]));
}

}  // namespace indicators
