// Ehlers' Hilbert transform of a price series as TA-Lib computes it: the
// smoothed price, its in-phase and quadrature parts, the dominant cycle
// period, and the adaptive average built on the phase (MAMA).
#pragma once

#include <cstddef>

namespace ta {

inline constexpr double kMamaFastLimit = 0.5;
inline constexpr double kMamaSlowLimit = 0.05;
inline constexpr std::size_t kMamaLookback = 32;

// The transform starts at this bar: TA-Lib's smoothed price runs from bar 0,
// but only its values from here on are transformed.
inline constexpr std::size_t kHilbertStart = 12;

// TA-Lib's smoothed price (4 x(i) + 3 x(i-1) + 2 x(i-2) + x(i-3)) / 10, kept
// as its running sums from bar 0 on: the rounding of every bar added and
// taken out stays in them, and shows where the transform cancels.
class PriceSmoother {
public:
    // Takes bars 0 to 2 of x.
    explicit PriceSmoother(const double* x);
    // Takes bar i of x (i >= 3, one bar after the other).
    double next(const double* x, std::size_t i);
    // Its sums after bar i, written to and read from two state columns.
    void save(double* const* state, std::size_t i) const {
        state[0][i] = weighted_;
        state[1][i] = plain_;
    }
    void load(const double* x, const double* const* state, std::size_t i) {
        weighted_ = state[0][i];
        plain_ = state[1][i];
        oldest_ = x[i - 3];
    }

private:
    double weighted_, plain_, oldest_ = 0.0;
};

// The state of the transform after a bar: stepped once per bar from its
// start on, every earlier value taken as 0.
class Hilbert {
public:
    // Runs the smoother over bars 0 to start - 1 of x (start >= 3).
    Hilbert(const double* x, std::size_t start);
    // Takes bar i of x (i >= start, one bar after the other).
    void step(const double* x, std::size_t i);
    double smooth() const { return smooth_[0]; }
    double in_phase() const { return i1_[0]; }
    double quadrature() const { return q1_[0]; }
    double period() const { return period_; }
    double smooth_period() const { return smooth_period_; }

    // The state after bar i, kept as kStateColumns columns of one value a
    // bar: written after each step, and read back at a bar stepped before
    // to go on from there (the columns' values from the start on).
    static constexpr int kStateColumns = 12;
    void save(double* const* state, std::size_t i) const;
    void load(const double* x, const double* const* state, std::size_t i, std::size_t start);

private:
    // The last 7 values of a series, newest first.
    using History = double[7];
    static void push(History& h, double v);
    // Each term weighted before they are summed, the oldest taken out first,
    // in TA-Lib's order: where the terms cancel, their rounding shows.
    static double transform(const History& h) {
        double v = 0.0962 * h[0] - 0.0962 * h[6];
        v -= 0.5769 * h[4];
        v += 0.5769 * h[2];
        return v;
    }

    PriceSmoother smoother_;
    History smooth_{}, detrender_{}, i1_{}, q1_{};
    double i2_ = 0.0, q2_ = 0.0, re_ = 0.0, im_ = 0.0;
    double period_ = 0.0, smooth_period_ = 0.0;
};

// The functions of the cycle's phase and trend have a lookback of 63, and
// TA-Lib starts their transform 25 bars later than that of the period's.
inline constexpr std::size_t kCycleLookback = 63;
inline constexpr std::size_t kCycleStart = kHilbertStart + 25;

// The dominant cycle: the transform with the smoothed prices of the longest
// period kept, the phase of the cycle they hold and the trend line of the
// prices over one period.
class DominantCycle {
public:
    static constexpr int kMaxPeriod = 50;
    DominantCycle(const double* x, std::size_t start) : h_(x, start) {}
    void step(const double* x, std::size_t i);
    // Its state after bar i as the transform's columns and two more.
    static constexpr int kStateColumns = Hilbert::kStateColumns + 2;
    void save(double* const* state, std::size_t i) const;
    void load(const double* x, const double* const* state, std::size_t i, std::size_t start);
    const Hilbert& hilbert() const { return h_; }
    // The whole period in bars: the smoothed period rounded (none for a
    // period made NaN by a NaN price).
    int whole_period() const {
        const double p = h_.smooth_period();
        return p >= 0.0 && p <= kMaxPeriod ? static_cast<int>(p + 0.5) : 0;
    }
    // The phase in degrees of the last whole period of smoothed prices, from
    // their discrete Fourier sums; where the cosine sum is 0, that of the bar
    // before turned a quarter towards the sign of the sine sum.
    double phase();
    // The mean of the prices of the last whole period, smoothed over 4 bars
    // as the price is.
    double trendline(const double* x, std::size_t i);

private:
    Hilbert h_;
    // A ring written twice over, so that the last kMaxPeriod values lie in
    // one stretch ending at newest_ + kMaxPeriod.
    double smooth_[2 * kMaxPeriod] = {};
    int newest_ = kMaxPeriod - 1;
    double phase_ = 0.0;
    double trend_[4] = {};  // the last 4 means, newest first
};

// The first bar a recurrence steps when asked to go on from bar `from`: that
// bar when it lies past the first defined one (`begin`), else its start.
inline std::size_t first_step(std::size_t from, std::size_t begin, std::size_t start) {
    return from > begin ? from : start;
}

// MAMA and FAMA of x[0..n) into mama_out and fama_out (fama_out may be null)
// from their first defined bar on, which it returns.  With state columns
// (kMamaStateColumns of them), each bar's state is kept there and the bars
// from `from` on are computed from the state before it.
inline constexpr int kMamaStateColumns = Hilbert::kStateColumns + 3;
std::size_t mama(double fast_limit, double slow_limit, const double* x, std::size_t n,
                 double* mama_out, double* fama_out, double* const* state = nullptr,
                 std::size_t from = 0);

}  // namespace ta
