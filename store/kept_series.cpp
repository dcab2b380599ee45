// The series a store keeps.
#include "store/kept_series.h"

#include <algorithm>

namespace store {

KeptSeries::Series& KeptSeries::slot(const Key& key, bool& known) {
    Series* chosen = &slots_[last_];
    known = chosen->used && chosen->key == key;
    for (std::size_t k = 0; !known && k < kSlots; ++k) {
        Series& s = slots_[k];
        if (s.used && s.key == key) {
            chosen = &s;
            known = true;
        } else if (s.used < chosen->used) {
            chosen = &s;
        }
    }
    if (!known) {
        empty(*chosen);
        chosen->key = key;
    }
    chosen->used = ++clock_;
    last_ = static_cast<std::size_t>(chosen - slots_.data());
    return *chosen;
}

const KeptSeries::Series* KeptSeries::find(const Key& key, int columns) const {
    for (const Series& s : slots_) {
        if (s.used && s.columns == columns && s.bars > 0 && s.key == key) return &s;
    }
    return nullptr;
}

void KeptSeries::empty(Series& s) {
    std::vector<double>().swap(s.values);
    s.columns = 0;
    s.bars = s.begin = s.stride = 0;
}

bool KeptSeries::make_room(Series& s, int columns, std::size_t bars) {
    if (s.columns == columns && s.stride > 0 && bars <= s.stride) return true;
    if (s.columns != columns) empty(s);
    // The others let go, least recently used first, while the columns kept
    // are too many.  Those asked for in the same call were used after all
    // the others and, with s, fit in kColumns: they stay.
    for (;;) {
        std::size_t held = static_cast<std::size_t>(columns);
        Series* oldest = nullptr;
        for (Series& other : slots_) {
            if (&other == &s || other.values.empty()) continue;
            held += static_cast<std::size_t>(other.columns);
            if (!oldest || other.used < oldest->used) oldest = &other;
        }
        if (held <= kColumns || !oldest) break;
        empty(*oldest);
    }
    // Room for the bars and an eighth more, or half as much again when the
    // columns grow, so that bars appended one at a time move them seldom; at
    // least one bar, so that even an empty store's columns have an address.
    const std::size_t stride = std::max({bars + bars / 8, s.stride + s.stride / 2, std::size_t{1}});
    try {
        s.values.resize(static_cast<std::size_t>(columns) * stride);
    } catch (const std::bad_alloc&) {
        empty(s);
        return false;
    }
    // The columns move apart, the last one first.
    for (int k = columns; k-- > 1;) {
        const double* from = s.values.data() + static_cast<std::size_t>(k) * s.stride;
        std::copy_backward(from, from + s.bars,
                           s.values.data() + static_cast<std::size_t>(k) * stride + s.bars);
    }
    s.columns = columns;
    s.stride = stride;
    return true;
}

void KeptSeries::on_change(BarChange kind, std::size_t bars) {
    for (Series& s : slots_) {
        switch (kind) {
        case BarChange::kAppended: break;
        case BarChange::kNewestRemoved: s.bars = std::min(s.bars, bars); break;
        case BarChange::kRewritten:
            if (bars == 0) {
                s = Series{};
            } else {
                s.bars = 0;
            }
            break;
        }
    }
}

}  // namespace store
