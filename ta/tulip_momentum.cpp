// Oscillators that Tulip Indicators has beyond TA-Lib's classic set: the
// awesome oscillator, the detrended price oscillator, Ehlers' Fisher
// transform, the forecast oscillator, the Q stick, the vertical horizontal
// filter and the MESA sine wave.
#include "kernels/logarithms.h"
#include "kernels/whole_sums.h"
#include "ta/beyond.h"
#include "ta/function.h"
#include "ta/statistic.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace ta {

// The sums of high and of low over both windows slide side by side.
std::size_t beyond::awesome_oscillator(const Inputs& in, std::size_t fast, std::size_t slow,
                                       double* out, std::size_t from) {
    const std::size_t begin = std::max(fast, slow) - 1;
    if (in.n <= begin) return in.n;
    const double f = 0.5 / static_cast<double>(fast), s = 0.5 / static_cast<double>(slow);
    if (in.whole) {
        // The sums of high + low, exact as those of each.
        kernels::whole_window_sums<2>(
            std::max(from, begin), in.n, {fast, slow},
            [&](std::size_t i) { return in.high[i] + in.low[i]; },
            [&](std::size_t i, const double* sum) { out[i] = sum[0] * f - sum[1] * s; });
        return begin;
    }
    window_sums<2, 2>({in.high, in.low}, {fast, slow}, 0, in.n,
                      [&](std::size_t i, const double* sum) {
                          if (i >= begin) out[i] = (sum[0] + sum[2]) * f - (sum[1] + sum[3]) * s;
                      });
    return begin;
}

namespace {

using namespace beyond;

constexpr const char* kGroup = "Momentum Indicators";

// SMA(median price, 5) - SMA(median price, 34), from bar 33.
std::size_t ao(const Inputs& in, const double*, double* const* out) {
    return awesome_oscillator(in, 5, 34, out[0]);
}

// The value t / 2 + 1 bars back less the SMA of the t bars ending here: the
// first at the later of bar t - 1 and the first bar with one that far back.
std::size_t dpo(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    const std::size_t back = t / 2 + 1;
    const std::size_t begin = std::max(t - 1, back);
    if (in.n <= begin) return in.n;
    const double w = static_cast<double>(t);
    window_sums<1, 1>({in.real}, {t}, 0, in.n, [&](std::size_t i, const double* sum) {
        if (i >= begin) out[0][i] = in.real[i - back] - sum[0] / w;
    });
    return begin;
}

// 0.5 ln x[i] in place of each x[i] of [from, n), in a loop that goes wide.
void halved_logs(double* x, std::size_t from, std::size_t n) {
    for (std::size_t i = from; i < n; ++i) x[i] = 0.5 * kernels::log(x[i]);
}

// The median price's place in its range over t bars, from -1 to 1, smoothed
// (0.33 x 2 (place - 0.5) + 0.67 x the value before, set to +-0.999 past
// +-0.99, as Ehlers writes it), then 0.5 ln((1 + v) / (1 - v)) + 0.5 x the
// transform before; the signal is the transform of the bar before.  A flat
// window leaves the place undefined: NaN, and both go on from their values
// before.  The value and the transform after each bar are its state: from
// a bar past the first output bar on, it goes on from theirs at the bar before.
std::size_t fisher(const Inputs& in, const double* params, double* const* columns,
                   std::size_t from) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    double* const* out = columns;
    double* const* state = columns + 2;
    double value = 0.0;
    double transform = 0.0;
    if (from >= t) {
        value = state[0][from - 1];
        transform = state[1][from - 1];
    } else {
        from = t - 1;
    }
    // The extremes of high + low, twice those of the median price, over the
    // windows from bar `from` on.
    const std::size_t first = from + 1 - t;
    std::vector<double> sum(in.n - first);
    for (std::size_t i = first; i < in.n; ++i) sum[i - first] = in.high[i] + in.low[i];
    // The values, and the quotients whose logarithms the transforms take
    // (NaN at a flat window), in out[0].
    double* const transforms = out[0];
    window_extremes<double>(sum.data(), sum.data(), 0, sum.size(), t,
                            [&](std::size_t k, double highest, double lowest) {
                                const std::size_t i = first + k;
                                const double place = quotient(sum[k] - lowest, highest - lowest);
                                if (!std::isnan(place)) {
                                    value = 0.66 * (place - 0.5) + 0.67 * value;
                                    if (std::fabs(value) > 0.99)
                                        value = std::copysign(0.999, value);
                                }
                                transforms[i] =
                                    std::isnan(place) ? kNaN : (1.0 + value) / (1.0 - value);
                                state[0][i] = value;
                            });
    wide<halved_logs>(in.build, transforms, from, in.n);
    for (std::size_t i = from; i < in.n; ++i) {
        if (std::isnan(transforms[i])) {
            out[1][i] = kNaN;
        } else {
            out[1][i] = transform;
            transform = transforms[i] + 0.5 * transform;
            transforms[i] = transform;
        }
        state[1][i] = transform;
    }
    return t - 1;
}

