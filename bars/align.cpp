// Putting values at their times onto other times.
#include "bars/align.h"

namespace bars {

void align(const std::vector<std::int64_t>& times, const std::vector<std::int64_t>& onto,
           AlignMode mode, std::vector<std::int64_t>& out) {
    // A time of onto sees the `seen` first times, those at or before it:
    // the newest of them as of then; the group before the newest closed,
    // since the newest group's start is the older one's end.
    const std::int64_t back = mode == AlignMode::kAsOf ? 1 : 2;
    out.resize(onto.size());
    std::size_t seen = 0;
    for (std::size_t k = 0; k < onto.size(); ++k) {
        while (seen < times.size() && times[seen] <= onto[k]) ++seen;
        const std::int64_t index = static_cast<std::int64_t>(seen) - back;
        out[k] = index >= 0 ? index : -1;
    }
}

}  // namespace bars
