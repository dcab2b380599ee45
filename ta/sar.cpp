// The stop trails the extreme price of the trend by a factor that grows by a
// step with each new extreme, up to a ceiling; it never enters the range of
// the bar it is set for or of the one before, and a bar whose range reaches
// it reverses the trend, the stop jumping to the extreme of the trend left.
#include "ta/sar.h"

#include <algorithm>

namespace ta {

namespace {
// The state after a bar: the direction, the stop set for the next bar, the
// extreme of the trend and the factors of both directions.
enum : int { kLong, kStop, kExtreme, kFactorUp, kFactorDown };
}  // namespace

std::size_t parabolic_sar(const SarParams& p, const double* high, const double* low, std::size_t n,
                          double* out, double* const* state, std::size_t from) {
    if (n < 2) return n;
    // Auto: short when the second bar's fall below the first's low is a
    // directional move down, long otherwise.
    bool is_long = p.start > 0.0;
    if (p.start == 0.0) {
        const double up = high[1] - high[0], down = low[0] - low[1];
        is_long = !(down > up && down > 0.0);
    }
    double sar, ep;
    if (p.start == 0.0) {
        sar = is_long ? low[0] : high[0];
        ep = is_long ? high[1] : low[1];
    } else {
        sar = p.start > 0.0 ? p.start : -p.start;
        ep = is_long ? high[1] : low[1];
    }
    const double up_init = std::min(p.up.init, p.up.max);
    const double down_init = std::min(p.down.init, p.down.max);
    double af_up = up_init, af_down = down_init;
    // The first bar's stop is kept out of the second bar's range only.
    double new_high = high[1], new_low = low[1];
    const std::size_t first = from > 1 ? from : 1;
    if (first > 1) {
        is_long = state[kLong][first - 1] != 0.0;
        sar = state[kStop][first - 1];
        ep = state[kExtreme][first - 1];
        af_up = state[kFactorUp][first - 1];
        af_down = state[kFactorDown][first - 1];
        new_high = high[first - 1];
        new_low = low[first - 1];
    }
    for (std::size_t i = first; i < n; ++i) {
        const double prev_high = new_high, prev_low = new_low;
        new_high = high[i];
        new_low = low[i];
        if (is_long) {
            if (new_low <= sar) {
                is_long = false;
                sar = std::max({ep, prev_high, new_high});
                if (p.offset != 0.0) sar += sar * p.offset;
                out[i] = p.signed_short ? -sar : sar;
                af_down = down_init;
                ep = new_low;
                sar = std::max({sar + af_down * (ep - sar), prev_high, new_high});
            } else {
                out[i] = sar;
                if (new_high > ep) {
                    ep = new_high;
                    af_up = std::min(af_up + p.up.step, p.up.max);
                }
                sar = std::min({sar + af_up * (ep - sar), prev_low, new_low});
            }
        } else {
            if (new_high >= sar) {
                is_long = true;
                sar = std::min({ep, prev_low, new_low});
                if (p.offset != 0.0) sar -= sar * p.offset;
                out[i] = sar;
                af_up = up_init;
                ep = new_high;
                sar = std::min({sar + af_up * (ep - sar), prev_low, new_low});
            } else {
                out[i] = p.signed_short ? -sar : sar;
                if (new_low < ep) {
                    ep = new_low;
                    af_down = std::min(af_down + p.down.step, p.down.max);
                }
                sar = std::max({sar + af_down * (ep - sar), prev_high, new_high});
            }
        }
        state[kLong][i] = is_long ? 1.0 : 0.0;
        state[kStop][i] = sar;
        state[kExtreme][i] = ep;
        state[kFactorUp][i] = af_up;
        state[kFactorDown][i] = af_down;
    }
    return 1;
}

}  // namespace ta