// 100 (x - forecast) / x of n bars, the forecast that of the bar before;
// NaN at a zero x: a pass that goes wide.
void forecast_shares(const double* x, const double* forecast, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) {
        const double share = 100.0 * (x[i] - forecast[i]) / x[i];
        out[i] = x[i] != 0.0 ? share : kNaN;
    }
}

// 100 (x - the forecast of the t bars before) / x, NaN at a zero x.
std::size_t fosc(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    // The forecasts, each read by the bar after, are its state column.
    double* forecast = out[1];
    const std::size_t start = from > t ? from : 0;
    regression(in.real, in.whole, in.n, t, Fit::kForecast, forecast, start);
    const std::size_t first = std::max(start, t);
    wide<forecast_shares>(in.build, in.real + first,
                          static_cast<const double*>(forecast + first - 1), out[0] + first,
                          in.n - first);
    return t;
}

// SMA(close - open, t).
std::size_t qstick(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n < t) return in.n;
    const double w = static_cast<double>(t);
    if (in.whole) {
        // The sums of close - open, exact as those of each, a block at a
        // time, their quotients wide.
        Blocks sums(t - 1, [&](std::size_t from, std::size_t to, const double* sum) {
            wide<divided>(in.build, sum, out[0] + from, to - from, w);
        });
        kernels::whole_window_sums<1>(
            t - 1, in.n, {t}, [&](std::size_t i) { return in.close[i] - in.open[i]; },
            [&](std::size_t i, const double* sum) { sums.put(i, sum[0]); });
        sums.end(in.n);
        return t - 1;
    }
    window_sums<2, 1>({in.close, in.open}, {t}, 0, in.n, [&](std::size_t i, const double* sum) {
        if (i + 1 >= t) out[0][i] = (sum[0] - sum[1]) / w;
    });
    return t - 1;
}

// (highest - lowest of the t bars) / the sum of the t moves into them; NaN
// where none moved.
std::size_t vhf(const Inputs& in, const double* params, double* const* out) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    const double* x = in.real;
    const auto move = [x](std::size_t i) { return std::fabs(x[i] - x[i - 1]); };
    // The ranges go to the output first.
    kernels::value_extremes(
        x, x, in.whole, 1, in.n, t,
        [&](std::size_t i, double highest, double lowest) { out[0][i] = highest - lowest; });
    // The moves' sum slides by one difference a bar, exact for whole
    // numbers; the bar after the newest move makes a window without any 0.
    // The sums go to blocks, and the quotients of each block in a pass that
    // goes wide.
    double moves = 0.0;
    std::size_t after_move = 0;
    for (std::size_t i = 1; i < t; ++i) {
        moves += move(i);
        if (move(i) != 0.0) after_move = i + 1;
    }
    Blocks sums(t, [&](std::size_t from, std::size_t to, const double* sum) {
        wide<quotients>(in.build, sum, out[0] + from, to - from);
    });
    for (std::size_t i = t; i < in.n; ++i) {
        if (move(i) != 0.0) after_move = i + 1;
        moves += i > t ? move(i) - move(i - t) : move(i);
        sums.put(i, after_move + t > i + 1 ? moves : 0.0);
    }
    sums.end(in.n);
    return t;
}

