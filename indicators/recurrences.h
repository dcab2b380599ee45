// Indicators defined by a recurrence over the bars.  A recurrence has a seed,
// its state at the bar seed_index(), and a step that makes the state at bar i
// from the state at bar i - 1 and the bars up to i; its value at a bar is a
// function of the state there.  The calculator walks a recurrence from its
// seed to the evaluation bar, and a series is the same walk; a store may keep
// the states it has walked and go on from the newest one: all make every
// state by the same step, so the values are the same to the bit.
//
// A recurrence holds references to the series it reads and its parameters;
// defined(e) is its check (periods, parameters, series lengths, bar e inside
// the series and at or after its first output bar), which must hold before
// the state at e is asked for.
#pragma once

#include "indicators/indicator_calc.h"
#include "kernels/seeded_average.h"

#include <algorithm>
#include <cstdint>
#include <utility>

namespace indicators {

// The MACD signal at bar e: the mean of the MACD line over the sig bars
// ending there, summed newest first; line(i) is the line at bar i.
template <typename Line>
double macd_signal(const Line& line, std::int64_t e, int sig) {
    double sum = 0.0;
    for (std::int64_t i = e; i > e - sig; --i) sum = line(i) + sum;
    return sum / static_cast<double>(sig);
}

// The state of r at bar e: the seed, then one step per later bar.
template <typename R>
typename R::State walk(const R& r, std::int64_t e) {
    typename R::State state = r.seed();
    for (std::int64_t i = r.seed_index() + 1; i <= e; ++i) state = r.next(state, i);
    return state;
}

// The calculator's value at bar e of a recurrence of one output: its state
// there walked from the seed, written to *out when out is not null; 1 when
// the recurrence is not defined at e.
template <typename R, typename Value>
int walked_to(const R& r, std::int64_t e, Value* out) {
    if (!r.defined(e)) return 1;
    if (out) *out = r.answer(walk(r, e));
    return 0;
}

// The states of a and b at bar e (at or after both seeds), walked side by
// side from the earlier seed, each by the steps walk() takes: two chains of
// steps in flight at once.
template <typename A, typename B>
std::pair<typename A::State, typename B::State> walk_both(const A& a, const B& b, std::int64_t e) {
    typename A::State sa = a.seed();
    typename B::State sb = b.seed();
    for (std::int64_t i = std::min(a.seed_index(), b.seed_index()) + 1; i <= e; ++i) {
        if (i > a.seed_index()) sa = a.next(sa, i);
        if (i > b.seed_index()) sb = b.next(sb, i);
    }
    return {sa, sb};
}

// The package's exponential average of period t: at bar t - 1 the simple
// average of bars 0 .. t - 1 (an exact integer sum), then one smoothing step
// per bar.
class Ema {
public:
    struct State {
        double average;
    };
    Ema(int t, const Series& x) : t_(t), step_{kernels::smoothing_constant(t)}, x_(x) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return std::int64_t{t_} - 1; }
    State seed() const;
    State next(const State& s, std::int64_t i) const {
        return {step_(s.average, static_cast<double>(x_[i]))};
    }
    double answer(const State& s) const { return s.average; }

private:
    int t_;
    kernels::ExponentialStep step_;
    const Series& x_;
};

// Double and triple exponential averages: e1 the package's average of x, e2
// the average of period t of e1 from bar t - 1, e3 that of e2 from bar 2t - 2.
// Each later average is seeded with the mean of the t values of the one below
// that end at its seed bar, summed newest first.
class Dema {
public:
    struct State {
        double e1, e2;
    };
    Dema(int t, const Series& x) : t_(t), step_{kernels::smoothing_constant(t)}, x_(x) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return 2 * std::int64_t{t_} - 2; }
    State seed() const;
    State next(const State& s, std::int64_t i) const;
    double answer(const State& s) const { return (s.e1 + s.e1) - s.e2; }

private:
    int t_;
    kernels::ExponentialStep step_;
    const Series& x_;
};

class Tema {
public:
    struct State {
        double e1, e2, e3;
    };
    Tema(int t, const Series& x) : t_(t), step_{kernels::smoothing_constant(t)}, x_(x) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return 3 * std::int64_t{t_} - 3; }
    State seed() const;
    State next(const State& s, std::int64_t i) const;
    double answer(const State& s) const { return 3.0 * (s.e1 - s.e2) + s.e3; }

private:
    int t_;
    kernels::ExponentialStep step_;
    const Series& x_;
};

