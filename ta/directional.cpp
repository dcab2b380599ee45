// Wilder's directional movement (+DM, -DM, +DI, -DI, DX, ADX, ADXR) and
// Aroon's time since the window's extremes.
#include "kernels/seeded_average.h"
#include "kernels/sliding_extremes.h"
#include "kernels/tolerance.h"
#include "ta/bar_quantities.h"
#include "ta/momentum.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace ta {
namespace {

// The moves of bar i (i >= 1) against bar i - 1: the rise of the high as +DM
// when it beats the fall of the low, that fall as -DM when it beats the rise,
// and the true range (left 0 for the functions that read no closes).
struct Move {
    double plus = 0.0, minus = 0.0, range = 0.0;
};

Move move_at(const Inputs& in, std::size_t i) {
    const double up = in.high[i] - in.high[i - 1];
    const double down = in.low[i - 1] - in.low[i];
    Move m;
    if (up > 0.0 && up > down) m.plus = up;
    if (down > 0.0 && down > up) m.minus = down;
    if (in.close) m.range = true_range(in, i);
    return m;
}

// Wilder's running sums of period t of the moves: at bar t - 1 the sums of
// the moves of bars 1 .. t - 1, then S - S / t + the bar's move.  With t = 1
// they are the moves of the bar.  The sums of every bar from the seed on go
// to three state columns, and with from > 0 they go on from those of bar
// from - 1.
class WilderSums {
public:
    WilderSums(const Inputs& in, std::size_t t, double* const* state, std::size_t from)
        : in_(in), step_{static_cast<double>(t)}, state_(state) {
        if (from > 0) {
            sums_ = {state[0][from - 1], state[1][from - 1], state[2][from - 1]};
            return;
        }
        for (std::size_t i = 1; i < t; ++i) {
            const Move m = move_at(in, i);
            sums_.plus += m.plus;
            sums_.minus += m.minus;
            sums_.range += m.range;
        }
        if (t > 1) save(t - 1);
    }
    // The sums at bar i, called for each bar from max(t, 1) on.
    const Move& next(std::size_t i) {
        const Move m = move_at(in_, i);
        sums_.plus = step_(sums_.plus, m.plus);
        sums_.minus = step_(sums_.minus, m.minus);
        sums_.range = step_(sums_.range, m.range);
        save(i);
        return sums_;
    }
    const Move& sums() const { return sums_; }

private:
    void save(std::size_t i) const {
        state_[0][i] = sums_.plus;
        state_[1][i] = sums_.minus;
        state_[2][i] = sums_.range;
    }