constexpr double kPi = std::numbers::pi;

// The sine and the lead of a phase theta + a (the sine of it and of it +
// pi / 4), from the sine and the cosine of theta.
struct Turn {
    double sine_cos, sine_sin, lead_cos, lead_sin;
    explicit Turn(double a)
        : sine_cos(std::cos(a)),
          sine_sin(std::sin(a)),
          lead_cos(std::cos(a + kPi / 4.0)),
          lead_sin(std::sin(a + kPi / 4.0)) {}
    void answer(double sin, double cos, double* sine, double* lead) const {
        *sine = sin * sine_cos + cos * sine_sin;
        *lead = sin * lead_cos + cos * lead_sin;
    }
};

// The phase as written out: atan(ip / rp) (+-pi where |rp| <= 0.001), turned
// by pi where rp < 0 and by pi / 2, brought within 0 to 2 pi.
void phase_answer(double rp, double ip, double* sine, double* lead) {
    const double pi = kPi;
    double phase = std::fabs(rp) > 0.001 ? std::atan(ip / rp) : ip < 0.0 ? -pi : pi;
    if (rp < 0.0) phase += pi;
    phase += pi / 2.0;
    if (phase < 0.0) phase += 2.0 * pi;
    if (phase > 2.0 * pi) phase -= 2.0 * pi;
    *sine = std::sin(phase);
    *lead = std::sin(phase + pi / 4.0);
}

// 1 / |S| of the sums rp + i ip of n bars: a pass that goes wide.
void reciprocal_norms(const double* rp, const double* ip, double* out, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i) out[i] = 1.0 / std::sqrt(rp[i] * rp[i] + ip[i] * ip[i]);
}

