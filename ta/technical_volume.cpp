// Elder's force index, as the technicalindicators library has it.
#include "ta/beyond.h"
#include "ta/function.h"

namespace ta {

namespace {

using namespace beyond;

// The exponential average over t bars, seeded with the mean of the first t,
// of the force (close - close before) x volume from bar 1: from bar t.  Its
// own output is its state.
std::size_t efi(const Inputs& in, const double* params, double* const* out, std::size_t from) {
    const int t = static_cast<int>(params[0]);
    EmaStage average(t);
    std::size_t i = 1;
    if (from > whole(params[0])) {
        average.resume(out[0][from - 1]);
        i = from;
    }
    for (; i < in.n; ++i)
        if (average.feed((in.close[i] - in.close[i - 1]) * in.volume[i]))
            out[0][i] = average.value();
    return std::min(whole(params[0]), in.n);
}

constexpr Function kRows[] = {
    recurrence<efi, 1, 0>(
        {"efi", "Volume Indicators", kClose | kVolume, {period(13, 1)}, {Output::other()}}),
};

}  // namespace

constinit const std::span<const Function> kTechnicalVolumeFunctions{kRows};

}  // namespace ta
