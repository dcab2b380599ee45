// The whole series of functions that a store keeps between calls, so that
// asking for one again over bars that have not changed (another bar, another
// range, the same answer twice) costs no computation.
//
// A series is kept with the number of bars it covers and the store's count
// of rewrites: appended bars leave it valid for the bars it covers (a value
// depends only on its bar and the bars before it), removing the newest bars
// trims it, and any other change (bars removed or put in front, the store
// emptied) makes it stale.
// The key is bytes that the caller makes of what the series depends on.
// The first time a key is asked for, only the key is kept (a one-off call,
// such as one whole series of each of many stores, keeps no memory); the
// series is kept from the second time on.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

class KeptColumns {
public:
    struct Series {
        std::vector<unsigned char> key;
        std::uint64_t rewrites = 0;
        std::size_t bars = 0;        // the bars it covers
        std::size_t begin = 0;       // its first defined bar
        std::size_t stride = 0;      // the room of each column, at least `bars`
        std::vector<double> values;  // its columns (the outputs, then a recurrence's
                                     // state), `stride` elements each
        std::uint64_t used = 0;
    };

    // The series kept for the key, computed with the store at that count of
    // rewrites over at least `bars` bars, or null.
    const Series* find(const std::vector<unsigned char>& key, std::uint64_t rewrites,
                       std::size_t bars);
    // The slot of the key, for a new series: the one it had (`known`), or
    // else the least recently used one, given to the key with its memory
    // let go; the caller fills the rest.
    Series& slot(const std::vector<unsigned char>& key, bool& known);
    // The store now holds this many bars, the newest ones having been removed.
    void trim(std::size_t bars) {
        for (Series& s : slots_) s.bars = std::min(s.bars, bars);
    }
    // Nothing is kept any more.
    void drop() { slots_ = {}; }

private:
    static constexpr std::size_t kSlots = 4;
    std::array<Series, kSlots> slots_;
    std::uint64_t clock_ = 0;
};
