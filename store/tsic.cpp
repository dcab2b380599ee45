// The container operations of the store.
#include "store/tsic.h"

#include "kernels/price_units.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace store {

namespace {

constexpr int kFields = 5;

// The index is signed so that the -1 which eval_index gives for an empty store at pos 0 is refused
// here, not wrapped into a huge position.
bool inside(std::int64_t index, const indicators::Series& series) {
    return index >= 0 && index < static_cast<std::int64_t>(series.size());
}

}  // namespace

const indicators::Series& TSIC::select(char type) const {
    switch (type) {
    case 'o': return open_;
    case 'h': return high_;
    case 'l': return low_;
    case 'v': return volume_;
    default: return close_;
    }
}

// Must agree with select: any letter it reads as the close gives 3 here, so such letters share one
// kept series.
int TSIC::series_number(char type) {
    switch (type) {
    case 'o': return 0;
    case 'h': return 1;
    case 'l': return 2;
    case 'v': return 4;
    default: return 3;
    }
}

const double* TSIC::doubles(char type, bool* whole) {
    const indicators::Series& from = select(type);
    const std::int64_t scale = type == 'v' ? 1 : scale_;
    // The scale is not part of the key; set_scale marks the kept values stale instead.
    const KeptSeries::Key key = KeptSeries::Key().add('p').add(series_number(type));
    const KeptSeries::Series* kept = nullptr;
    if (scale == 1) {
        // Ticks, or volumes, as they are: whole numbers.
        const auto convert = [&from](double* const* column, std::size_t kept, std::size_t,
                                     std::size_t bars) {
            std::copy(from.begin() + static_cast<std::ptrdiff_t>(kept),
                      from.begin() + static_cast<std::ptrdiff_t>(bars), column[0] + kept);
            return std::size_t{0};
        };
        kept = kept_.series(key, 1, from.size(), convert);
        if (whole) *whole = kept != nullptr;
    } else {
        // Prices in price units, and beside them the count of the bars up to
        // each whose price is no whole number.
        const auto convert = [&from, scale](double* const* column, std::size_t kept, std::size_t,
                                            std::size_t bars) {
            // The count goes on from the newest bar kept, so appended bars cost only themselves.
            double fractional = kept ? column[1][kept - 1] : 0.0;
            for (std::size_t i = kept; i < bars; ++i) {
                const double price = kernels::price_of_ticks(from[i], scale);
                column[0][i] = price;
                // At scale 10, ticks 100, 105, 110 read as 10, 10.5, 11 and this column holds 0,
                // 1, 1. Being a running count, it stays right when the newest bars are trimmed.
                column[1][i] = fractional += price != std::trunc(price) ? 1.0 : 0.0;
            }
            return std::size_t{0};
        };
        kept = kept_.series(key, 2, from.size(), convert);
        // The count at the newest bar covers the whole series, so one look answers. An empty
        // series has no such bar and counts as whole.
        if (whole) *whole = kept && (from.empty() || kept->column(1)[from.size() - 1] == 0.0);
    }
    return kept ? kept->column(0) : nullptr;
}

void TSIC::set_scale(std::int64_t ticks_per_unit) {
    // Setting the same scale again must not throw away what is kept.
    if (ticks_per_unit == scale_) return;
    scale_ = ticks_per_unit;
    // Every price reads otherwise: what is kept of them is stale.
    on_change(BarChange::kRewritten);
}

// An index set by an Evaluation wins over pos. Otherwise, with 100 bars, pos 0 gives 99 and pos -1
// gives 98. The result may lie outside the series, so callers check it.
std::int64_t TSIC::eval_index() const {
    if (at_ != kAtPos) return at_;
    return static_cast<std::int64_t>(pos) + static_cast<std::int64_t>(close_.size()) - 1;
}

