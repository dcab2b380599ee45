// The exponential-average sequences a store keeps between calls, so that a
// walk over every bar of a long history, or a stream of appended bars, costs
// one smoothing step per new bar instead of a pass from the oldest bar.
//
// A sequence is kept per series and period, in a small fixed number of slots,
// the least recently used going first.  The average at a bar depends only on
// that bar and the bars before it: appending bars keeps every kept value and
// the sequence is extended on demand, removing the newest bars trims it, and
// any change at the front (or emptying the store) drops everything.
#pragma once

#include "indicators/indicator_calc.h"

#include <array>
#include <cstdint>
#include <vector>

class EmaCache {
public:
    // The averages of period t over series number `which`, holding at least
    // those up to index e: element k is the average at index t - 1 + k.  The
    // window of t bars ending at e must lie inside x.  Null when nothing is
    // kept for the call: the first time a sequence is asked for (a one-off
    // query keeps no memory), or when its memory cannot be had.
    const double* sequence(int which, int t, const Series& x, std::int64_t e,
                           const IndicatorCalc& calc);

    // The series now hold this many bars, the newest ones having been removed.
    void trim(std::size_t bars);
    // The series changed at the front or were emptied: nothing kept is valid.
    void drop();

private:
    struct Sequence {
        int which = -1;  // series number, -1 for an unused slot
        int t = 0;
        std::uint64_t used = 0;
        std::vector<double> values;
    };

    static constexpr std::size_t kSlots = 4;

    Sequence& slot(int which, int t, bool& found);

    std::array<Sequence, kSlots> slots_;
    std::uint64_t clock_ = 0;
};
