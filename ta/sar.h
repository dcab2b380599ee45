// Wilder's parabolic stop and reverse as TA-Lib computes it.
#pragma once

#include <cstddef>

namespace ta {

// The acceleration of one direction: its first factor, its step when a new
// extreme is made and its ceiling.
struct Acceleration {
    double init, step, max;
};

struct SarParams {
    double start =
        0.0;  // 0: the direction from the first two bars; > 0 long, < 0 short from |start|
    double offset = 0.0;  // the fraction the stop moves away from the price on a reversal
    Acceleration up, down;
    bool signed_short = false;  // short stops returned as negative numbers
};

// The stop of every bar from bar 1 on into out; returns 1 (n when n < 2).
// Each bar's state goes to kSarStateColumns columns, and the bars from
// `from` on are computed from the state of the bar before it.
inline constexpr int kSarStateColumns = 5;
std::size_t parabolic_sar(const SarParams& p, const double* high, const double* low, std::size_t n,
                          double* out, double* const* state, std::size_t from);

}  // namespace ta
