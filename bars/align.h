// Values at one list of times put onto another list of times, with no look
// at a value before its time (as of) or before its group has ended (closed).
#pragma once

#include <cstdint>
#include <vector>

namespace bars {

enum class AlignMode {
    kAsOf,    // the value of the newest time at or before
    kClosed,  // the value of the newest group ended by then: a group ends
              // where the next one starts, and the newest never has
};

// For each time of `onto`, the index in `times` of the value it takes, or
// -1 where none applies.  Both lists ascend (equal times allowed); one
// pass over each.
void align(const std::vector<std::int64_t>& times, const std::vector<std::int64_t>& onto,
           AlignMode mode, std::vector<std::int64_t>& out);

}  // namespace bars