    const Inputs& in_;
    kernels::WilderSumStep step_;
    double* const* state_;
    Move sums_;
};

// A range is near zero relative to the price of its bar; the indices are
// ratios, near zero relative to 1.
double di(double dm, double range, double price) {
    return near_zero(range, price) ? 0.0 : 100.0 * (dm / range);
}

double dx(const Move& s, double price) {
    const double plus = di(s.plus, s.range, price);
    const double minus = di(s.minus, s.range, price);
    const double both = plus + minus;
    return near_zero(both, 1.0) ? 0.0 : 100.0 * (std::fabs(plus - minus) / both);
}

// The bar a series of first defined bar `begin` is computed from: `from`
// when it lies past begin (the state of the bar before then read back),
// else `start`.
std::size_t resumed_at(std::size_t from, std::size_t begin, std::size_t start) {
    return from > begin ? from : start;
}

// Each bar i's answer(sums, i), from bar t (bar 1 when t = 1) on.
template <typename Answer>
std::size_t from_sums(const Inputs& in, std::size_t t, double* const* out, std::size_t from,
                      Answer answer) {
    const std::size_t begin = std::max<std::size_t>(t, 1);
    if (in.n <= begin) return in.n;
    const std::size_t first = resumed_at(from, begin, begin);
    WilderSums sums(in, t, out + 1, first > begin ? first : 0);
    for (std::size_t i = first; i < in.n; ++i) out[0][i] = answer(sums.next(i), i);
    return begin;
}

// The running sum of +DM or -DM is defined from bar t - 1, its seed (bar 1 when
// t = 1).
template <double Move::*Dm>
std::size_t directional_movement(const Inputs& in, const double* p, double* const* out,
                                 std::size_t from) {
    const std::size_t t = bars(p[0]);
    if (t == 1)
        return from_sums(in, t, out, from, [](const Move& s, std::size_t) { return s.*Dm; });
    if (in.n < t) return in.n;
    const std::size_t first = resumed_at(from, t - 1, t);
    WilderSums sums(in, t, out + 1, first > t ? first : 0);
    if (first == t) out[0][t - 1] = sums.sums().*Dm;
    for (std::size_t i = first; i < in.n; ++i) out[0][i] = sums.next(i).*Dm;
    return t - 1;
}

// +DI or -DI in percent; with t = 1 TA-Lib returns the bar's DM / TR as a
// plain ratio.
template <double Move::*Dm>
std::size_t directional_index(const Inputs& in, const double* p, double* const* out,
                              std::size_t from) {
    const std::size_t t = bars(p[0]);
    if (t == 1) {
        return from_sums(in, t, out, from, [&in](const Move& s, std::size_t i) {
            return near_zero(s.range, in.close[i]) ? 0.0 : s.*Dm / s.range;
        });
    }
    return from_sums(in, t, out, from, [&in](const Move& s, std::size_t i) {
        return di(s.*Dm, s.range, in.close[i]);
    });
}

// ADX into adx: at bar 2t - 1 the mean of the DX of bars t .. 2t - 1, then
// Wilder's average (A (t - 1) + DX) / t, the sums in the state columns.
std::size_t adx_series(const Inputs& in, std::size_t t, double* adx, double* const* state,
                       std::size_t from) {
    const std::size_t begin = 2 * t - 1;
    if (in.n <= begin) return in.n;
    const std::size_t first = resumed_at(from, begin, t);
    WilderSums sums(in, t, state, first > t ? first : 0);
    kernels::WilderStage average(t);
    if (first > t) average.resume(adx[first - 1]);
    for (std::size_t i = first; i < in.n; ++i)
        if (average.feed(dx(sums.next(i), in.close[i]))) adx[i] = average.value();
    return begin;
}

// Aroon over the t + 1 bars ending at each bar: answer(i, down, up, factor)
// with down and up t less the bars since the lowest low and the highest
// high (the newest of equal extremes counting), and factor 100 / t.
template <typename Answer>
std::size_t aroon_series(const Inputs& in, std::size_t t, Answer answer) {
    const double factor = 100.0 / static_cast<double>(t);
    return kernels::window_extremes<std::size_t>(
        in.high, in.low, 0, in.n, t + 1, [&](std::size_t i, std::size_t high, std::size_t low) {
            answer(i, static_cast<double>(t - (i - low)), static_cast<double>(t - (i - high)),
                   factor);
        });
}

}  // namespace

std::size_t compute_plus_dm(const Inputs& in, const double* p, double* const* out,
                            std::size_t from) {
    return directional_movement<&Move::plus>(in, p, out, from);
}
std::size_t compute_minus_dm(const Inputs& in, const double* p, double* const* out,
                             std::size_t from) {
    return directional_movement<&Move::minus>(in, p, out, from);
}
std::size_t compute_plus_di(const Inputs& in, const double* p, double* const* out,
                            std::size_t from) {
    return directional_index<&Move::plus>(in, p, out, from);
}
std::size_t compute_minus_di(const Inputs& in, const double* p, double* const* out,
                             std::size_t from) {
    return directional_index<&Move::minus>(in, p, out, from);
}
std::size_t compute_dx(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return from_sums(in, bars(p[0]), out, from,
                     [&in](const Move& s, std::size_t i) { return dx(s, in.close[i]); });
}
std::size_t compute_adx(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    return adx_series(in, bars(p[0]), out[0], out + 1, from);
}

// ADXR: the mean of the ADX of the bar and of the bar t - 1 before it, the
// ADX kept as a state column before the sums.
std::size_t compute_adxr(const Inputs& in, const double* p, double* const* out, std::size_t from) {
    const std::size_t t = bars(p[0]);
    const double* adx = out[1];
    const std::size_t first = adx_series(in, t, out[1], out + 2, from);
    const std::size_t begin = std::min(first + t - 1, in.n);
    for (std::size_t i = std::max(begin, from); i < in.n; ++i)
        out[0][i] = (adx[i] + adx[i - (t - 1)]) / 2.0;
    return begin;
}

std::size_t compute_aroon(const Inputs& in, const double* p, double* const* out) {
    return aroon_series(in, bars(p[0]),
                        [out](std::size_t i, double down, double up, double factor) {
                            out[0][i] = factor * down;
                            out[1][i] = factor * up;
                        });
}
// The oscillator as TA-Lib forms it: factor x (up - down), one rounding.
std::size_t compute_aroonosc(const Inputs& in, const double* p, double* const* out) {
    return aroon_series(in, bars(p[0]),
                        [out](std::size_t i, double down, double up, double factor) {
                            out[0][i] = factor * (up - down);
                        });
}

}  // namespace ta
