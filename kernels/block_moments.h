// The means and sample variances of the terms of windows of w bars slid
// along series, each window's sums taken over its own terms alone.
//
// The bars are cut into blocks of w from a first bar.  A window that ends a
// block is that block's head; any other is the tail of one block and the
// head of the next, and its sums are the tail's plus the head's: the tails'
// sums run back from each block's end, the heads' forward from its start,
// two chains of plain additions that go side by side in one loop.  So a
// window's value reads its own terms only and the rounding of at most w
// additions, without the build-up of a sum slid from bar to bar or the cost
// of compensating for it, and it is the same whichever bar the computation
// starts from: a series goes on from the block of its first new window.  A
// variance sums the distances of the terms from the first of the head's
// block, a term of every window that ends in it, so that it keeps its digits
// over terms far from 0.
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
// hold it only.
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
          per_other_bar_(w > 1 ? 1.0 / static_cast<double>(w - 1) : 0.0) {}

    // The first bar a window ends at.
    std::size_t begin() const { return first_ + w_ - 1; }

    // answer(i, defined, values) at each bar i from `resume` on (from the
    // first window's on, if later) up to n.
    template <class Answer>
    void slide(std::size_t resume, std::size_t n, Answer answer) {
        if (n <= begin()) return;
        tails_.resize(2 * 2 * K * w_);
        const std::size_t from = std::max(resume, begin());
        // From the block of the oldest bar of the first window.
        const std::size_t first_block = first_ + (from + 1 - w_ - first_) / w_ * w_;
        changed_.fill(first_block);
        for (std::size_t start = first_block; start < n; start += w_) {
            std::swap(previous_, current_);
            // The tails of a block are read by the windows of the next one.
            if (start + w_ < n)
                block<true>(start, start + w_, first_block, from, answer);
            else
                block<false>(start, n, first_block, from, answer);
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
        for (std::size_t k = 0; k < Spreads; ++k) origin[k] = terms_[k][i];
        return origin;
    }

    // Bar i's term of series k into sums: its distance from the origin for
    // a spread series.
    void add(Sums& sums, std::size_t k, std::size_t i, const Origins& origin) const {
        const double d = k < Spreads ? terms_[k][i] - origin[k] : terms_[k][i];
        sums.sum[k] += d;
        if (k < Spreads) sums.squares[k] += d * d;
    }

    // The windows that end in the block from `start` to bar `end`, answered
    // from bar `from` on, the changes tracked from bar `tracked` on; with
    // Tail, the block's tail sums taken in the same loop for the next block,
    // from the first term of that block.
    template <bool Tail, class Answer>
    void block(std::size_t start, std::size_t end, std::size_t tracked, std::size_t from,
               Answer answer) {
        Origins next{};
        if constexpr (Tail) next = origins(end);
        const Origins origin = origins(start);
        Sums head{}, tail{};
        for (std::size_t i = start; i < end; ++i) {
            const std::size_t j = i - start;
            if constexpr (Tail) {
                const std::size_t back = w_ - 1 - j;
                for (std::size_t k = 0; k < K; ++k) {
                    add(tail, k, start + back, next);
                    column(current_, k)[back] = tail.sum[k];
                    if (k < Spreads) column(current_, K + k)[back] = tail.squares[k];
                }
            }
            // The newest bar of each series' change.
            for (std::size_t k = 0; k < K; ++k)
                changed_[k] = i > tracked && terms_[k][i] != terms_[k][i - 1] ? i : changed_[k];
            for (std::size_t k = 0; k < K; ++k) add(head, k, i, origin);
            if (i < from) continue;
            if (j + 1 == w_) {
                emit(i, head, answer);
                continue;
            }
            Sums window;
            for (std::size_t k = 0; k < K; ++k) {
                window.sum[k] = column(previous_, k)[j + 1] + head.sum[k];
                if (k < Spreads)
                    window.squares[k] = column(previous_, K + k)[j + 1] + head.squares[k];
            }
            emit(i, window, answer);
        }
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
    double* column(std::size_t half, std::size_t c) {
        return tails_.data() + (half * 2 * K + c) * w_;
    }

    Terms terms_;
    std::size_t first_;
    std::size_t w_;
    double per_bar_;        // 1 / w
    double per_other_bar_;  // 1 / (w - 1), for the sample variance (a window of one has none)
    std::vector<double> tails_;
    // The halves of the buffer that hold the tail sums of the block before
    // and of the current one.
    std::size_t previous_ = 0;
    std::size_t current_ = 1;
    std::array<std::size_t, K> changed_{};  // the newest bar of a term unlike the one before
};

// moments->slide(from, n, answer) as a named function, for a loop compiled
// more than once.
template <class Moments, class Answer>
void slide(Moments* moments, std::size_t from, std::size_t n, const Answer& answer) {
    moments->slide(from, n, answer);
}

}  // namespace kernels
