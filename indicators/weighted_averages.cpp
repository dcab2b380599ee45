// Weighted averages: linearly weighted, and weighted by volume.  Both are
// one division of two exact integer sums over the window.
#include "indicators/indicator_calc.h"

#include "indicators/windows.h"

#include <cstdint>

namespace indicators {

namespace {

// The weighted sum over the weights t down to 1.
double weighted_mean(__int128 sum, int t) {
    const __int128 weights = static_cast<__int128>(t) * (std::int64_t{t} + 1) / 2;
    return static_cast<double>(sum) / static_cast<double>(weights);
}

// Weights t for bar e down to 1 for bar e - t + 1; the sum reaches 2^93.
__int128 weighted_sum(int t, const Series& x, std::int64_t e) {
    __int128 sum = 0;
    for (std::int64_t j = 0; j < t; ++j) sum += static_cast<__int128>(t - j) * x[e - j];
    return sum;
}

double volume_weighted_mean(const VolumeWeighted& s) {
    return static_cast<double>(s.value) / static_cast<double>(s.shares);
}

}  // namespace

int IndicatorCalc::wma(int t, const Series& x, std::int64_t e, double* average) const {
    return answer_at(WmaWindow(t, x), x.size(), e, average);
}

// A window whose volumes sum to 0 is left to IEEE division.
int IndicatorCalc::vwma(int t, const Series& x, const Series& volume, std::int64_t e,
                        double* average) const {
    return answer_at(VwmaWindow(t, x, volume), x.size(), e, average);
}

double WmaWindow::start(std::int64_t e) {
    e_ = e;
    weighted_ = weighted_sum(t_, x_, e);
    plain_ = sums_.start(e).sum;
    return answer();
}

double WmaWindow::next() {
    weighted_ += static_cast<__int128>(t_) * x_[++e_] - plain_;
    plain_ = sums_.next().sum;
    return answer();
}

double WmaWindow::answer() const { return weighted_mean(weighted_, t_); }

void VolumeWeighted::add(std::int64_t i, std::int64_t sign) {
    value += sign * static_cast<__int128>(std::int64_t{(*x)[i]} * (*volume)[i]);
    shares += sign * (*volume)[i];
}

double VwmaWindow::answer(const VolumeWeighted& s) { return volume_weighted_mean(s); }

}  // namespace indicators
