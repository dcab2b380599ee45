// The natural logarithm and the exponential of the package's own, in plain
// double arithmetic: the argument reduced by its power of two, then a
// polynomial, within about one unit in the last place of the exact value.
//
// Why not the C library's: glibc picks a variant of log and exp at run time
// (one with fused multiply-adds on processors that have them), so that the
// same price gives other last bits on other machines; these functions are
// compiled like the rest of the tree (no contraction, -ffp-contract=off), so
// every machine and every build (ta/wide.h) gives the same bits.  And they
// have no branch and no table: a loop of them goes wide, several bars side
// by side, where a call into the library takes one bar at a time.
#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <limits>

namespace kernels {

namespace logarithms {

inline constexpr double kInfinity = std::numeric_limits<double>::infinity();
// ln 2 in two parts: the high one has trailing zeros, so that k times it is
// exact for every power k of two a double has.
inline constexpr double kLn2High = 6.93147180369123816490e-01;
inline constexpr double kLn2Low = 1.90821492927058770002e-10;
// 1.5 x 2^52: a double of magnitude below 2^51 added to it is rounded to a
// whole number, which then stands in its lowest bits.
inline constexpr double kRounder = 0x1.8p52;

// 2^k for a whole k of -1022 .. 1023 given as k + kRounder: its lowest bits
// moved into the exponent.
inline double power_of_two(double rounded) {
    const std::uint64_t k = std::bit_cast<std::uint64_t>(rounded);
    return std::bit_cast<double>((k << 52) + (std::uint64_t{1023} << 52));
}

}  // namespace logarithms

// ln x: -infinity at 0 (of either sign), NaN below 0 and at NaN, infinity
// at infinity.  x = 2^k z with z within sqrt(1/2) .. sqrt(2); with
// f = z - 1 and s = f / (2 + f), ln z = 2 atanh s = f - f^2/2 + s (f^2/2 +
// R(s^2)), R a minimax polynomial of degree 7 in s^2; ln x = k ln 2 + ln z,
// k ln 2 in two parts.
inline double log(double x) {
    using namespace logarithms;
    // The exponent field of the bits of sqrt(1/2): x's bits less these hold
    // k in their exponent field, z's bits the rest.
    constexpr std::uint64_t kSqrtHalf = 0x3fe6a09e667f3bcd;
    constexpr std::uint64_t kBias = std::uint64_t{1023} << 52;
    constexpr std::uint64_t kExponent = std::uint64_t{0xfff} << 52;
    // A subnormal x is made normal first.
    const bool subnormal = x < 0x1p-1022;
    const double normal = subnormal ? x * 0x1p54 : x;
    const std::uint64_t bits = std::bit_cast<std::uint64_t>(normal);
    const std::uint64_t biased = bits - kSqrtHalf + kBias;  // k + 1023 in the exponent field
    const double z = std::bit_cast<double>(bits - (biased & kExponent) + kBias);
    const double k =
        std::bit_cast<double>((biased >> 52) | std::bit_cast<std::uint64_t>(kRounder)) -
        (kRounder + 1023.0) - (subnormal ? 54.0 : 0.0);
    const double f = z - 1.0;
    const double s = f / (2.0 + f);
    const double s2 = s * s;
    const double s4 = s2 * s2;
    const double even = s4 * (3.999999999940941908e-01 +
                              s4 * (2.222219843214978396e-01 + s4 * 1.531383769920937332e-01));
    const double odd =
        s2 * (6.666666666666735130e-01 +
              s4 * (2.857142874366239149e-01 +
                    s4 * (1.818357216161805012e-01 + s4 * 1.479819860511658591e-01)));
    const double half_f2 = 0.5 * f * f;
    const double ln = k * kLn2High - ((half_f2 - (s * (half_f2 + (odd + even)) + k * kLn2Low)) - f);
    if (x > 0.0 && x < kInfinity) return ln;
    return x == 0.0 ? -kInfinity : x > 0.0 ? x : std::numeric_limits<double>::quiet_NaN();
}

// e^x: 0 below about -745, infinity above about 709.8, NaN at NaN.
// x = k ln 2 + r with k whole and |r| <= ln 2 / 2; e^r by its Taylor series
// to the 13th power (the rest below a twentieth of the last place), times
// 2^k as 2^a 2^(k - a), a = k / 2 rounded, so that each factor is a normal
// double and a result that falls below them is rounded once.
inline double exp(double x) {
    using namespace logarithms;
    constexpr double kLog2e = 1.44269504088896338700e+00;
    // Beyond +-1100 every result is 0 or infinity; NaN goes through.
    const double c = std::min(std::max(x, -1100.0), 1100.0);
    const double k = (c * kLog2e + kRounder) - kRounder;
    const double r = (c - k * kLn2High) - k * kLn2Low;
    // 1 + r + r^2 (1/2! + r/3! + ... + r^11/13!), the two first terms added
    // last, to r alone, where the rounding is smallest.
    double q = 1.0 / 6227020800.0;
    constexpr double kInverseFactorials[] = {1.0 / 479001600.0,
                                             1.0 / 39916800.0,
                                             1.0 / 3628800.0,
                                             1.0 / 362880.0,
                                             1.0 / 40320.0,
                                             1.0 / 5040.0,
                                             1.0 / 720.0,
                                             1.0 / 120.0,
                                             1.0 / 24.0,
                                             1.0 / 6.0,
                                             0.5};
    for (const double coefficient : kInverseFactorials) q = q * r + coefficient;
    const double p = 1.0 + (r + r * r * q);
    const double a = k * 0.5 + kRounder;
    const double b = (k - (a - kRounder)) + kRounder;
    return p * power_of_two(a) * power_of_two(b);
}

// The logarithms of x[0 .. n) into out, in a loop that goes wide.
inline void logs(const double* x, std::size_t n, double* out) {
    for (std::size_t i = 0; i < n; ++i) out[i] = log(x[i]);
}

}  // namespace kernels
