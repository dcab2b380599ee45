// The computations of TA-Lib's momentum indicators, spread over the files of
// the group (momentum.cpp holds their table): each returns its first output
// bar as a Compute does.
#pragma once

#include "kernels/tolerance.h"
#include "ta/function.h"
#include "ta/moving_average.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace ta {

// The tolerances of kernels/tolerance.h, as the group's functions name them.
using kernels::near_zero;
using kernels::tolerance;

// A period parameter as a count of bars.
inline std::size_t bars(double p) { return static_cast<std::size_t>(p); }

// Wilder's RSI from the averages of the gains and the losses, 0 where their
// sum is within the tolerance of zero at the price.
inline double rsi_of_averages(double gain, double loss, double price) {
    const double sum = gain + loss;
    return near_zero(sum, price) ? 0.0 : 100.0 * (gain / sum);
}

// Wilder's RSI of period t of x[0..n) into out from bar t, its averages of
// the gains and the losses into two state columns; from bar `from` on
// (past bar t) from those of the bar before.  The averages step in TA-Lib's
// own order, to the bit: a stochastic of the RSI over a flat stretch reads
// nothing but what that order's rounding leaves.
inline constexpr int kRsiStateColumns = 2;
std::size_t rsi_series(const double* x, std::size_t n, std::size_t t, double* out,
                       double* const* state, std::size_t from, Build build);
// The fast %K of period t of bars [from, n): where close[i] stands between the
// lowest low and the highest high of the t bars ending at i, 0 to 100 (0 for
// a window without range); from bar from + t - 1.  whole: the series are
// whole numbers (Inputs::whole), over which %K is one quotient.
std::size_t fast_k_series(const double* high, const double* low, const double* close,
                          std::size_t from, std::size_t n, std::size_t t, bool whole, double* out);

// The directional functions keep Wilder's sums of +DM, -DM and TR after
// their output (ADXR its ADX before them) as state columns.
inline constexpr int kDirectionalStateColumns = 3;
std::size_t compute_adx(const Inputs& in, const double* p, double* const* out, std::size_t from);
std::size_t compute_adxr(const Inputs& in, const double* p, double* const* out, std::size_t from);
std::size_t compute_dx(const Inputs& in, const double* p, double* const* out, std::size_t from);
std::size_t compute_plus_di(const Inputs& in, const double* p, double* const* out,
                            std::size_t from);
std::size_t compute_minus_di(const Inputs& in, const double* p, double* const* out,
                             std::size_t from);
std::size_t compute_plus_dm(const Inputs& in, const double* p, double* const* out,
                            std::size_t from);
std::size_t compute_minus_dm(const Inputs& in, const double* p, double* const* out,
                             std::size_t from);
std::size_t compute_aroon(const Inputs& in, const double* p, double* const* out);
std::size_t compute_aroonosc(const Inputs& in, const double* p, double* const* out);

// APO and PPO keep both averages and the state of each: at most
// kTwoAveragesStateColumns, two_averages_state(p) under the parameters.
inline constexpr int kTwoAveragesStateColumns = 2 + 2 * kMaxAverageStateColumns;
int two_averages_state(const double* p);
std::size_t compute_apo(const Inputs& in, const double* p, double* const* out, std::size_t from);
std::size_t compute_ppo(const Inputs& in, const double* p, double* const* out, std::size_t from);
// MACD keeps its three averages after its outputs, TRIX its three and their
// value, as state columns.
inline constexpr int kMacdStateColumns = 3;
inline constexpr int kTrixStateColumns = 4;
std::size_t compute_macd(const Inputs& in, const double* p, double* const* out, std::size_t from);
// MACDEXT keeps its averages, its line and the three averages' states: at
// most kMacdExtStateColumns, macdext_state(p) under the parameters.
inline constexpr int kMacdExtStateColumns = 3 + 3 * kMaxAverageStateColumns;
int macdext_state(const double* p);
std::size_t compute_macdext(const Inputs& in, const double* p, double* const* out,
                            std::size_t from);
std::size_t compute_macdfix(const Inputs& in, const double* p, double* const* out,
                            std::size_t from);
std::size_t compute_trix(const Inputs& in, const double* p, double* const* out, std::size_t from);

// The stochastics keep %K (and the slow %K) and their averages' states:
// at most kStochStateColumns, stoch_state(p) and stochf_state(p) under the
// parameters.
inline constexpr int kStochStateColumns = 2 + 2 * kMaxAverageStateColumns;
int stoch_state(const double* p);
int stochf_state(const double* p);
std::size_t compute_stoch(const Inputs& in, const double* p, double* const* out, std::size_t from);
std::size_t compute_stochf(const Inputs& in, const double* p, double* const* out, std::size_t from);
// The RSI, its state, %K of the RSI and the state of %D's average kept
// after the outputs: at most kStochRsiStateColumns, stochrsi_state(p) under
// the parameters.
inline constexpr int kStochRsiStateColumns = 2 + kRsiStateColumns + kMaxAverageStateColumns;
std::size_t compute_stochrsi(const Inputs& in, const double* p, double* const* out,
                             std::size_t from);
int stochrsi_state(const double* p);
std::size_t compute_willr(const Inputs& in, const double* p, double* const* out);
std::size_t compute_cci(const Inputs& in, const double* p, double* const* out);
std::size_t compute_ultosc(const Inputs& in, const double* p, double* const* out);

}  // namespace ta
