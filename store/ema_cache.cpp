// The kept exponential-average sequences of a store.
#include "store/ema_cache.h"

#include <algorithm>
#include <new>

namespace {

// Extends the sequence of period t up to index e by the recurrence of the
// calculator: the simple average of bars 0 .. t - 1 at the seed index, then
// d = x_i - P, k * d, plus P for each later index, in that order.  Room for
// every new value has been reserved.
void Extend(std::vector<double>& values, int t, const Series& x, std::int64_t e,
            const IndicatorCalc& calc) {
    if (values.empty()) {
        double seed = 0.0;
        calc.sma(t, x, t - 1, &seed);
        values.push_back(seed);
    }
    const double k = 2.0 / static_cast<double>(std::int64_t{t} + 1);
    double average = values.back();
    for (std::int64_t i = t - 1 + static_cast<std::int64_t>(values.size()); i <= e; ++i) {
        const double d = static_cast<double>(x[static_cast<std::size_t>(i)]) - average;
        const double step = k * d;
        average = step + average;
        values.push_back(average);
    }
}

}  // namespace

EmaCache::Sequence& EmaCache::slot(int which, int t, bool& found) {
    Sequence* oldest = &slots_[0];
    for (Sequence& s : slots_) {
        if (s.which == which && s.t == t) {
            found = true;
            s.used = ++clock_;
            return s;
        }
        if (s.used < oldest->used) oldest = &s;
    }
    found = false;
    oldest->which = which;
    oldest->t = t;
    oldest->used = ++clock_;
    oldest->values.clear();
    return *oldest;
}

const double* EmaCache::sequence(int which, int t, const Series& x, std::int64_t e,
                                 const IndicatorCalc& calc) {
    bool found = false;
    Sequence& s = slot(which, t, found);
    if (!found) return nullptr;
    const auto needed = static_cast<std::size_t>(e - (t - 1) + 1);
    if (needed > s.values.size()) {
        if (needed > s.values.capacity()) {
            // As much room as the series have, so that appended bars extend
            // the sequence without moving it each time.
            const std::size_t room = x.capacity() - static_cast<std::size_t>(t - 1);
            try {
                s.values.reserve(std::max(needed, room));
            } catch (const std::bad_alloc&) {
                s = Sequence{};
                return nullptr;
            }
        }
        Extend(s.values, t, x, e, calc);
    }
    return s.values.data();
}

void EmaCache::trim(std::size_t bars) {
    for (Sequence& s : slots_) {
        const auto first = static_cast<std::size_t>(s.t - 1);
        if (s.values.size() > 0 && first + s.values.size() > bars) {
            s.values.resize(bars > first ? bars - first : 0);
        }
    }
}

void EmaCache::drop() { slots_ = {}; }
