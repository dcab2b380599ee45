// Range oscillators: stochastics %K, %D and slow %D, Williams %R, the
// commodity channel index and the ultimate oscillator.  Each places the close
// within the high-low range of recent bars.
#include "indicators/indicator_calc.h"

#include "indicators/bar_quantities.h"
#include "indicators/windows.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace indicators {

namespace {

// The three series have one length and e names one of their bars.
bool bars_inside(const Series& high, const Series& low, const Series& close, std::int64_t e) {
    return high.size() == close.size() && low.size() == close.size() && e >= 0 &&
           e < static_cast<std::int64_t>(close.size());
}

// The window of t bars ending at e lies inside the three series.
bool window_inside(int t, const Series& high, const Series& low, const Series& close,
                   std::int64_t e) {
    return bars_inside(high, low, close, e) && t >= 1 && e - t + 1 >= 0;
}

struct Range {
    std::int64_t highest;
    std::int64_t lowest;
};

// Where the close stands in a range, in percent: up from the lowest for %K,
// down from the highest for %R; 0.0 in a range without width.
double range_place(RangePlaceWindow::Kind kind, std::int64_t highest, std::int64_t lowest,
                   std::int64_t close) {
    const std::int64_t width = highest - lowest;
    if (width == 0) return 0.0;
    const std::int64_t place =
        kind == RangePlaceWindow::kStochasticK ? close - lowest : highest - close;
    return static_cast<double>(place) / static_cast<double>(width) * 100.0;
}

// %D from the exact sums of the places of the closes and of the widths.
double stochastic_ratio(std::int64_t position, std::int64_t width) {
    return static_cast<double>(position) / static_cast<double>(width) * 100.0;
}

// The ranges of the t-bar windows ending at each bar from first to last,
// out[j - first], in one pass over blocks of t bars: every window is the end
// of one block and the start of the next, so the running extremes from each
// block's start and to each block's end give it in one step.
const Range* window_ranges(int t, const Series& high, const Series& low, std::int64_t first,
                           std::int64_t last) {
    thread_local std::vector<Range> from_start, to_end, out;
    const std::int64_t base = first - t + 1;
    const auto count = static_cast<std::size_t>(last - base + 1);
    if (from_start.size() < count) {
        from_start.resize(count);
        to_end.resize(count);
        out.resize(count);
    }
    auto bar = [&](std::size_t p) {
        const auto i = base + static_cast<std::int64_t>(p);
        return Range{high[i], low[i]};
    };
    auto both = [](Range a, Range b) {
        return Range{std::max(a.highest, b.highest), std::min(a.lowest, b.lowest)};
    };
    const auto block = static_cast<std::size_t>(t);
    for (std::size_t start = 0; start < count; start += block) {
        const std::size_t end = std::min(count, start + block);
        from_start[start] = bar(start);
        for (std::size_t p = start + 1; p < end; ++p)
            from_start[p] = both(from_start[p - 1], bar(p));
        to_end[end - 1] = bar(end - 1);
        for (std::size_t p = end - 1; p-- > start;) to_end[p] = both(to_end[p + 1], bar(p));
    }
    for (std::size_t p = block - 1; p < count; ++p) {
        out[p - (block - 1)] = both(to_end[p - (block - 1)], from_start[p]);
    }
    return out.data();
}

// The %D of the m bars ending at j, ranges[k] being the range of bar j - k,
// its sums taken in double from bar j back.
double stochastic_d(int m, const Series& close, std::int64_t j, const Range* ranges) {
    double position = 0.0;
    double range = 0.0;
    for (std::int64_t k = 0; k < m; ++k) {
        position += static_cast<double>(close[j - k] - ranges[-k].lowest);
        range += static_cast<double>(ranges[-k].highest - ranges[-k].lowest);
    }
    return position / range * 100.0;
}

}  // namespace

int IndicatorCalc::stc_k(int t, const Series& high, const Series& low, const Series& close,
                         std::int64_t e, double* k) const {
    return answer_at(RangePlaceWindow(RangePlaceWindow::kStochasticK, t, high, low, close),
                     close.size(), e, k);
}