// The percentage change of e3 from bar to bar, from bar 3t - 2, and its
// exponential average of period n as the signal line.
class Trix {
public:
    struct State {
        double e1, e2, e3, trix, signal;
    };
    struct Answer {
        double trix, signal;
    };
    Trix(int t, int n, const Series& x)
        : t_(t),
          n_(n),
          step_{kernels::smoothing_constant(t)},
          signal_step_{kernels::smoothing_constant(n)},
          x_(x) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return 3 * std::int64_t{t_} + n_ - 3; }
    State seed() const;
    State next(const State& s, std::int64_t i) const;
    Answer answer(const State& s) const { return {s.trix, s.signal}; }

private:
    int t_;
    int n_;
    kernels::ExponentialStep step_;
    kernels::ExponentialStep signal_step_;
    const Series& x_;
};

// Wilder's average true range: at bar t the mean of TR(1) .. TR(t), then
// P + (TR - P) / t.
class Atr {
public:
    struct State {
        double atr;
    };
    Atr(int t, const Series& high, const Series& low, const Series& close)
        : t_(t), high_(high), low_(low), close_(close) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return t_; }
    State seed() const;
    State next(const State& s, std::int64_t i) const;
    double answer(const State& s) const { return s.atr; }

private:
    int t_;
    const Series& high_;
    const Series& low_;
    const Series& close_;
};

// Keltner channels: the exponential average of period t of the typical price
// from bar 0, and bands mult times the average true range around it.
class Keltner {
public:
    struct State {
        double middle, atr;
    };
    struct Answer {
        double upper, middle, lower;
    };
    Keltner(int t, double mult, const Series& high, const Series& low, const Series& close)
        : atr_(t, high, low, close),
          t_(t),
          step_{kernels::smoothing_constant(t)},
          mult_(mult),
          high_(high),
          low_(low),
          close_(close) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return t_; }
    State seed() const;
    State next(const State& s, std::int64_t i) const;
    Answer answer(const State& s) const;

private:
    double typical(std::int64_t i) const;

    Atr atr_;
    int t_;
    kernels::ExponentialStep step_;
    double mult_;
    const Series& high_;
    const Series& low_;
    const Series& close_;
};

// Supertrend: bands mult times the average true range around the bar's
// midpoint, each held while the close stays on its side, and the trend that
// turns when the close crosses the band it follows.
class Supertrend {
public:
    struct State {
        double atr, upper, lower;
        std::int64_t trend;  // 1 or -1
    };
    Supertrend(int t, double mult, const Series& high, const Series& low, const Series& close)
        : atr_(t, high, low, close), t_(t), mult_(mult), high_(high), low_(low), close_(close) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return t_; }
    State seed() const;
    State next(const State& s, std::int64_t i) const;
    std::pair<double, int> answer(const State& s) const {
        return {s.trend == 1 ? s.lower : s.upper, static_cast<int>(s.trend)};
    }

private:
    Atr atr_;
    int t_;
    double mult_;
    const Series& high_;
    const Series& low_;
    const Series& close_;
};

// Parabolic SAR; its state at bar 0 starts a long trend and is no output.
class Sar {
public:
    struct State {
        double sar, factor;
        std::int32_t extreme;
        std::int32_t trend;  // 1 long, -1 short
    };
    Sar(double step, double max, const Series& high, const Series& low)
        : step_(step), max_(max), high_(high), low_(low) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return 0; }
    State seed() const { return {static_cast<double>(low_[0]), step_, high_[0], 1}; }
    State next(const State& s, std::int64_t i) const;
    double answer(const State& s) const { return s.sar; }

private:
    double step_;
    double max_;
    const Series& high_;
    const Series& low_;
};

// On-balance volume, an exact integer.
class Obv {
public:
    struct State {
        std::int64_t balance;
    };
    Obv(const Series& close, const Series& volume) : close_(close), volume_(volume) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return 0; }
    State seed() const { return {volume_[0]}; }
    State next(const State& s, std::int64_t i) const;
    std::int64_t answer(const State& s) const { return s.balance; }

private:
    const Series& close_;
    const Series& volume_;
};

// Accumulation/distribution: the close location value times the volume,
// summed from bar 0 forward.
class Ad {
public:
    struct State {
        double line;
    };
    Ad(const Series& high, const Series& low, const Series& close, const Series& volume)
        : high_(high), low_(low), close_(close), volume_(volume) {}
    bool defined(std::int64_t e) const;
    std::int64_t seed_index() const { return 0; }
    State seed() const { return {0.0 + flow(0)}; }
    State next(const State& s, std::int64_t i) const { return {s.line + flow(i)}; }
    double answer(const State& s) const { return s.line; }

private:
    double flow(std::int64_t i) const;

    const Series& high_;
    const Series& low_;
    const Series& close_;
    const Series& volume_;
};

}  // namespace indicators
