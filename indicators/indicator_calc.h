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

namespace indicators {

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

    // Weighted averages.
    int wma(int t, const Series& x, std::int64_t e, double* average) const;
    int vwma(int t, const Series& x, const Series& volume, std::int64_t e, double* average) const;

    // Chained exponential averages.
    int dema(int t, const Series& x, std::int64_t e, double* average) const;
    int tema(int t, const Series& x, std::int64_t e, double* average) const;
    int trix(int t, int n, const Series& x, std::int64_t e, double* trix, double* signal) const;

    // Oscillators of changes and of the relative strength index.
    int cmo(int t, const Series& x, std::int64_t e, double* oscillator) const;
    int stochrsi(int t, int k, const Series& open, const Series& close, std::int64_t e,
                 double* index) const;

    // Volatility.
    int atr(int t, const Series& high, const Series& low, const Series& close, std::int64_t e,
            double* range) const;
    int keltner(int t, double mult, const Series& high, const Series& low, const Series& close,
                std::int64_t e, double* upper, double* middle, double* lower) const;
    int supertrend(int t, double mult, const Series& high, const Series& low, const Series& close,
                   std::int64_t e, double* line, int* trend) const;

    // Trend following.
    int sar(double step, double max, const Series& high, const Series& low, std::int64_t e,
            double* sar) const;
    int aroon(int t, const Series& high, const Series& low, std::int64_t e, double* up,
              double* down, double* oscillator) const;
    int ichimoku(int a, int b, int n, const Series& high, const Series& low, std::int64_t e,
                 double* conversion, double* base, double* span_a, double* span_b) const;

    // Volume flow.
    int obv(const Series& close, const Series& volume, std::int64_t e, std::int64_t* balance) const;
    int ad(const Series& high, const Series& low, const Series& close, const Series& volume,
           std::int64_t e, double* line) const;
    int cmf(int t, const Series& high, const Series& low, const Series& close, const Series& volume,
            std::int64_t e, double* flow) const;
};

}  // namespace indicators
