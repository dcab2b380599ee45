// The container operations of the store.
#include "store/tsic.h"

#include "kernels/price_units.h"

#include <algorithm>
#include <new>

namespace {

constexpr int kFields = 5;

bool Inside(std::int64_t index, const Series& series) {
    return index >= 0 && index < static_cast<std::int64_t>(series.size());
}

}  // namespace

const Series& TSIC::select(char type) const {
    switch (type) {
    case 'o': return open_;
    case 'h': return high_;
    case 'l': return low_;
    case 'v': return volume_;
    default: return close_;
    }
}

int TSIC::series_number(char type) {
    switch (type) {
    case 'o': return 0;
    case 'h': return 1;
    case 'l': return 2;
    case 'v': return 4;
    default: return 3;
    }
}

const std::vector<double>* TSIC::doubles(char type) const {
    const auto k = static_cast<std::size_t>(series_number(type));
    if (!asked_[k]) {
        asked_[k] = true;
        return nullptr;
    }
    const Series& from = select(type);
    std::vector<double>& to = doubles_[k];
    const std::size_t kept = to.size();
    if (kept < from.size()) {
        // Room grown by doubling, so that bars appended one at a time cost
        // no copy of the whole series each.
        if (from.size() > to.capacity()) to.reserve(std::max(from.size(), 2 * to.capacity()));
        const std::int64_t scale = k == 4 ? 1 : scale_;
        for (std::size_t i = kept; i < from.size(); ++i)
            to.push_back(kernels::PriceOfTicks(from[i], scale));
    }
    return &to;
}

void TSIC::set_scale(std::int64_t ticks_per_unit) {
    if (ticks_per_unit == scale_) return;
    scale_ = ticks_per_unit;
    // The prices kept in the old unit, the volume as it was.
    for (std::size_t k = 0; k < 4; ++k) std::vector<double>().swap(doubles_[k]);
}

std::int64_t TSIC::eval_index() const {
    if (at_ != kAtPos) return at_;
    return static_cast<std::int64_t>(pos) + static_cast<std::int64_t>(close_.size()) - 1;
}

// Makes room for that many more bars in all five series before any is
// changed, growing geometrically, so that appending cannot fail half-way.
void TSIC::reserve(std::size_t bars) {
    for (Series* series : {&open_, &high_, &low_, &close_, &volume_}) {
        std::size_t needed = series->size() + bars;
        if (needed > series->capacity()) {
            series->reserve(std::max(needed, 2 * series->capacity()));
        }
    }
}

int TSIC::setlist(const int* list, int len) {
    return setlist_read(len, [list](int i, int& value) {
        value = list[i];
        return true;
    });
}

int TSIC::clear() {
    kept_.drop();
    columns_.drop();
    doubles_ = {};
    asked_ = {};
    ++rewrites_;
    for (Series* series : {&open_, &high_, &low_, &close_, &volume_}) Series().swap(*series);
    return TSIC_OK;
}

void TSIC::replace(std::array<Series, 5>& bars) {
    kept_.drop();
    columns_.drop();
    ++rewrites_;
    doubles_ = {};
    asked_ = {};
    Series* const series[] = {&open_, &high_, &low_, &close_, &volume_};
    for (std::size_t k = 0; k < bars.size(); ++k) series[k]->swap(bars[k]);
    pos = 0;
}

int TSIC::push_front(const int* list, int len) {
    if (len != kFields) return TSIC_LISTLENGTH_ERROR;
    reserve(1);
    kept_.drop();
    ++rewrites_;
    open_.insert(open_.begin(), list[0]);
    high_.insert(high_.begin(), list[1]);
    low_.insert(low_.begin(), list[2]);
    close_.insert(close_.begin(), list[3]);
    volume_.insert(volume_.begin(), list[4]);
    for (std::size_t k = 0; k < doubles_.size(); ++k) {
        std::vector<double>& d = doubles_[k];
        if (d.empty()) continue;
        try {
            d.insert(d.begin(), kernels::PriceOfTicks(list[k], k == 4 ? 1 : scale_));
        } catch (const std::bad_alloc&) {
            std::vector<double>().swap(d);
        }
    }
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
    return TSIC_OK;
}

int TSIC::pop_front() {
    if (open_.empty()) return TSIC_OK;
    kept_.drop();
    ++rewrites_;
    for (Series* series : {&open_, &high_, &low_, &close_, &volume_})
        series->erase(series->begin());
    for (std::vector<double>& d : doubles_) {
        if (!d.empty()) d.erase(d.begin());
    }
    return TSIC_OK;
}

int TSIC::pop_back() {
    if (open_.empty()) return TSIC_OK;
    for (Series* series : {&open_, &high_, &low_, &close_, &volume_}) series->pop_back();
    kept_.trim(close_.size());
    columns_.trim(close_.size());
    for (std::vector<double>& d : doubles_) d.resize(std::min(d.size(), close_.size()));
    return TSIC_OK;
}

int TSIC::size(int& out) const {
    out = static_cast<int>(open_.size());
    return TSIC_OK;
}

int TSIC::at(int n, std::vector<int>& out) const {
    if (!Inside(n, close_)) return TSIC_LISTLENGTH_ERROR;
    out.assign({open_[n], high_[n], low_[n], close_[n], volume_[n]});
    return TSIC_OK;
}

int TSIC::ref(char type, int offset, int& out) const {
    const Series& series = select(type);
    std::int64_t index = eval_index() + offset;
    if (!Inside(index, series)) return TSIC_LISTLENGTH_ERROR;
    out = series[static_cast<std::size_t>(index)];
    return TSIC_OK;
}

int TSIC::value(char type, int& out) const { return ref(type, 0, out); }
