// A whole series of prices (integers up to 2^40, so every store series) is
// summed in 128-bit integers: t * sum(x^2) - sum(x)^2 is exact and only its
// quotient by t^2 rounds, where a double sum of squares of prices near 2^31
// loses the digits that the difference keeps.  From the first bar that is not
// such a number on, doubles are summed as differences from the first value of
// the window they start at, which keeps the squares small for a series that
// stays near its level.
#include "ta/deviation.h"

#include <cmath>

namespace ta {
namespace {

bool whole(double x) { return std::fabs(x) <= 0x1p40 && x == std::floor(x); }

double root(double variance) { return variance > 0.0 ? std::sqrt(variance) : 0.0; }

void exact(const double* x, std::size_t t, std::size_t from, std::size_t to, double* out) {
    __int128 s = 0, q = 0;
    const __int128 w = static_cast<__int128>(t);
    const double divisor = static_cast<double>(t) * static_cast<double>(t);
    for (std::size_t i = from + 1 - t; i < to; ++i) {
        const auto v = static_cast<__int128>(x[i]);
        s += v;
        q += v * v;
        if (i >= from + 1) {
            const auto old = static_cast<__int128>(x[i - t]);
            s -= old;
            q -= old * old;
        }
        if (i >= from) out[i] = root(static_cast<double>(w * q - s * s) / divisor);
    }
}

void inexact(const double* x, std::size_t t, std::size_t from, std::size_t to, double* out) {
    const double c = x[from + 1 - t];
    const double w = static_cast<double>(t);
    double s = 0.0, q = 0.0;
    for (std::size_t i = from + 1 - t; i < to; ++i) {
        const double d = x[i] - c;
        s += d;
        q += d * d;
        if (i >= from + 1) {
            const double old = x[i - t] - c;
            s -= old;
            q -= old * old;
        }
        if (i >= from) {
            const double mean = s / w;
            out[i] = root(q / w - mean * mean);
        }
    }
}

}  // namespace

void window_deviation(const double* x, std::size_t n, std::size_t t, std::size_t from,
                      double* out) {
    std::size_t whole_end = 0;
    while (whole_end < n && whole(x[whole_end])) ++whole_end;
    if (from < whole_end) exact(x, t, from, whole_end, out);
    if (whole_end < n) inexact(x, t, from > whole_end ? from : whole_end, n, out);
}

}  // namespace ta