// The ratio of summed numerators to summed ranges over m bars, not the mean
// of m %K values; a zero total range is left to IEEE division.
int IndicatorCalc::stc_d(int t, int m, const Series& high, const Series& low, const Series& close,
                         std::int64_t e, double* d) const {
    return answer_at(StochasticDWindow(t, m, high, low, close), close.size(), e, d);
}

// The mean of the y values of %D ending at e, summed from bar e back.
int IndicatorCalc::stc_sd(int t, int m, int y, const Series& high, const Series& low,
                          const Series& close, std::int64_t e, double* sd) const {
    return answer_at(StochasticDWindow(t, m, y, high, low, close), close.size(), e, sd);
}

// Measured down from the highest high: 0 at the top of the range, 100 at the
// bottom.
int IndicatorCalc::williams_r(int t, const Series& high, const Series& low, const Series& close,
                              std::int64_t e, double* r) const {
    return answer_at(RangePlaceWindow(RangePlaceWindow::kWilliamsR, t, high, low, close),
                     close.size(), e, r);
}

int IndicatorCalc::cci(int t, const Series& high, const Series& low, const Series& close,
                       std::int64_t e, double* index) const {
    if (!window_inside(t, high, low, close, e)) return 1;
    const double w = 1.0 / static_cast<double>(t);
    double sum = 0.0;
    for (std::int64_t i = e; i > e - t; --i) sum += typical_price(high, low, close, i);
    const double mean = w * sum;
    double deviation = 0.0;
    for (std::int64_t i = e; i > e - t; --i)
        deviation += std::fabs(mean - typical_price(high, low, close, i));
    if (index) *index = (typical_price(high, low, close, e) - mean) / ((w * deviation) * 0.015);
    return 0;
}

namespace {

// The three ratios weighted 4 : 2 : 1.
double ultimate_of(double a1, double a2, double a4) {
    return ((a2 + a2) + a1 * 4.0 + a4) * 14.285714285714285;
}

// The oscillator of a window too long for exact sums, its sums taken in
// doubles from bar e back.  Every term is an integer below 2^34, so while 4t
// terms stay below 2^53 the double partial sums are exact, and the window's
// exact integer sums give the very same doubles.
double ultimate_in_doubles(std::int64_t span, const Series& high, const Series& low,
                           const Series& close, std::int64_t e) {
    double pressure = 0;
    double range = 0;
    // The sums taken back to bar `to`, then their ratio there.
    auto back_to = [&](std::int64_t from, std::int64_t to) {
        for (std::int64_t i = from; i >= to; --i) {
            const std::int64_t previous = close[i - 1];
            pressure += static_cast<double>(close[i] - std::min<std::int64_t>(low[i], previous));
            range += static_cast<double>(true_range_at(high, low, close, i));
        }
        return pressure / range;
    };
    const double a1 = back_to(e, e - span + 1);
    const double a2 = back_to(e - span, e - 2 * span + 1);
    const double a4 = back_to(e - 2 * span, e - 4 * span + 1);
    return ultimate_of(a1, a2, a4);
}

}  // namespace

// Buying pressure over true range for the last t, 2t and 4t bars, taken on one
// pass and weighted 4 : 2 : 1.  Bar e - 4t is read for its close only.
int IndicatorCalc::ultimate_osi(int t, const Series& high, const Series& low, const Series& close,
                                std::int64_t e, double* oscillator) const {
    return answer_at(UltimateWindow(t, high, low, close), close.size(), e, oscillator);
}

double RangePlaceWindow::start(std::int64_t e) {
    e_ = e;
    range_.start(e);
    return answer();
}

double RangePlaceWindow::next() {
    ++e_;
    range_.next();
    return answer();
}

double RangePlaceWindow::answer() const {
    return range_place(kind_, range_.highest_high(), range_.lowest_low(), close_[e_]);
}

