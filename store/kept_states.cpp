// The kept recurrence states of a store.
#include "store/kept_states.h"

#include <algorithm>
#include <new>

// Hands out slots by key and controls their memory: slot returns a match or evicts the least
// recently used, reserve makes room before sequence appends, and trim cuts the states past the
// newest bar.
KeptStates::Slot& KeptStates::slot(const Key& key, bool& found) {
    Slot* oldest = &slots_[0];
    for (Slot& s : slots_) {
        if (s.key == key) {
            found = true;
            s.used = ++clock_;
            return s;
        }
        if (s.used < oldest->used) oldest = &s;
    }
    found = false;
    oldest->key = key;
    oldest->used = ++clock_;
    oldest->words.clear();
    return *oldest;
}

bool KeptStates::reserve(Slot& s, std::size_t states, std::size_t room) {
    if (states * s.width <= s.words.capacity()) return true;
    try {
        s.words.reserve(std::max(states, room) * s.width);
    } catch (const std::bad_alloc&) {
        s = Slot{};
        return false;
    }
    return true;
}

void KeptStates::trim(std::size_t bars) {
    for (Slot& s : slots_) {
        if (s.words.empty()) continue;
        const auto first = static_cast<std::size_t>(s.first);
        // State k belongs to bar first + k: with first 3 and 10 bars left, 7 states remain; with 2
        // bars left, none.
        const std::size_t states = bars > first ? bars - first : 0;
        if (states * s.width < s.words.size()) s.words.resize(states * s.width);
    }
}

void KeptStates::drop() { slots_ = {}; }
