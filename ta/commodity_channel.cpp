// The commodity channel index: the typical price's distance from its mean over
// the last t bars, in units of 0.015 x their mean absolute deviation.  The
// deviation takes the whole window at each bar, so the work goes to vectors:
// the ring sums across cycles of bars, the deviations across bars.
#include "ta/bar_quantities.h"
#include "ta/momentum.h"
#include "ta/wide.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace ta {
namespace {

// The sums of the t bars ending at each bar of cycles [first, last) into sum,
// taken as TA-Lib keeps a window: in a ring of t slots, bar j in slot j mod t,
// summed from slot 0 up.  The order of the terms tells in the last digits of
// prices near 2^31.  Cycle g holds bars g t .. g t + t - 1 (first >= 1): the
// bar in slot s sums its cycle's slots 0 .. s (kept from the bar before it)
// and then the cycle before's slots s + 1 .. t - 1.  Lanes cycles go side by
// side, each taking the same additions in the same order, from a copy laid
// out slot by slot; every cycle of a group but a single last one is whole.
template <std::size_t Lanes>
void ring_sums(const double* price, std::size_t n, std::size_t t, std::size_t first,
               std::size_t last, double* sum) {
    constexpr std::size_t row = Lanes + 1;
    std::vector<double> slots(t * row);  // slot j of cycle g + q - 1 at j row + q
    for (std::size_t g = first; g < last; g += Lanes) {
        for (std::size_t j = 0; j < t; ++j)
            for (std::size_t q = 0; q < row; ++q) {
                const std::size_t bar = (g + q - 1) * t + j;
                slots[j * row + q] = bar < n ? price[bar] : 0.0;
            }
        double below[Lanes] = {};
        for (std::size_t s = 0, end = std::min(t, n - g * t); s < end; ++s) {
            double lane[Lanes];
            for (std::size_t q = 0; q < Lanes; ++q) lane[q] = below[q] += slots[s * row + q + 1];
            for (std::size_t j = s + 1; j < t; ++j)
                for (std::size_t q = 0; q < Lanes; ++q) lane[q] += slots[j * row + q];
            for (std::size_t q = 0; q < Lanes; ++q) sum[(g + q) * t + s] = lane[q];
        }
    }
}

// The bars of a block of deviation sums, which stay in the first level cache
// with their means while the windows pass over them.
constexpr std::size_t kBlock = 256;

// The index at bars [from, to) from the sums of their windows in cci, a block
// of bars side by side: the mean, its distance to the bar's price and the sum
// of the window's distances to it, each bar's terms in the order of its
// window.  The index (p - m) / (0.015 sum / t) is formed with one division;
// it is 0 where the distance is 0 or the sum / t rounds to 0 (up to half t
// times the least subnormal), or is within 1e-14 of 0 relative to the mean:
// a flat window, whose mean the double sums may leave a rounding away from
// its price.
void channel_indices(const double* price, double* cci, std::size_t from, std::size_t to,
                     std::size_t t) {
    const double k = static_cast<double>(t);
    const double scale = k / 0.015, least = std::floor(k / 2.0) * 0x1p-1074;
    double mean[kBlock], deviation[kBlock];
    for (std::size_t i = from; i < to; i += kBlock) {
        const std::size_t m = std::min(kBlock, to - i);
        for (std::size_t q = 0; q < m; ++q) mean[q] = cci[i + q] / k;
        std::fill(deviation, deviation + m, 0.0);
        // Four terms a statement: a block's sums are read and written once
        // for four bars of their windows.
        const double* window = price + i + 1 - t;
        std::size_t j = 0;
        for (; j + 4 <= t; j += 4)
            for (std::size_t q = 0; q < m; ++q) {
                const double* x = window + j + q;
                deviation[q] = deviation[q] + std::fabs(x[0] - mean[q]) +
                               std::fabs(x[1] - mean[q]) + std::fabs(x[2] - mean[q]) +
                               std::fabs(x[3] - mean[q]);
            }
        for (; j < t; ++j)
            for (std::size_t q = 0; q < m; ++q) deviation[q] += std::fabs(window[j + q] - mean[q]);
        for (std::size_t q = 0; q < m; ++q) {
            const double distance = price[i + q] - mean[q];
            const double flat = std::max(least, 1e-14 * k * std::fabs(mean[q]));
            cci[i + q] =
                distance != 0.0 && deviation[q] > flat ? distance / deviation[q] * scale : 0.0;
        }
    }
}

// The index of period t from bar t - 1 on (n >= t): the typical prices into
// price, the ring sums of their windows, which go into cci first, each then
// read where it is written, and the indices.
void channel_series(const Inputs& in, std::size_t t, double* price, double* cci) {
    const std::size_t n = in.n;
    for (std::size_t i = 0; i < n; ++i) price[i] = typical_price(in, i);
    double head = 0.0;  // cycle 0 gives only its last bar
    for (std::size_t j = 0; j < t; ++j) head += price[j];
    cci[t - 1] = head;
    constexpr std::size_t lanes = 8;
    const std::size_t whole = 1 + (n / t - 1) / lanes * lanes;
    ring_sums<lanes>(price, n, t, 1, whole, cci);
    ring_sums<1>(price, n, t, whole, (n + t - 1) / t, cci);
    channel_indices(price, cci, t - 1, n, t);
}

}  // namespace

std::size_t compute_cci(const Inputs& in, const double* p, double* const* out) {
    const std::size_t t = bars(p[0]);
    if (in.n < t) return in.n;
    const std::unique_ptr<double[]> price(new double[in.n]);
    wide<channel_series>(in.build, in, t, price.get(), out[0]);
    return t - 1;
}

}  // namespace ta
