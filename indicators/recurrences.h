// Indicators defined by a recurrence over the bars.  A recurrence has a seed,
// its state at the bar seed_index(), and a step that makes the state at bar i
// from the state at bar i - 1 and the bars up to i; its answer at a bar is a
// function of the state there.  The calculator walks a recurrence from its
// seed to the evaluation bar.  A store may keep the states it has walked and
// go on from the newest one: both make every state by the same step, so the
// answers are the same to the bit.
//
// A recurrence holds references to the series it reads and its parameters;
// defined(e) is its check (periods, parameters, series lengths, bar e inside
// the series and at or after the first bar it answers), which must hold before
// the state at e is asked for.
#pragma once

#include "indicators/indicator_calc.h"

#include <cstdint>
#include <utility>

// The package's exponential smoothing step: d = y - P, then k * d, plus P.
inline double smooth(double previous, double y, double k) {
    const double d = y - previous;
    const double step = k * d;
    return step + previous;
}

// The smoothing constant of period t: 2 / (t + 1).
inline double smoothing(int t) { return 2.0 / static_cast<double>(std::int64_t{t} + 1); }

// The state of r at bar e: the seed, then one step per later bar.
template <typename R>
typename R::State walk(const R& r, std::int64_t e) {
    typename R::State state = r.seed();
    for (std::int64_t i = r.seed_index() + 1; i <= e; ++i) state = r.next(state, i);
    return state;
}

// The package's exponential average of period t: at bar t - 1 the simple
// average of bars 0 .. t - 1 (an exact integer sum), then one smoothing step
// per bar.
class Ema {
public:
    struct State {
        double average;
    };
    Ema(int t, const Series& x) : t_(t), k_(smoothing(t)), x_(x) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return std::int64_t{t_} - 1; }
    State seed() const;
    State next(const State& s, std::int64_t i) const {
        return {smooth(s.average, static_cast<double>(x_[i]), k_)};
    }
    double answer(const State& s) const { return s.average; }

private:
    int t_;
    double k_;
    const Series& x_;
};
