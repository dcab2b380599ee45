// Volume indicators: the money flow index and three volume ratios.  Each bar
// of the window is compared with the bar before it, so bar e - t is read as a
// base only.
#include "indicators/indicator_calc.h"

#include "indicators/bar_quantities.h"
#include "indicators/windows.h"

#include <bit>
#include <cstdint>

namespace indicators {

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

VolumeSplit split_of(const VolumeSums& s) {
    return {static_cast<double>(s.up), static_cast<double>(s.down),
            static_cast<double>(s.unchanged), static_cast<double>(s.unchanged + s.down + s.up)};
}

double ratio_of(VolumeRatio ratio, const VolumeSplit& v) {
    switch (ratio) {
    // Half of the unchanged volume counts on each side.
    case VolumeRatio::kVr1:
        return (v.up + 0.5 * v.unchanged) / (v.down + 0.5 * v.unchanged) * 100.0;
    case VolumeRatio::kVr2: return (v.up + 0.5 * v.unchanged) / v.total * 100.0;
    // Unchanged volume counts wholly against the rising side.
    default: return ((v.up - v.down) - v.unchanged) / v.total * 100.0;
    }
}

// A ratio of the window's volume split by the direction of each close.
int volume_ratio(VolumeRatio ratio, int t, const Series& close, const Series& volume,
                 std::int64_t e, double* out) {
    return answer_at(VolumeRatioWindow(ratio, t, close, volume), close.size(), e, out);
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

int IndicatorCalc::vr1(int t, const Series& close, const Series& volume, std::int64_t e,
                       double* ratio) const {
    return volume_ratio(VolumeRatio::kVr1, t, close, volume, e, ratio);
}

int IndicatorCalc::vr2(int t, const Series& close, const Series& volume, std::int64_t e,
                       double* ratio) const {
    return volume_ratio(VolumeRatio::kVr2, t, close, volume, e, ratio);
}

int IndicatorCalc::wvr(int t, const Series& close, const Series& volume, std::int64_t e,
                       double* ratio) const {
    return volume_ratio(VolumeRatio::kWvr, t, close, volume, e, ratio);
}

void VolumeSums::add(std::int64_t i, std::int64_t sign) {
    const std::int64_t v = sign * (*volume)[i];
    if ((*close)[i] > (*close)[i - 1])
        up += v;
    else if ((*close)[i] < (*close)[i - 1])
        down += v;
    else
        unchanged += v;
}

double VolumeRatioWindow::answer(const VolumeSums& s) const {
    return ratio_of(ratio_, split_of(s));
}

}  // namespace indicators
