// The means and sample variances of the terms of windows of w bars slid
// along series, each window's sums taken over its own terms alone.
//
// The bars are cut into blocks of w from a first bar.  A window that ends a
// block is that block; any other is the tail of one block and the head of
// the next, and its sums are the tail's plus the head's: the tails' sums run
// back from each block's end, the heads' forward from its start, two chains
// of plain additions that go side by side in one loop.  So a window's value
// reads its own terms only and the rounding of at most w additions, without
// the build-up of a sum slid from bar to bar or the cost of compensating for
// it, and it is the same whichever bar the computation starts from: a series
// goes on from the block of its first new window.  A variance sums the
// distances of the terms from one of theirs (the first of the tail's
// block), so that it keeps its digits over terms far from 0.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <vector>

namespace kernels {

// Spreads series whose sample variances are asked, then Means whose means
// are: terms[k][i] is bar i's term of series k.  A window whose terms are all
// equal has their value for its mean and no variance; one that holds a term
// that is not finite (a logarithm of 0) is undefined.
template <std::size_t Spreads, std::size_t Means>
class BlockMoments {
public:
    static constexpr std::size_t K = Spreads + Means;
    using Terms = std::array<const double*, K>;
    // The values of a defined window: the variances, then the means.
    using Values = std::array<double, K>;

    BlockMoments(const Terms& terms, std::size_t first, std::size_t w)
        : terms_(terms),
          first_(first),
          w_(w),
          per_bar_(1.0 / static_cast<double>(w)),
          per_other_bar_(1.0 / static_cast<double>(w - 1)),
          tails_(4 * K * w) {}

    // The first bar a window ends at.
    std::size_t begin() const { return first_ + w_ - 1; }

    // answer(i, defined, values) at each bar i from `resume` on (from the
    // first window's on, if later) up to n.
    template <class Answer>
    void slide(std::size_t resume, std::size_t n, Answer answer) {
        if (n <= begin()) return;
        const std::size_t from = std::max(resume, begin());
        std::size_t start = first_ + (from + 1 - w_ - first_) / w_ * w_;
        track_from(start);
        tail(start);
        for (std::size_t i = start; i < start + w_; ++i) track(i);
        if (from == start + w_ - 1) whole_block(start, answer);
        for (start += w_; start < n; start += w_) {
            std::swap(previous_, current_);
            if (start + w_ <= n)
                heads<true>(start, start + w_, from, answer);
            else
                heads<false>(start, n, from, answer);
        }
    }

private:
    // Bar i's term of series k, 0 for one that is not finite.
    double term(std::size_t k, std::size_t i) const {
        const double y = terms_[k][i];
        return std::isfinite(y) ? y : 0.0;
    }

    void track_from(std::size_t start) {
        after_undefined_ = 0;
        changed_.fill(start);
    }
    // The newest bar of an undefined term and of a change, up to bar i.
    void track(std::size_t i) {
        for (std::size_t k = 0; k < K; ++k) {
            const double y = terms_[k][i];
            if (!std::isfinite(y)) after_undefined_ = i + 1;
            if (i > changed_[k] && term(k, i) != term(k, i - 1)) changed_[k] = i;
        }
    }

    // The tail sums of the block from `start`, the current one: for each of
    // its bars, the sums from that bar to the block's end of the terms (of
    // their distances from the block's first, for a variance) and of their
    // squares.
    void tail(std::size_t start) {
        std::array<double, K> sum{}, squares{};
        const std::array<double, Spreads> origin = origins(start);
        for (std::size_t j = w_; j-- > 0;) tail_step(start, j, origin, sum, squares);
    }
    void tail_step(std::size_t start, std::size_t j, const std::array<double, Spreads>& origin,
                   std::array<double, K>& sum, std::array<double, K>& squares) {
        for (std::size_t k = 0; k < K; ++k) {
            const double d = term(k, start + j) - (k < Spreads ? origin[k] : 0.0);
            sum[k] += d;
            at(current_, 0, k, j) = sum[k];
            if (k < Spreads) {
                squares[k] += d * d;
                at(current_, 1, k, j) = squares[k];
            }
        }
    }
    std::array<double, Spreads> origins(std::size_t i) const {
        std::array<double, Spreads> origin;
        for (std::size_t k = 0; k < Spreads; ++k) origin[k] = term(k, i);
        return origin;
    }

    // The windows that end in the block from `start` to bar `end`, answered
    // from bar `from` on; with Tail, the tail sums of the block taken in the
    // same loop (the block is whole and its last window reads them).
    template <bool Tail, class Answer>
    void heads(std::size_t start, std::size_t end, std::size_t from, Answer answer) {
        const std::array<double, Spreads> origin = origins(start - w_), own = origins(start);
        std::array<double, K> sum{}, squares{}, tail_sum{}, tail_squares{};
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t j = i - start;
            if constexpr (Tail) tail_step(start, w_ - 1 - j, own, tail_sum, tail_squares);
            track(i);
            for (std::size_t k = 0; k < K; ++k) {
                const double d = term(k, i) - (k < Spreads ? origin[k] : 0.0);
                sum[k] += d;
                if (k < Spreads) squares[k] += d * d;
            }
            if (i < from) continue;
            if (j + 1 == w_) {
                whole_block(start, answer);
                continue;
            }
            std::array<double, K> s, q{};
            for (std::size_t k = 0; k < K; ++k) {
                s[k] = at(previous_, 0, k, j + 1) + sum[k];
                if (k < Spreads) q[k] = at(previous_, 1, k, j + 1) + squares[k];
            }
            emit(i, s, q, answer);
        }
    }

    // The window that is the block from `start`: its tail sums from its first bar.
    template <class Answer>
    void whole_block(std::size_t start, Answer answer) {
        std::array<double, K> s, q{};
        for (std::size_t k = 0; k < K; ++k) {
            s[k] = at(current_, 0, k, 0);
            if (k < Spreads) q[k] = at(current_, 1, k, 0);
        }
        emit(start + w_ - 1, s, q, answer);
    }

    template <class Answer>
    void emit(std::size_t i, const std::array<double, K>& sum, const std::array<double, K>& squares,
              Answer answer) {
        Values values;
        const bool defined = after_undefined_ + w_ <= i + 1;
        for (std::size_t k = 0; k < K; ++k) {
            const bool constant = changed_[k] + w_ <= i + 1;
            if (k < Spreads) {
                const double v = (squares[k] - sum[k] * sum[k] * per_bar_) * per_other_bar_;
                values[k] = constant ? 0.0 : std::max(0.0, v);
            } else {
                values[k] = constant ? term(k, i) : sum[k] * per_bar_;
            }
        }
        answer(i, defined, values);
    }

    // The tail sums (part 0) or squares (part 1) of series k from bar j of
    // the block in half `half` of the buffer.
    double& at(std::size_t half, std::size_t part, std::size_t k, std::size_t j) {
        return tails_[((half * 2 + part) * K + k) * w_ + j];
    }

    Terms terms_;
    std::size_t first_;
    std::size_t w_;
    double per_bar_;        // 1 / w
    double per_other_bar_;  // 1 / (w - 1), for the sample variance
    std::vector<double> tails_;
    // The halves of the buffer that hold the tail sums of the block before
    // and of the current one.
    std::size_t previous_ = 0;
    std::size_t current_ = 1;
    std::size_t after_undefined_ = 0;  // the bar after the newest undefined term
    std::array<std::size_t, K> changed_{};
};

}  // namespace kernels
