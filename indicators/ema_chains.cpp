// Chained exponential averages: the double and triple exponential averages
// and TRIX, the rate of change of the triple-smoothed average with its signal.
#include "indicators/indicator_calc.h"

#include "indicators/recurrences.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace indicators {

namespace {

// Bar e lies inside x and at or after the indicator's first output bar.
bool from(std::int64_t first, const Series& x, std::int64_t e) {
    return e >= first && e < static_cast<std::int64_t>(x.size());
}

// Room for the seed windows; kept between calls so that steady use does not
// allocate.
double* scratch(std::int64_t values) {
    thread_local std::vector<double> room;
    if (room.size() < static_cast<std::size_t>(values))
        room.resize(static_cast<std::size_t>(values));
    return room.data();
}

double newest_first_mean(const double* window, int t) {
    double sum = 0.0;
    for (int j = t - 1; j >= 0; --j) sum += window[j];
    return sum / static_cast<double>(t);
}

// Walks the chain forward from bar t - 1 to bar `last`: e[0] the package's
// average of x; e[s] seeded at bar (s + 1)(t - 1) with the mean of e[s - 1]
// over bars s(t - 1) .. (s + 1)(t - 1), then smoothed.  A stage's window is
// full, and its mean taken, before the next stage starts filling it.
void walk_chain(int t, int stages, const Series& x, std::int64_t last, double* window, double* e) {
    const Ema first(t, x);
    const kernels::ExponentialStep step{kernels::smoothing_constant(t)};
    const std::int64_t span = std::int64_t{t} - 1;
    for (std::int64_t i = span; i <= last; ++i) {
        e[0] = i == span ? first.seed().average : first.next({e[0]}, i).average;
        for (int s = 1; s < stages && i >= s * span; ++s) {
            const std::int64_t start = s * span;
            if (i <= start + span) {
                window[i - start] = e[s - 1];
                if (i == start + span) e[s] = newest_first_mean(window, t);
            } else {
                e[s] = step(e[s], e[s - 1]);
            }
        }
    }
}

}  // namespace

bool Dema::defined(std::int64_t e) const { return t_ >= 1 && from(seed_index(), x_, e); }

Dema::State Dema::seed() const {
    double e[2] = {0.0, 0.0};
    walk_chain(t_, 2, x_, seed_index(), scratch(t_), e);
    return {e[0], e[1]};
}

Dema::State Dema::next(const State& s, std::int64_t i) const {
    const double e1 = step_(s.e1, static_cast<double>(x_[i]));
    return {e1, step_(s.e2, e1)};
}

bool Tema::defined(std::int64_t e) const { return t_ >= 1 && from(seed_index(), x_, e); }

Tema::State Tema::seed() const {
    double e[3] = {0.0, 0.0, 0.0};
    walk_chain(t_, 3, x_, seed_index(), scratch(t_), e);
    return {e[0], e[1], e[2]};
}

Tema::State Tema::next(const State& s, std::int64_t i) const {
    const double e1 = step_(s.e1, static_cast<double>(x_[i]));
    const double e2 = step_(s.e2, e1);
    return {e1, e2, step_(s.e3, e2)};
}

bool Trix::defined(std::int64_t e) const { return t_ >= 1 && n_ >= 1 && from(seed_index(), x_, e); }

// The chain to bar 3t - 3, then n values of trix from bar 3t - 2, whose mean
// seeds the signal.
Trix::State Trix::seed() const {
    double* window = scratch(std::int64_t{t_} + n_);
    double* values = window + t_;
    double e[3] = {0.0, 0.0, 0.0};
    const std::int64_t start = 3 * std::int64_t{t_} - 2;
    walk_chain(t_, 3, x_, start - 1, window, e);
    State s{e[0], e[1], e[2], 0.0, 0.0};
    for (std::int64_t i = start; i <= seed_index(); ++i) {
        s = next(s, i);
        values[i - start] = s.trix;
    }
    s.signal = newest_first_mean(values, n_);
    return s;
}

// The signal of a state before the seed bar is not read: the seed replaces it.
Trix::State Trix::next(const State& s, std::int64_t i) const {
    const double e1 = step_(s.e1, static_cast<double>(x_[i]));
    const double e2 = step_(s.e2, e1);
    const double e3 = step_(s.e3, e2);
    const double trix = (e3 / s.e3 - 1.0) * 100.0;
    return {e1, e2, e3, trix, signal_step_(s.signal, trix)};
}

int IndicatorCalc::dema(int t, const Series& x, std::int64_t e, double* average) const {
    return walked_to(Dema(t, x), e, average);
}

int IndicatorCalc::tema(int t, const Series& x, std::int64_t e, double* average) const {
    return walked_to(Tema(t, x), e, average);
}

int IndicatorCalc::trix(int t, int n, const Series& x, std::int64_t e, double* trix,
                        double* signal) const {
    const Trix r(t, n, x);
    if (!r.defined(e)) return 1;
    const Trix::Answer a = r.answer(walk(r, e));
    if (trix) *trix = a.trix;
    if (signal) *signal = a.signal;
    return 0;
}

}  // namespace indicators
