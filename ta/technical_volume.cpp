// Elder's force index, as the technicalindicators library has it.
#include "ta/beyond.h"
#include "ta/function.h"

namespace ta {

namespace {

using namespace beyond;

// The exponential average over t bars, seeded with the mean of the first t,
// of the force (close - close before) x volume from bar 1: from bar t.
std::size_t efi(const Inputs& in, const double* params, double* const* out) {
    const int t = static_cast<int>(params[0]);
    EmaStage average(t);
    for (std::size_t i = 1; i < in.n; ++i)
        if (average.feed((in.close[i] - in.close[i - 1]) * in.volume[i]))
            out[0][i] = average.value();
    return std::min(whole(params[0]), in.n);
}

constexpr Function kRows[] = {
    {"efi", "Volume Indicators", kClose | kVolume, {period(13, 1)}, {Output::other()}, efi},
};

}  // namespace

constinit const std::span<const Function> kTechnicalVolumeFunctions{kRows};

}  // namespace ta
