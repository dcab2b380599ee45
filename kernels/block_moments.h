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
// that is not finite (a logarithm of 0) is undefined, and told by its sums,
// which are not finite either: a term enters the sums of the windows that
// hold it only, and a distance is taken from a finite term (from 0 where the
// first of the block is not).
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
          tails_(2 * 2 * K * w) {}

    // The first bar a window ends at.
    std::size_t begin() const { return first_ + w_ - 1; }

    // answer(i, defined, values) at each bar i from `resume` on (from the
    // first window's on, if later) up to n.
    template <class Answer>
    void slide(std::size_t resume, std::size_t n, Answer answer) {
        if (n <= begin()) return;
        const std::size_t from = std::max(resume, begin());
        // The block of the oldest bar of the first window: its tails only.
        std::size_t start = first_ + (from + 1 - w_ - first_) / w_ * w_;
        changed_.fill(start);
        Sums tail_sums{};
        const Origins own = origins(start);
        for (std::size_t j = w_; j-- > 0;) tail_step(start + j, j, own, tail_sums);
        for (std::size_t i = start; i < start + w_; ++i) track(i, start);
        if (from == start + w_ - 1) whole_block(start + w_ - 1, answer);
        for (start += w_; start < n; start += w_) {
            std::swap(previous_, current_);
            if (start + w_ <= n)
                heads<true>(start, start + w_, from, answer);
            else
                heads<false>(start, n, from, answer);
        }
    }

private:
    using Origins = std::array<double, Spreads>;
    struct Sums {
        std::array<double, K> sum;
        std::array<double, Spreads> squares;
    };

    // The spread series' terms at bar i, the origins of their distances.
    Origins origins(std::size_t i) const {
        Origins origin;
        for (std::size_t k = 0; k < Spreads; ++k) {
            const double y = terms_[k][i];
            origin[k] = std::isfinite(y) ? y : 0.0;
        }
        return origin;
    }

    // Bar i's term of series k in a sum: a distance from the origin for a
    // spread series.
    double distance(std::size_t k, std::size_t i, const Origins& origin) const {
        return k < Spreads ? terms_[k][i] - origin[k] : terms_[k][i];
    }
    static void add(Sums& sums, std::size_t k, double d) {
        sums.sum[k] += d;
        if (k < Spreads) sums.squares[k] += d * d;
    }

    // The newest bar of each series' change, up to bar i, from the block
    // from `start` on.
    void track(std::size_t i, std::size_t start) {
        for (std::size_t k = 0; k < K; ++k)
            changed_[k] = i > start && terms_[k][i] != terms_[k][i - 1] ? i : changed_[k];
    }

    // Bar i, the j-th of the current block, into its tail sums, kept: the
    // sums from that bar to the block's end.
    void tail_step(std::size_t i, std::size_t j, const Origins& own, Sums& sums) {
        for (std::size_t k = 0; k < K; ++k) {
            add(sums, k, distance(k, i, own));
            tail(current_, k)[j] = sums.sum[k];
            if (k < Spreads) tail(current_, K + k)[j] = sums.squares[k];
        }
    }

    // The windows that end in the block from `start` to bar `end`, answered
    // from bar `from` on; with Tail, the tail sums of the block taken in the
    // same loop (the block is whole, and its last window reads them).
    template <bool Tail, class Answer>
    void heads(std::size_t start, std::size_t end, std::size_t from, Answer answer) {
        const Origins origin = origins(start - w_), own = origins(start);
        Sums head{}, tail_sums{};
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t j = i - start;
            if constexpr (Tail) tail_step(start + w_ - 1 - j, w_ - 1 - j, own, tail_sums);
            track(i, 0);
            for (std::size_t k = 0; k < K; ++k) add(head, k, distance(k, i, origin));
            if (i < from) continue;
            if (j + 1 == w_) {
                whole_block(i, answer);
                continue;
            }
            Sums window;
            for (std::size_t k = 0; k < K; ++k) {
                window.sum[k] = tail(previous_, k)[j + 1] + head.sum[k];
                if (k < Spreads)
                    window.squares[k] = tail(previous_, K + k)[j + 1] + head.squares[k];
            }
            emit(i, window, answer);
        }
    }

    // The window that is the current block, ending at bar i: its tail sums
    // from its first bar.
    template <class Answer>
    void whole_block(std::size_t i, Answer answer) {
        Sums window;
        for (std::size_t k = 0; k < K; ++k) {
            window.sum[k] = tail(current_, k)[0];
            if (k < Spreads) window.squares[k] = tail(current_, K + k)[0];
        }
        emit(i, window, answer);
    }

    template <class Answer>
    void emit(std::size_t i, const Sums& window, Answer answer) {
        Values values;
        bool defined = true;
        for (std::size_t k = 0; k < K; ++k) {
            defined &= std::isfinite(window.sum[k]);
            const bool constant = changed_[k] + w_ <= i + 1;
            const double s = window.sum[k];
            if (k < Spreads) {
                const double v = (window.squares[k] - s * s * per_bar_) * per_other_bar_;
                values[k] = constant ? 0.0 : std::max(0.0, v);
            } else {
                values[k] = constant ? terms_[k][i] : s * per_bar_;
            }
        }
        answer(i, defined, values);
    }

    // The tail sums (column k < K) or squares (K + k) of series k at each
    // bar of the block held in half `half` of the buffer.
    double* tail(std::size_t half, std::size_t column) {
        return tails_.data() + (half * 2 * K + column) * w_;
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
    std::array<std::size_t, K> changed_{};  // the newest bar of a term unlike the one before
};

}  // namespace kernels
