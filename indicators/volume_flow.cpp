// Volume flow: on-balance volume, the accumulation/distribution line and the
// Chaikin money flow, which weigh each bar's volume by its close.
#include "indicators/indicator_calc.h"

#include "indicators/bar_quantities.h"
#include "indicators/recurrences.h"
#include "indicators/windows.h"

#include <cstdint>

namespace indicators {

namespace {

// Equal lengths are what let one bounds check of e against close_ stand for all four series.
bool same_length(const Series& high, const Series& low, const Series& close, const Series& volume) {
    return high.size() == close.size() && low.size() == close.size() &&
           volume.size() == close.size();
}

bool inside(const Series& x, std::int64_t e) {
    return e >= 0 && e < static_cast<std::int64_t>(x.size());
}

// The close location value times the volume.
double money_flow(const Series& high, const Series& low, const Series& close, const Series& volume,
                  std::int64_t i) {
    return close_location(high, low, close, i) * static_cast<double>(volume[i]);
}

}  // namespace

bool Obv::defined(std::int64_t e) const {
    return volume_.size() == close_.size() && inside(close_, e);
}

// Reads bar i - 1, so i must be at least 1. From a balance of 500, a bar of volume 200 gives 700
// on a higher close, 300 on a lower one and 500 on an equal one.
Obv::State Obv::next(const State& s, std::int64_t i) const {
    if (close_[i] > close_[i - 1]) return {s.balance + volume_[i]};
    if (close_[i] < close_[i - 1]) return {s.balance - volume_[i]};
    return s;
}

bool Ad::defined(std::int64_t e) const {
    return same_length(high_, low_, close_, volume_) && inside(close_, e);
}

double Ad::flow(std::int64_t i) const { return money_flow(high_, low_, close_, volume_, i); }

int IndicatorCalc::obv(const Series& close, const Series& volume, std::int64_t e,
                       std::int64_t* balance) const {
    return walked_to(Obv(close, volume), e, balance);
}

int IndicatorCalc::ad(const Series& high, const Series& low, const Series& close,
                      const Series& volume, std::int64_t e, double* line) const {
    return walked_to(Ad(high, low, close, volume), e, line);
}

// The window's money flow, summed newest first, over its exact volume.
int IndicatorCalc::cmf(int t, const Series& high, const Series& low, const Series& close,
                       const Series& volume, std::int64_t e, double* flow) const {
    return answer_at(CmfWindow(t, high, low, close, volume), close.size(), e, flow);
}

// Series of unequal length have no output bar; otherwise the first is t - 1, the earliest bar with
// t bars ending at it.
std::int64_t CmfWindow::first() const {
    if (!same_length(high_, low_, close_, volume_)) return kNoBar;
    return window_first_bar(t_, 0);
}

// Flows go in oldest first, as next() adds them, so both hold the same order. With t = 5 and e =
// 9, bars 5 to 9 are pushed.
double CmfWindow::start(std::int64_t e) {
    e_ = e;
    flows_.reset(t_);
    for (std::int64_t i = e - t_ + 1; i <= e; ++i) flows_.push(flow(i));
    return answer(shares_.start(e));
}

// Needs an earlier start(). The flows and the volume sum must advance together, or the quotient
// would mix two windows.
double CmfWindow::next() {
    flows_.push(flow(++e_));
    return answer(shares_.next());
}

double CmfWindow::flow(std::int64_t i) const { return money_flow(high_, low_, close_, volume_, i); }

// The flows are added up afresh because sliding a double sum would carry rounding from bar to bar,
// and next() could then differ from start() at the same bar. A volume sum of 0 is left to
// floating-point division.
double CmfWindow::answer(const ValueSum& shares) const {
    return flows_.newest_first_sum() / static_cast<double>(shares.sum);
}

}  // namespace indicators
