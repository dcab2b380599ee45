// The indicator calculator: stateless computations evaluated at one bar.
//
// Every computation takes its integer parameters, the series it reads (read
// only) and the evaluation index e, checks that every bar it will read lies
// inside the series, and returns 0 on success or 1 on failure.  Outputs are
// written only on success and only through pointers that are not null.
//
// The evaluation index and every bound are 64-bit, so periods and offsets
// anywhere in the 32-bit range never overflow; integer sums and differences
// of bar values are formed exactly in 64 bits as well.
#pragma once

#include <cstdint>
#include <vector>

using Series = std::vector<std::int32_t>;

class IndicatorCalc {
public:
    // Moving averages and deviation.
    int sma(int t, const Series& x, std::int64_t e, double* average) const;
    int ema(int t, const Series& x, std::int64_t e, double* average) const;
    int stdev(int t, const Series& x, std::int64_t e, double* deviation) const;
    // kind 0: simple averages, kind 1: exponential averages.
    int conv(int s, int l, int kind, const Series& x, std::int64_t e, double* ratio) const;
    int bollingerband(int t, const Series& x, std::int64_t e, double* upper1, double* lower1,
                      double* upper2, double* lower2, double* upper3, double* lower3) const;
    int macd(int t1, int t2, int sig, const Series& x, std::int64_t e, double* macd,
             double* signal) const;

    // Momentum oscillators.
    int momentum(int n, const Series& x, std::int64_t e, std::int64_t* difference) const;
    int roc(int n, const Series& x, std::int64_t e, double* ratio) const;
    int rsi(int t, const Series& open, const Series& close, std::int64_t e, double* index) const;
    int psychological(int t, const Series& x, std::int64_t e, double* line) const;
    int rci(int t, const Series& x, std::int64_t e, double* index) const;

    // Range oscillators.
    int stc_k(int t, const Series& high, const Series& low, const Series& close, std::int64_t e,
              double* k) const;
    int stc_d(int t, int m, const Series& high, const Series& low, const Series& close,
              std::int64_t e, double* d) const;
    int stc_sd(int t, int m, int y, const Series& high, const Series& low, const Series& close,
               std::int64_t e, double* sd) const;
    int williams_r(int t, const Series& high, const Series& low, const Series& close,
                   std::int64_t e, double* r) const;
    int cci(int t, const Series& high, const Series& low, const Series& close, std::int64_t e,
            double* index) const;
    int ultimate_osi(int t, const Series& high, const Series& low, const Series& close,
                     std::int64_t e, double* oscillator) const;

    // Trend and volatility.
    int tr(const Series& high, const Series& low, const Series& close, std::int64_t e,
           std::int64_t* range) const;
    int dmi(int n, int m, const Series& high, const Series& low, const Series& close,
            std::int64_t e, double* plus_di, double* minus_di, double* dx, double* adx) const;
    int hlband(int t, const Series& high, const Series& low, std::int64_t e, std::int32_t* highest,
               std::int32_t* lowest, std::int32_t* middle) const;

    // Volume indicators.
    int mfi(int t, const Series& high, const Series& low, const Series& close, const Series& volume,
            std::int64_t e, double* index) const;
    int vr1(int t, const Series& close, const Series& volume, std::int64_t e, double* ratio) const;
    int vr2(int t, const Series& close, const Series& volume, std::int64_t e, double* ratio) const;
    int wvr(int t, const Series& close, const Series& volume, std::int64_t e, double* ratio) const;
};
