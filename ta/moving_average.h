// TA-Lib's moving averages by type, shared by every function that takes a
// matype: 0 SMA, 1 EMA, 2 WMA, 3 DEMA, 4 TEMA, 5 TRIMA, 6 KAMA, 7 MAMA, 8 T3
// (each with TA-Lib's defaults for its other inputs).
#pragma once

#include <cstddef>

#include "ta/hilbert.h"

namespace ta {

enum MaType { kSma, kEma, kWma, kDema, kTema, kTrima, kKama, kMama, kT3, kMaTypeCount };

// TA-Lib's lookback of the average of type m and period t: its first output
// bar over a series with no gaps.
std::size_t moving_average_lookback(int m, int t);
// The average of type m and period t of x[0..n) into out[0..n) from its first
// defined bar on, which it returns (n when there is none).  With state
// columns (moving_average_state_columns(m) of them, n elements each; state
// is not null even when there are none), each average keeps its state after
// each bar there (the sums of the windowed ones, SMA, WMA and TRIMA) and
// computes only the bars from `from` on, going on from the state of the bar
// before when from lies past the first defined bar.
inline constexpr int kMaxAverageStateColumns = kMamaStateColumns;
constexpr int moving_average_state_columns(int m) {
    switch (m) {
    case kSma: return 1;
    case kWma: return 2;
    case kTrima: return 3;
    case kDema: return 2;
    case kTema: return 3;
    case kKama: return 1;
    case kMama: return kMamaStateColumns;
    case kT3: return 6;
    default: return 0;
    }
}
std::size_t moving_average(int m, int t, const double* x, std::size_t n, double* out,
                           double* const* state = nullptr, std::size_t from = 0);

// The average as TA-Lib computes it when its first output is asked for at bar
// begin (at least the lookback): over x from begin less the lookback on, which
// changes the averages that depend on where they start (EMA, DEMA, TEMA, KAMA,
// MAMA, T3).  Writes out[begin..n) and returns begin (n when begin >= n).
// With state columns, it keeps its state and goes on from bar `from` as
// moving_average does, the columns standing for the bars of x.
std::size_t moving_average_from(int m, int t, const double* x, std::size_t n, std::size_t begin,
                                double* out, double* const* state = nullptr, std::size_t from = 0);

// T3 of period t with the volume factor v, TA-Lib's default for the matype.
inline constexpr double kT3VolumeFactor = 0.7;
std::size_t t3(int t, double v, const double* x, std::size_t n, double* out,
               double* const* state = nullptr, std::size_t from = 0);

}  // namespace ta
