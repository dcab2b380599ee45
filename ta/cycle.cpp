// TA-Lib's cycle indicators: Ehlers' dominant cycle of the prices, read from
// their Hilbert transform.
#include <cmath>
#include <numbers>

#include "ta/function.h"
#include "ta/hilbert.h"

namespace ta {
namespace {

constexpr const char* kGroup = "Cycle Indicators";
constexpr double kRadians = std::numbers::pi / 180.0;

// Steps the dominant cycle over the bars of x from the transform's start and
// calls emit(cycle, i, on) for each, on from bar begin on; answers begin (n
// when n <= begin).
template <class Emit>
std::size_t each_bar(const double* x, std::size_t n, std::size_t begin, Emit emit) {
    if (n <= begin) return n;
    const std::size_t start = begin == kCycleLookback ? kCycleStart : kHilbertStart;
    DominantCycle cycle(x, start);
    for (std::size_t i = start; i < n; ++i) {
        cycle.step(x, i);
        emit(cycle, i, i >= begin);
    }
    return begin;
}

std::size_t dcperiod(const Inputs& in, const double*, double* const* out) {
    return each_bar(in.real, in.n, kMamaLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        if (on) out[0][i] = c.hilbert().smooth_period();
    });
}

std::size_t phasor(const Inputs& in, const double*, double* const* out) {
    return each_bar(in.real, in.n, kMamaLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        if (!on) return;
        out[0][i] = c.hilbert().in_phase();
        out[1][i] = c.hilbert().quadrature();
    });
}

std::size_t dcphase(const Inputs& in, const double*, double* const* out) {
    return each_bar(in.real, in.n, kCycleLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        const double phase = c.phase();
        if (on) out[0][i] = phase;
    });
}

std::size_t sine(const Inputs& in, const double*, double* const* out) {
    return each_bar(in.real, in.n, kCycleLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        const double phase = c.phase();
        if (!on) return;
        out[0][i] = std::sin(phase * kRadians);
        out[1][i] = std::sin((phase + 45.0) * kRadians);
    });
}

// 1 in a trend, 0 in a cycle: a cycle while the sine and its lead have crossed
// within half a period, or while the phase turns at about the pace of the
// period (between 0.67 and 1.5 of 360 / period a bar); a trend whatever
// those say once the smoothed price is 1.5% or more away from the trend line.
std::size_t trendmode(const Inputs& in, const double*, double* const* out) {
    double sine_before = 0.0, lead_before = 0.0, phase_before = 0.0, days = 0.0;
    return each_bar(in.real, in.n, kCycleLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        const double phase = c.phase();
        const double sine = std::sin(phase * kRadians);
        const double lead = std::sin((phase + 45.0) * kRadians);
        const double trendline = c.trendline(in.real, i);
        const double period = c.hilbert().smooth_period();
        int trend = 1;
        if ((sine > lead && sine_before <= lead_before) ||
            (sine < lead && sine_before >= lead_before)) {
            days = 0.0;
            trend = 0;
        }
        days += 1.0;
        if (days < 0.5 * period) trend = 0;
        const double turn = phase - phase_before;
        if (period != 0.0 && turn > 0.67 * 360.0 / period && turn < 1.5 * 360.0 / period) trend = 0;
        const double smooth = c.hilbert().smooth();
        if (trendline != 0.0 && std::fabs((smooth - trendline) / trendline) >= 0.015) trend = 1;
        sine_before = sine;
        lead_before = lead;
        phase_before = phase;
        if (on) out[0][i] = trend;
    });
}

constexpr Output kValue{"real", OutputType::real};

const Function rows[] = {
    {"ht_dcperiod", kGroup, kReal, {}, {kValue}, dcperiod},
    {"ht_dcphase", kGroup, kReal, {}, {kValue}, dcphase},
    {"ht_phasor",
     kGroup,
     kReal,
     {},
     {{"inphase", OutputType::real}, {"quadrature", OutputType::real}},
     phasor},
    {"ht_sine",
     kGroup,
     kReal,
     {},
     {{"sine", OutputType::real}, {"leadsine", OutputType::real}},
     sine},
    {"ht_trendmode", kGroup, kReal, {}, {{"integer", OutputType::integer}}, trendmode},
};

}  // namespace

const std::span<const Function> kCycleFunctions{rows};

// The trend line is drawn over the prices, among the overlap studies.
std::size_t ht_trendline(const Inputs& in, const double*, double* const* out) {
    return each_bar(in.real, in.n, kCycleLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        const double trendline = c.trendline(in.real, i);
        if (on) out[0][i] = trendline;
    });
}

}  // namespace ta
