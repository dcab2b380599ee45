// Ehlers' Hilbert transform and MAMA, after "Rocket Science for Traders".
#include "ta/hilbert.h"

#include <cmath>
#include <numbers>

namespace ta {

namespace {
// Follows the dominant cycle of a price series bar by bar. Each step smooths the price, filters it
// into an in-phase and a quadrature part and estimates a period, which sets the gain of the next
// step's filters, so bars must come in order with none skipped. DominantCycle keeps the smoothed
// prices for its phase, while mama steps a Hilbert of its own and lets the change of phase weight
// two averages.
constexpr double kDegrees = 180.0 / std::numbers::pi;
}

PriceSmoother::PriceSmoother(const double* x) {
    plain_ = x[0];
    plain_ += x[1];
    plain_ += x[2];
    weighted_ = x[0];
    weighted_ += 2.0 * x[1];
    weighted_ += 3.0 * x[2];
}

double PriceSmoother::next(const double* x, std::size_t i) {
    plain_ += x[i];
    plain_ -= oldest_;
    weighted_ += 4.0 * x[i];
    oldest_ = x[i - 3];
    // Scaled by 0.1, not divided by 10: near 2^31 the last bit shows.
    const double smooth = weighted_ * 0.1;
    // Taking off the plain sum lowers each weight by one and drops the oldest bar: for 1, 2, 3, 4
    // the weighted sum is 30, the smoothed price 3, and 30 - 10 leaves 20 = 2 + 2 x 3 + 3 x 4.
    weighted_ -= plain_;
    return smooth;
}

Hilbert::Hilbert(const double* x, std::size_t start) : smoother_(x) {
    for (std::size_t i = 3; i < start; ++i) smoother_.next(x, i);
}

void Hilbert::push(History& h, double v) {
    for (int k = 6; k > 0; --k) h[k] = h[k - 1];
    h[0] = v;
}

void Hilbert::step(const double* x, std::size_t i) {
    const double adjust = 0.075 * period_ + 0.54;
    push(smooth_, smoother_.next(x, i));
    push(detrender_, transform(smooth_) * adjust);
    push(q1_, transform(detrender_) * adjust);
    push(i1_, detrender_[3]);
    const double ji = transform(i1_) * adjust;
    const double jq = transform(q1_) * adjust;
    const double i2 = 0.2 * (i1_[0] - jq) + 0.8 * i2_;
    const double q2 = 0.2 * (q1_[0] + ji) + 0.8 * q2_;
    re_ = 0.2 * (i2 * i2_ + q2 * q2_) + 0.8 * re_;
    im_ = 0.2 * (i2 * q2_ - q2 * i2_) + 0.8 * im_;
    // Stored only now, since re_ and im_ above need the parts of the bar before.
    i2_ = i2;
    q2_ = q2;
    const double previous = period_;
    double p = previous;
    if (im_ != 0.0 && re_ != 0.0) p = 360.0 / (std::atan(im_ / re_) * kDegrees);
    // After a period of 20 the estimate is held between 13.4 and 30. The fixed bounds come last
    // and win: with previous at 0, p becomes 6 and period_ 1.2.
    if (p > 1.5 * previous) p = 1.5 * previous;
    if (p < 0.67 * previous) p = 0.67 * previous;
    if (p < 6.0) p = 6.0;
    if (p > 50.0) p = 50.0;
    period_ = 0.2 * p + 0.8 * previous;
    smooth_period_ = 0.33 * period_ + 0.67 * smooth_period_;
}

void DominantCycle::step(const double* x, std::size_t i) {
    h_.step(x, i);
    newest_ = newest_ + 1 == kMaxPeriod ? 0 : newest_ + 1;
    smooth_[newest_] = smooth_[newest_ + kMaxPeriod] = h_.smooth();
}

namespace {

// sin and cos of 360 k / n degrees for every whole period n up to the longest
// and k < n, made once: the phase's Fourier sums read them at every bar.
struct Turns {
    double sin[DominantCycle::kMaxPeriod + 1][DominantCycle::kMaxPeriod];
    double cos[DominantCycle::kMaxPeriod + 1][DominantCycle::kMaxPeriod];
    Turns() {
        for (int n = 1; n <= DominantCycle::kMaxPeriod; ++n) {
            for (int k = 0; k < n; ++k) {
                const double angle = k * 2.0 * std::numbers::pi / n;
                sin[n][k] = std::sin(angle);
                cos[n][k] = std::cos(angle);
            }
        }
    }
};

const Turns& turns() {
    static const Turns table;
    return table;
}

}  // namespace

double DominantCycle::phase() {
    const int period = whole_period();
    const Turns& t = turns();
    // Counting back from the second copy, newest[-k] needs no wrapping for k below kMaxPeriod.
    const double* newest = smooth_ + newest_ + kMaxPeriod;
    double real = 0.0, imaginary = 0.0;
    for (int k = 0; k < period; ++k) {
        const double smooth = newest[-k];
        real += t.sin[period][k] * smooth;
        imaginary += t.cos[period][k] * smooth;
    }
    if (imaginary != 0.0) {
        phase_ = std::atan(real / imaginary) * kDegrees;
    } else {
        phase_ += real < 0.0 ? -90.0 : real > 0.0 ? 90.0 : 0.0;
    }
    phase_ += 90.0;
    // The smoothing of the price lags one bar: a bar of the period's turn.
    phase_ += 360.0 / h_.smooth_period();
    // The arctangent gives 45 for sums of 1 and 1 and of -1 and -1 alike; the sign of the cosine
    // sum restores the half turn.
    if (imaginary < 0.0) phase_ += 180.0;
    if (phase_ > 315.0) phase_ -= 360.0;
    return phase_;
}

double DominantCycle::trendline(const double* x, std::size_t i) {
    const int period = whole_period();
    double mean = 0.0;
    for (int k = 0; k < period; ++k) mean += x[i - k];
    if (period > 0) mean /= period;
    // Each call shifts the means, so it is due once per bar. They start at 0: a steady price of
    // 100 answers 40, 70, 90 and then 100.
    for (int k = 3; k > 0; --k) trend_[k] = trend_[k - 1];
    trend_[0] = mean;
    return (4.0 * trend_[0] + 3.0 * trend_[1] + 2.0 * trend_[2] + trend_[3]) / 10.0;
}

std::size_t mama(double fast_limit, double slow_limit, const double* x, std::size_t n,
                 double* mama_out, double* fama_out) {
    if (n <= kMamaLookback) return n;
    Hilbert h(x, kHilbertStart);
    double phase = 0.0, m = 0.0, f = 0.0;
    for (std::size_t i = kHilbertStart; i < n; ++i) {
        h.step(x, i);
        const double previous = phase;
        phase = h.in_phase() != 0.0 ? std::atan(h.quadrature() / h.in_phase()) * kDegrees : 0.0;
        const double delta = previous - phase;
        double alpha = fast_limit;
        // With limits of 0.5 and 0.05, a fall in phase of 5 degrees gives 0.1, and one of 20 gives
        // 0.025, raised to 0.05. A rising phase makes delta negative and keeps the fast limit.
        if (delta > 1.0) {
            alpha = fast_limit / delta;
            if (alpha < slow_limit) alpha = slow_limit;
        }
        m = alpha * x[i] + (1.0 - alpha) * m;
        f = 0.5 * alpha * m + (1.0 - 0.5 * alpha) * f;
        if (i >= kMamaLookback) {
            mama_out[i] = m;
            if (fama_out) fama_out[i] = f;
        }
    }
    return kMamaLookback;
}

}  // namespace ta
