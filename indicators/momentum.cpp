// Momentum oscillators: momentum, rate of change, relative strength index,
// psychological line and rank correlation index.
#include "indicators/indicator_calc.h"

#include "indicators/windows.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace indicators {

namespace {

std::int64_t length(const Series& x) { return static_cast<std::int64_t>(x.size()); }

// The evaluation bar lies inside the series (tested first, so that the
// window bounds below cannot overflow for any e).
bool inside(const Series& x, std::int64_t e) { return e >= 0 && e < length(x); }

// Bars e - n and e both lie inside the series, n >= 0.
bool lag_inside(std::int64_t n, const Series& x, std::int64_t e) {
    return inside(x, e) && n >= 0 && e - n >= 0;
}

// The share of rising bars, in percent.
double rising_share(std::int64_t rises, int t) {
    return (static_cast<double>(rises) / static_cast<double>(t)) * 100.0;
}

// The index from the window's sum of squared rank differences.
double rank_correlation(double squares, int t) {
    // t^3 - t exceeds 64 bits for t above 2097151: form it in 128 bits, then round once.
    const auto cube = static_cast<unsigned __int128>(t) * t * t;
    const double denominator = static_cast<double>(cube - static_cast<unsigned __int128>(t));
    return (1.0 - (squares * 6.0) / denominator) * 100.0;
}

}  // namespace

int IndicatorCalc::momentum(int n, const Series& x, std::int64_t e,
                            std::int64_t* difference) const {
    if (!lag_inside(n, x, e)) return 1;
    if (difference) *difference = std::int64_t{x[e]} - x[e - n];
    return 0;
}

int IndicatorCalc::roc(int n, const Series& x, std::int64_t e, double* ratio) const {
    if (!lag_inside(n, x, e) || x[e - n] == 0) return 1;
    if (ratio) *ratio = (static_cast<double>(x[e]) / static_cast<double>(x[e - n])) * 100.0;
    return 0;
}

// Each bar's own body: gains and losses of close against open, the sums
// StochRSI slides.
int IndicatorCalc::rsi(int t, const Series& open, const Series& close, std::int64_t e,
                       double* index) const {
    if (open.size() != close.size() || !inside(open, e) || t < 1 || e - t + 1 < 0) return 1;
    kernels::ExactSlidingSums<Bodies> bodies(t, {&open, &close});
    if (index) *index = bodies.start(e).index();
    return 0;
}

int IndicatorCalc::psychological(int t, const Series& x, std::int64_t e, double* line) const {
    return answer_at(PsychologicalWindow(t, x), x.size(), e, line);
}

int IndicatorCalc::rci(int t, const Series& x, std::int64_t e, double* index) const {
    return answer_at(RciWindow(t, x), x.size(), e, index);
}

double PsychologicalWindow::answer(const Rises& s) const { return rising_share(s.count, t_); }

namespace {

// The index of a window too long for exact sums of its squared rank
// differences: the window's prices in order, so that each price's rank is
// found by halving (g bars at or above x[i], q of them equal to it), and the
// squares summed in doubles from bar e back.
double rci_by_sorting(int t, const Series& x, std::int64_t e) {
    const std::int64_t oldest = e - t + 1;
    thread_local std::vector<std::int32_t> sorted;
    sorted.assign(x.begin() + oldest, x.begin() + e + 1);
    std::sort(sorted.begin(), sorted.end());
    double squares = 0.0;
    for (std::int64_t i = e; i >= oldest; --i) {
        const auto [below, above] = std::equal_range(sorted.begin(), sorted.end(), x[i]);
        const std::int64_t at_or_above = sorted.end() - below;
        const std::int64_t equal = above - below;
        const double d =
            static_cast<double>(e - i + 1 - at_or_above) + static_cast<double>(equal - 1) * 0.5;
        squares += d * d;
    }
    return rank_correlation(squares, t);
}

}  // namespace

// Ages a (1 for bar e, t for the oldest) and ranks by price from the highest,
// ties sharing the mean of their places: rank = L + (q + 1) / 2 with L bars
// above and q equal.  With R = 2 rank = 2L + q + 1, the doubled differences
// sum to S = sum (2a - R)^2 = 8 sum a^2 - T - 4 C, where sum a^2 is that of
// 1 .. t, T the sum over tied groups of q (q^2 - 1) / 3 and C = sum a R; T
// and C change by a few Fenwick sums when a bar leaves or comes.  S / 4 is
// the index's double sum of squares, exact below 2^51.
double RciWindow::start(std::int64_t e) {
    e_ = e;
    if (!exact()) return answer();
    rebuild();
    cross_ = 0;
    ties_ = 0;
    for (std::int64_t i = e - t_ + 1; i <= e; ++i) {
        const Standing s = standing(rank_of(i), e);
        cross_ += (e - i + 1) * (2 * (t_ - s.lower - s.equal) + s.equal + 1);
    }
    for (const std::int64_t q : *count_at_) ties_ += q * (q * q - 1) / 3;
    return answer();
}

