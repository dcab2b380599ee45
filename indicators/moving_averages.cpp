// Moving averages and deviation: simple and exponential averages, their
// convergence ratio, sample standard deviation, Bollinger bands and MACD.
#include "indicators/indicator_calc.h"

#include "indicators/recurrences.h"
#include "indicators/windows.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace indicators {

namespace {

// The window of t bars ending at e lies inside the series (e is tested first,
// so that e - t cannot overflow).
bool window_inside(std::int64_t t, const Series& x, std::int64_t e) {
    return t >= 1 && e >= 0 && e < static_cast<std::int64_t>(x.size()) && e - t + 1 >= 0;
}

// Exact sum of the t bars ending at e, newest first.
std::int64_t exact_sum(int t, const Series& x, std::int64_t e) {
    std::int64_t sum = 0;
    for (std::int64_t i = e; i > e - t; --i) sum += x[i];
    return sum;
}

// An exact sum over t bars divided by t.
double mean_of(std::int64_t sum, std::int64_t t) {
    return static_cast<double>(sum) / static_cast<double>(t);
}

// Mean of the t bars ending at e, summed in double from the newest bar.  Up
// to 2^22 bars every partial sum is an integer below 2^53, so each double
// addition is exact and the exact integer sum is the same double.
double window_mean(int t, const Series& x, std::int64_t e) {
    if (t <= (1 << 22)) return mean_of(exact_sum(t, x, e), t);
    double sum = 0.0;
    for (std::int64_t i = e; i > e - t; --i) sum += static_cast<double>(x[i]);
    return sum / static_cast<double>(t);
}

// Sample standard deviation of the t bars ending at e around their mean.
double sample_deviation(int t, const Series& x, std::int64_t e, double mean) {
    double squares = 0.0;
    for (std::int64_t i = e; i > e - t; --i) {
        const double d = static_cast<double>(x[i]) - mean;
        squares += d * d;
    }
    return std::sqrt(squares / static_cast<double>(t - 1));
}

}  // namespace

bool Ema::defined(std::int64_t e) const { return window_inside(t_, x_, e); }

Ema::State Ema::seed() const { return {mean_of(exact_sum(t_, x_, t_ - 1), t_)}; }

double SmaWindow::answer(const ValueSum& s) const { return mean_of(s.sum, t_); }

int IndicatorCalc::sma(int t, const Series& x, std::int64_t e, double* average) const {
    return answer_at(SmaWindow(t, x), x.size(), e, average);
}

int IndicatorCalc::ema(int t, const Series& x, std::int64_t e, double* average) const {
    return walked_to(Ema(t, x), e, average);
}

int IndicatorCalc::stdev(int t, const Series& x, std::int64_t e, double* deviation) const {
    if (!window_inside(t, x, e)) return 1;
    const double sigma = sample_deviation(t, x, e, window_mean(t, x, e));
    if (deviation) *deviation = sigma;
    return 0;
}

int IndicatorCalc::conv(int s, int l, int kind, const Series& x, std::int64_t e,
                        double* ratio) const {
    double a = 0.0;
    double b = 0.0;
    if (kind == 0) {
        if (sma(s, x, e, &a) != 0 || sma(l, x, e, &b) != 0) return 1;
    } else if (kind == 1) {
        const Ema short_average(s, x);
        const Ema long_average(l, x);
        if (!short_average.defined(e) || !long_average.defined(e)) return 1;
        const auto [short_state, long_state] = walk_both(short_average, long_average, e);
        a = short_average.answer(short_state);
        b = long_average.answer(long_state);
    } else {
        return 1;
    }
    if (ratio) *ratio = ((a / b) - 1.0) * 100.0;
    return 0;
}

int IndicatorCalc::bollingerband(int t, const Series& x, std::int64_t e, double* upper1,
                                 double* lower1, double* upper2, double* lower2, double* upper3,
                                 double* lower3) const {
    if (!window_inside(t, x, e)) return 1;
    const double m = window_mean(t, x, e);
    const double s = sample_deviation(t, x, e, m);
    if (upper1) *upper1 = m + s;
    if (lower1) *lower1 = m - s;
    if (upper2) *upper2 = m + (s + s);
    if (lower2) *lower2 = m - (s + s);
    if (upper3) *upper3 = m + (s * 3.0);
    if (lower3) *lower3 = m - (s * 3.0);
    return 0;
}

int IndicatorCalc::macd(int t1, int t2, int sig, const Series& x, std::int64_t e, double* macd,
                        double* signal) const {
    const auto n = static_cast<std::int64_t>(x.size());
    if (t1 <= 0 || t2 <= 0 || sig <= 0 || n == 0 || e < 0 || e >= n ||
        e - std::max<std::int64_t>(t1, t2) - sig + 2 < 0)
        return 1;

    // The last sig points of the MACD line, oldest first; the buffer is kept
    // between calls so that steady use does not allocate.
    thread_local std::vector<double> line;
    if (line.size() < static_cast<std::size_t>(sig)) line.resize(static_cast<std::size_t>(sig));

    // Both averages are defined from the line's first bar on: walked there,
    // then stepped together.
    const std::int64_t first = e - sig + 1;
    const Ema fast(t1, x);
    const Ema slow(t2, x);
    auto [f, s] = walk_both(fast, slow, first);
    for (std::int64_t i = first; i <= e; ++i) {
        if (i > first) {
            f = fast.next(f, i);
            s = slow.next(s, i);
        }
        line[static_cast<std::size_t>(i - first)] = fast.answer(f) - slow.answer(s);
    }

    const auto at = [first](std::int64_t i) { return line[static_cast<std::size_t>(i - first)]; };
    if (macd) *macd = at(e);
    if (signal) *signal = macd_signal(at, e, sig);
    return 0;
}

}  // namespace indicators