// The phase of the cycle of t bars in the prices: the real and imaginary
// parts of x's Fourier sum at that period over the t bars ending at each
// bar, rp = sum cos(2 pi j / t) x[i - j] and ip = sum sin(...) x[i - j],
// give the phase (phase_answer); the outputs are its sine and its lead,
// from bar t.  The sums are summed afresh at the first bar of each block of
// t bars from bar t and slide by one rotation a bar within it, so that
// their rounding does not build up.  Where the phase stays within 0 to 2 pi
// without being brought back (|ip / rp| below 1e7, the wrap lies past
// 3.7e7), its sines come from those of atan(ip / rp), |rp| / |S| and
// ip sign(rp) / |S|, and of the turns.  A flat window has no cycle and its
// phase is undefined: NaN.  The sums after each bar are its state: from a
// bar past the first output bar on it goes on from theirs at the bar before.
std::size_t msw(const Inputs& in, const double* params, double* const* columns, std::size_t from) {
    const std::size_t t = whole(params[0]);
    if (in.n <= t) return in.n;
    double* const* out = columns;
    double* const* state = columns + 2;
    const double* x = in.real;
    const double step = 2.0 * kPi / static_cast<double>(t);
    std::vector<double> cosine(t + 1), sine(t + 1);
    for (std::size_t j = 0; j <= t; ++j) {
        cosine[j] = std::cos(step * static_cast<double>(j));
        sine[j] = std::sin(step * static_cast<double>(j));
    }
    double rp = 0.0, ip = 0.0;
    std::size_t slid = 0;  // the bars since the sums were summed afresh
    if (from > t) {
        rp = state[0][from - 1];
        ip = state[1][from - 1];
        slid = (from - t) % t;
    } else {
        from = t;
    }
    for (std::size_t i = from; i < in.n; ++i) {
        if (slid == 0) {
            rp = ip = 0.0;
            for (std::size_t j = 0; j < t; ++j) {
                rp += cosine[j] * x[i - j];
                ip += sine[j] * x[i - j];
            }
        } else {
            // The rotation first: the new and the old bar's terms are off
            // the chain from bar to bar.
            const double r = (cosine[1] * rp - sine[1] * ip) + (x[i] - cosine[t] * x[i - t]);
            ip = (sine[1] * rp + cosine[1] * ip) - sine[t] * x[i - t];
            rp = r;
        }
        slid = slid + 1 == t ? 0 : slid + 1;
        state[0][i] = rp;
        state[1][i] = ip;
    }
    // The answers apart from the sums' chain: the reciprocals of |S| in a
    // pass that goes wide, then the sines.
    double* inverse = out[0];
    wide<reciprocal_norms>(in.build, static_cast<const double*>(state[0] + from),
                           static_cast<const double*>(state[1] + from), inverse + from,
                           in.n - from);
    // The bar after the newest move: a window is flat where it is no later
    // than the window's second bar.
    std::size_t after_move = 0;
    for (std::size_t i = from > t ? from - t : 1; i < from; ++i)
        if (x[i] != x[i - 1]) after_move = i + 1;
    const Turn turns[] = {Turn(kPi / 2.0), Turn(kPi + kPi / 2.0)};
    for (std::size_t i = from; i < in.n; ++i) {
        if (x[i] != x[i - 1]) after_move = i + 1;
        const double r = state[0][i], p = state[1][i];
        if (after_move + t < i + 3) {
            out[0][i] = out[1][i] = kNaN;
        } else if (std::fabs(r) > 0.001 && std::fabs(p) < 1e7 * std::fabs(r)) {
            // Rising or falling without a branch: the sign of rp turns with
            // the cycle.
            const bool falling = r < 0.0;
            const double scale = inverse[i];
            turns[falling].answer(choose(falling, -p, p) * scale, std::fabs(r) * scale, &out[0][i],
                                  &out[1][i]);
        } else {
            phase_answer(r, p, &out[0][i], &out[1][i]);
        }
    }
    return t;
}

// The windows of ao (34 bars) and dpo (t bars, and the value t / 2 + 1 bars
// back), whose sums of a store's prices are exact.
std::size_t ao_reach(const double*, const CandleSettings*) { return 33; }
std::size_t dpo_reach(const double* params, const CandleSettings*) {
    const std::size_t t = whole(params[0]);
    return std::max(t - 1, t / 2 + 1);
}

constexpr Function kRows[] = {
    {"ao", kGroup, kHigh | kLow, {}, {kValue}, ao, reach_back<ao_reach>},
    {"dpo", kGroup, kReal, {period(20, 1)}, {kValue}, dpo, reach_back<dpo_reach>},
    recurrence<fisher, 2, 2>({"fisher",
                              kGroup,
                              kHigh | kLow,
                              {period(10)},
                              {Output::ratio("fisher"), Output::ratio("signal")}}),
    recurrence<fosc, 1, 1>({"fosc", kGroup, kReal, {period(14)}, {Output::ratio()}}),
    recurrence<msw, 2, 2>({"msw",
                           "Cycle Indicators",
                           kReal,
                           {period(5)},
                           {Output::other("sine"), Output::other("lead")}}),
    {"qstick", kGroup, kOpen | kClose, {period(14, 1)}, {kValue}, qstick, kPeriodWindow},
    {"vhf", kGroup, kReal, {period(28, 1)}, {Output::ratio()}, vhf, kPeriodBack},
};

}  // namespace

constinit const std::span<const Function> kTulipMomentumFunctions{kRows};

}  // namespace ta