std::int64_t StochasticDWindow::first() const {
    if (!same_lengths(high_, low_, close_) || t_ < 1 || m_ < 1 || y_ < 1) return kNoBar;
    return std::int64_t{t_} + m_ - 2 + (slow_ ? y_ - 1 : 0);
}

// The ranges from the first bar of the oldest %D sum on, one bar at a time.
double StochasticDWindow::start(std::int64_t e) {
    e_ = e;
    if (!exact()) return point(e);
    const std::int64_t first = e - (m_ - 1) - (slow_ ? y_ - 1 : 0);
    range_.start(first);
    places_.reset(m_);
    values_.reset(slow_ ? y_ : 1);
    sums_ = {};
    double d = take(first);
    for (std::int64_t j = first + 1; j <= e; ++j) {
        range_.next();
        d = take(j);
    }
    return answer(d);
}

double StochasticDWindow::next() {
    if (!exact()) return point(++e_);
    range_.next();
    return answer(take(++e_));
}

// Bar j's place in its range enters the m-bar sums, the place m bars before
// leaves them; %D there.
double StochasticDWindow::take(std::int64_t j) {
    const Place place{close_[j] - range_.lowest_low(), range_.highest_high() - range_.lowest_low()};
    const Place gone = places_.push(place);
    sums_.position += place.position - gone.position;
    sums_.width += place.width - gone.width;
    const double d = stochastic_ratio(sums_.position, sums_.width);
    values_.push(d);
    return d;
}

double StochasticDWindow::answer(double d) const {
    return slow_ ? values_.newest_first_sum() / static_cast<double>(y_) : d;
}

// A %D of more than 2^20 bars: the double sums of each %D taken afresh from
// its newest bar back, and those of slow %D's y values too.
double StochasticDWindow::point(std::int64_t e) const {
    const std::int64_t y = slow_ ? y_ : 1;
    const std::int64_t first = e - m_ - y + 2;
    const Range* ranges = window_ranges(t_, high_, low_, first, e);
    if (!slow_) return stochastic_d(m_, close_, e, &ranges[m_ - 1]);
    double sum = 0.0;
    for (std::int64_t i = e; i > e - y; --i) sum += stochastic_d(m_, close_, i, &ranges[i - first]);
    return sum / static_cast<double>(y_);
}

void Pressures::add(std::int64_t i, std::int64_t sign) {
    const std::int64_t previous = (*close)[i - 1];
    pressure += sign * ((*close)[i] - std::min<std::int64_t>((*low)[i], previous));
    range += sign * true_range_at(*high, *low, *close, i);
}

UltimateWindow::UltimateWindow(int t, const Series& high, const Series& low, const Series& close)
    : t_(t),
      high_(high),
      low_(low),
      close_(close),
      one_(t, {&high, &low, &close}),
      two_(2 * std::int64_t{t}, {&high, &low, &close}),
      four_(4 * std::int64_t{t}, {&high, &low, &close}) {}

std::int64_t UltimateWindow::first() const {
    if (!same_lengths(high_, low_, close_) || t_ < 1) return kNoBar;
    return 4 * std::int64_t{t_};
}

double UltimateWindow::start(std::int64_t e) {
    e_ = e;
    if (!exact()) return point(e);
    // The longer windows from the shorter ones, so that each bar is added once.
    const Pressures& one = one_.start(e);
    const Pressures& two = two_.start(e, one, t_);
    return answer(one, two, four_.start(e, two, 2 * std::int64_t{t_}));
}

double UltimateWindow::next() {
    if (!exact()) return point(++e_);
    return answer(one_.next(), two_.next(), four_.next());
}

double UltimateWindow::answer(const Pressures& a, const Pressures& b, const Pressures& c) {
    auto ratio = [](const Pressures& p) {
        return static_cast<double>(p.pressure) / static_cast<double>(p.range);
    };
    return ultimate_of(ratio(a), ratio(b), ratio(c));
}

double UltimateWindow::point(std::int64_t e) const {
    return ultimate_in_doubles(t_, high_, low_, close_, e);
}

}  // namespace indicators
