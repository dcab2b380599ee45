// Volume indicators: the money flow index and three volume ratios.  Each bar
// of the window is compared with the bar before it, so bar e - t is read as a
// base only.
#include "indicators/indicator_calc.h"

#include "indicators/bar_quantities.h"

#include <bit>
#include <cstdint>

namespace {

// The t bars ending at e and the bar before them lie inside close.
bool window_with_base(int t, const Series& close, std::int64_t e) {
    return t >= 1 && e >= t && e < static_cast<std::int64_t>(close.size());
}

struct VolumeSplit {
    double up;
    double down;
    double unchanged;
    double total;
};

// The window's volume by the direction of each close, summed oldest first.
VolumeSplit split_volume(int t, const Series& close, const Series& volume, std::int64_t e) {
    std::int64_t up = 0;
    std::int64_t down = 0;
    std::int64_t unchanged = 0;
    for (std::int64_t i = e - t + 1; i <= e; ++i) {
        if (close[i] > close[i - 1])
            up += volume[i];
        else if (close[i] < close[i - 1])
            down += volume[i];
        else
            unchanged += volume[i];
    }
    return {static_cast<double>(up), static_cast<double>(down), static_cast<double>(unchanged),
            static_cast<double>(unchanged + down + up)};
}

// A ratio of the window's volume split, given by formula.
template <typename Formula>
int volume_ratio(int t, const Series& close, const Series& volume, std::int64_t e, double* ratio,
                 Formula formula) {
    if (volume.size() != close.size() || !window_with_base(t, close, e)) return 1;
    if (ratio) *ratio = formula(split_volume(t, close, volume, e));
    return 0;
}

}  // namespace

// Flows are summed newest first, each bar weighted by its own volume and
// typical price; with no negative flow the index is 0, not 100.
int IndicatorCalc::mfi(int t, const Series& high, const Series& low, const Series& close,
                       const Series& volume, std::int64_t e, double* index) const {
    if (high.size() != close.size() || low.size() != close.size() ||
        volume.size() != close.size() || !window_with_base(t, close, e))
        return 1;
    double positive = 0.0;
    double negative = 0.0;
    double later = typical_price(high, low, close, e);
    for (std::int64_t c = e; c > e - t; --c) {
        const double earlier = typical_price(high, low, close, c - 1);
        // The flow is added to both sums, as itself on its own side and as
        // +0.0 on the other (neither sum is ever -0.0): exactly the sums of
        // each side, without a branch on a direction that is a coin toss.
        const auto flow = std::bit_cast<std::uint64_t>(static_cast<double>(volume[c]) * later);
        const std::uint64_t rising = 0 - static_cast<std::uint64_t>(later > earlier);
        const std::uint64_t falling = 0 - static_cast<std::uint64_t>(later < earlier);
        positive = std::bit_cast<double>(flow & rising) + positive;
        negative = std::bit_cast<double>(flow & falling) + negative;
        later = earlier;
    }
    if (index) *index = negative == 0.0 ? 0.0 : 100.0 - 100.0 / (positive / negative + 1.0);
    return 0;
}

// Half of the unchanged volume counts on each side.
int IndicatorCalc::vr1(int t, const Series& close, const Series& volume, std::int64_t e,
                       double* ratio) const {
    return volume_ratio(t, close, volume, e, ratio, [](const VolumeSplit& v) {
        return (v.up + 0.5 * v.unchanged) / (v.down + 0.5 * v.unchanged) * 100.0;
    });
}

int IndicatorCalc::vr2(int t, const Series& close, const Series& volume, std::int64_t e,
                       double* ratio) const {
    return volume_ratio(t, close, volume, e, ratio, [](const VolumeSplit& v) {
        return (v.up + 0.5 * v.unchanged) / v.total * 100.0;
    });
}

// Unchanged volume counts wholly against the rising side.
int IndicatorCalc::wvr(int t, const Series& close, const Series& volume, std::int64_t e,
                       double* ratio) const {
    return volume_ratio(t, close, volume, e, ratio, [](const VolumeSplit& v) {
        return ((v.up - v.down) - v.unchanged) / v.total * 100.0;
    });
}