double RciWindow::next() {
    if (!exact()) {
        ++e_;
        return answer();
    }
    if (e_ + 1 > block_last_) rebuild();
    // The oldest bar leaves: those below it rise two places of R, those equal
    // to it one.
    const std::int64_t t = t_;
    const std::int64_t oldest = e_ - t + 1;
    const std::int64_t out = rank_of(oldest);
    const Standing gone = standing(out, e_);
    cross_ -= t * (2 * (t - gone.lower - gone.equal) + gone.equal + 1) + 2 * gone.lower_ages +
              (gone.equal_ages - t);
    ties_ -= (gone.equal - 1) * gone.equal;
    enter(out, oldest, -1);
    // Every other bar grows one bar older: C grows by the sum of their R.
    cross_ += (t - 1) * t;
    // The new bar comes in at age 1: those below it sink two places of R,
    // those equal to it one.
    const std::int64_t in = rank_of(++e_);
    const Standing come = standing(in, e_);
    cross_ += 2 * (t - 1 - come.lower - come.equal) + come.equal + 2 + 2 * come.lower_ages +
              come.equal_ages;
    ties_ += come.equal * (come.equal + 1);
    enter(in, e_, 1);
    return answer();
}

double RciWindow::answer() const {
    if (!exact()) return rci_by_sorting(t_, x_, e_);
    const std::int64_t t = t_;
    const std::int64_t squares_of_ages = t * (t + 1) * (2 * t + 1) / 6;
    const std::int64_t doubled = 8 * squares_of_ages - ties_ - 4 * cross_;
    return rank_correlation(static_cast<double>(doubled) * 0.25, t_);
}

// The block holds the bars of the window at e_ and of the t windows after
// it; its prices are placed in order once, and the window is entered again.
void RciWindow::rebuild() {
    block_first_ = e_ - t_ + 1;
    block_last_ = std::min<std::int64_t>(e_ + t_, static_cast<std::int64_t>(x_.size()) - 1);
    values_->assign(x_.begin() + block_first_, x_.begin() + block_last_ + 1);
    std::sort(values_->begin(), values_->end());
    values_->erase(std::unique(values_->begin(), values_->end()), values_->end());
    ranks_->resize(static_cast<std::size_t>(block_last_ - block_first_ + 1));
    for (std::int64_t i = block_first_; i <= block_last_; ++i) {
        (*ranks_)[static_cast<std::size_t>(i - block_first_)] =
            std::lower_bound(values_->begin(), values_->end(), x_[i]) - values_->begin();
    }
    const std::size_t places = values_->size();
    count_tree_->assign(places + 1, 0);
    index_tree_->assign(places + 1, 0);
    count_at_->assign(places, 0);
    index_at_->assign(places, 0);
    for (std::int64_t i = e_ - t_ + 1; i <= e_; ++i) enter(rank_of(i), i, 1);
}

void RciWindow::enter(std::int64_t rank, std::int64_t i, std::int64_t sign) {
    const auto places = static_cast<std::int64_t>(count_at_->size());
    for (std::int64_t k = rank + 1; k <= places; k += k & -k) {
        (*count_tree_)[static_cast<std::size_t>(k)] += sign;
        (*index_tree_)[static_cast<std::size_t>(k)] += sign * i;
    }
    (*count_at_)[static_cast<std::size_t>(rank)] += sign;
    (*index_at_)[static_cast<std::size_t>(rank)] += sign * i;
}

// The bars of the window below and at a place, and their ages at bar e.
RciWindow::Standing RciWindow::standing(std::int64_t rank, std::int64_t e) const {
    const auto place = static_cast<std::size_t>(rank);
    const std::int64_t lower = below(*count_tree_, rank);
    return {lower, lower * (e + 1) - below(*index_tree_, rank), (*count_at_)[place],
            (*count_at_)[place] * (e + 1) - (*index_at_)[place]};
}

// The sum of the tree's values for the places below rank.
std::int64_t RciWindow::below(const std::vector<std::int64_t>& tree, std::int64_t rank) {
    std::int64_t sum = 0;
    for (std::int64_t k = rank; k > 0; k -= k & -k) sum += tree[static_cast<std::size_t>(k)];
    return sum;
}

}  // namespace indicators