// Makes room for that many more bars in all five series before any is
// changed, growing geometrically, so that appending cannot fail half-way.
void TSIC::reserve(std::size_t bars) {
    for (indicators::Series* series : {&open_, &high_, &low_, &close_, &volume_}) {
        std::size_t needed = series->size() + bars;
        if (needed > series->capacity()) {
            // A full series of capacity 8 asked for one more bar gets max(9, 16) = 16. If a later
            // series throws, the earlier ones have only gained capacity.
            series->reserve(std::max(needed, 2 * series->capacity()));
        }
    }
}

// This reader never fails, so the status is TSIC_OK or TSIC_LISTLENGTH_ERROR. The bars go after
// those already held.
int TSIC::setlist(const int* list, int len) {
    return setlist_read(len, [list](int i, int& value) {
        value = list[i];
        return true;
    });
}

int TSIC::clear() {
    // Swapping with a temporary gives the memory back as well as the bars.
    for (indicators::Series* series : {&open_, &high_, &low_, &close_, &volume_})
        indicators::Series().swap(*series);
    on_change(BarChange::kRewritten);
    return TSIC_OK;
}

void TSIC::replace(std::array<indicators::Series, 5>& bars) {
    indicators::Series* const series[] = {&open_, &high_, &low_, &close_, &volume_};
    for (std::size_t k = 0; k < bars.size(); ++k) series[k]->swap(bars[k]);
    // Told after the swap, since on_change passes on the new length of close_.
    on_change(BarChange::kRewritten);
    pos = 0;
}

int TSIC::push_front(const int* list, int len) {
    if (len != kFields) return TSIC_LISTLENGTH_ERROR;
    reserve(1);
    open_.insert(open_.begin(), list[0]);
    high_.insert(high_.begin(), list[1]);
    low_.insert(low_.begin(), list[2]);
    close_.insert(close_.begin(), list[3]);
    volume_.insert(volume_.begin(), list[4]);
    // Every older bar has moved up one index, so values kept by index no longer match.
    on_change(BarChange::kRewritten);
    return TSIC_OK;
}

int TSIC::push_back(const int* list, int len) {
    if (len != kFields) return TSIC_LISTLENGTH_ERROR;
    reserve(1);
    open_.push_back(list[0]);
    high_.push_back(list[1]);
    low_.push_back(list[2]);
    close_.push_back(list[3]);
    volume_.push_back(list[4]);
    on_change(BarChange::kAppended);
    return TSIC_OK;
}

int TSIC::pop_front() {
    if (open_.empty()) return TSIC_OK;
    for (indicators::Series* series : {&open_, &high_, &low_, &close_, &volume_})
        series->erase(series->begin());
    on_change(BarChange::kRewritten);
    return TSIC_OK;
}

int TSIC::pop_back() {
    if (open_.empty()) return TSIC_OK;
    for (indicators::Series* series : {&open_, &high_, &low_, &close_, &volume_})
        series->pop_back();
    // The bars left keep their indices, so kept values are trimmed, not dropped.
    on_change(BarChange::kNewestRemoved);
    return TSIC_OK;
}

int TSIC::size(int& out) const {
    out = static_cast<int>(open_.size());
    return TSIC_OK;
}

// Here n counts from the oldest bar, at 0, whatever pos is. Checking close_ is enough because the
// five series have equal length.
int TSIC::at(int n, std::vector<int>& out) const {
    if (!inside(n, close_)) return TSIC_LISTLENGTH_ERROR;
    out.assign({open_[n], high_[n], low_[n], close_[n], volume_[n]});
    return TSIC_OK;
}

int TSIC::ref(char type, int offset, int& out) const {
    const indicators::Series& series = select(type);
    // The sum is made in 64 bits. With 100 bars and pos 0, offset -5 reads index 94, while offset
    // 1 gives 100 and is refused with out untouched.
    std::int64_t index = eval_index() + offset;
    if (!inside(index, series)) return TSIC_LISTLENGTH_ERROR;
    out = series[static_cast<std::size_t>(index)];
    return TSIC_OK;
}

int TSIC::value(char type, int& out) const { return ref(type, 0, out); }

}  // namespace store
