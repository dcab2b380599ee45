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

// Steps the dominant cycle over the bars of x from the transform's start, or
// from its state before bar `from`, and calls emit(cycle, i, on) for each, on
// from bar begin on; returns begin (n when n <= begin).  Each bar's state
// goes to the columns after the outputs: extra of them after the cycle's own.
template <int Outputs, class Emit>
std::size_t each_bar(const Inputs& in, double* const* columns, std::size_t from, std::size_t begin,
                     Emit emit) {
    const double* x = in.real;
    if (in.n <= begin) return in.n;
    double* const* state = columns + Outputs;
    const std::size_t start = begin == kCycleLookback ? kCycleStart : kHilbertStart;
    const std::size_t first = first_step(from, begin, start);
    DominantCycle cycle(x, start);
    if (first > start) cycle.load(x, state, first - 1, start);
    for (std::size_t i = first; i < in.n; ++i) {
        cycle.step(x, i);
        emit(cycle, i, i >= begin);
        cycle.save(state, i);
    }
    return begin;
}

constexpr int kCycleColumns = DominantCycle::kStateColumns;

std::size_t dcperiod(const Inputs& in, const double*, double* const* out, std::size_t from) {
    return each_bar<1>(in, out, from, kMamaLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        if (on) out[0][i] = c.hilbert().smooth_period();
    });
}

std::size_t phasor(const Inputs& in, const double*, double* const* out, std::size_t from) {
    return each_bar<2>(in, out, from, kMamaLookback, [&](DominantCycle& c, std::size_t i, bool on) {
        if (!on) return;
        out[0][i] = c.hilbert().in_phase();
        out[1][i] = c.hilbert().quadrature();
    });
}

std::size_t dcphase(const Inputs& in, const double*, double* const* out, std::size_t from) {
    return each_bar<1>(in, out, from, kCycleLookback,
                       [&](DominantCycle& c, std::size_t i, bool on) {
                           const double phase = c.phase();
                           if (on) out[0][i] = phase;
                       });
}

std::size_t sine(const Inputs& in, const double*, double* const* out, std::size_t from) {
    return each_bar<2>(in, out, from, kCycleLookback,
                       [&](DominantCycle& c, std::size_t i, bool on) {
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
// The bars since the last crossing are kept in a state column of their own;
// the phase before is the cycle's.
std::size_t trendmode(const Inputs& in, const double*, double* const* out, std::size_t from) {
    double* const days_kept = out[1 + kCycleColumns];
    const double* const phases = out[1 + Hilbert::kStateColumns];
    double sine_before = 0.0, lead_before = 0.0, phase_before = 0.0, days = 0.0;
    const std::size_t first = first_step(from, kCycleLookback, kCycleStart);
    if (first > kCycleStart) {
        phase_before = phases[first - 1];
        sine_before = std::sin(phase_before * kRadians);
        lead_before = std::sin((phase_before + 45.0) * kRadians);
        days = days_kept[first - 1];
    }
    return each_bar<1>(
        in, out, from, kCycleLookback, [&](DominantCycle& c, std::size_t i, bool on) {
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
            if (period != 0.0 && turn > 0.67 * 360.0 / period && turn < 1.5 * 360.0 / period)
                trend = 0;
            const double smooth = c.hilbert().smooth();
            if (trendline != 0.0 && std::fabs((smooth - trendline) / trendline) >= 0.015) trend = 1;
            sine_before = sine;
            lead_before = lead;
            phase_before = phase;
            days_kept[i] = days;
            if (on) out[0][i] = trend;
        });
}

// A row of the cycle's functions, with the cycle's state columns and
// `Extra` more.
template <Resume R, int Outputs, int Extra = 0>
constexpr Function cycle_row(const char* name, Output first, Output second = {}) {
    return recurrence<R, Outputs, kCycleColumns + Extra>(
        {name, kGroup, kReal, {}, {first, second}});
}

constexpr Function kRows[] = {
    cycle_row<dcperiod, 1>("ht_dcperiod", Output::other()),
    cycle_row<dcphase, 1>("ht_dcphase", Output::other()),
    cycle_row<phasor, 2>("ht_phasor", {"inphase", OutputType::kReal},
                         {"quadrature", OutputType::kReal}),
    cycle_row<sine, 2>("ht_sine", Output::ratio("sine"), Output::ratio("leadsine")),
    cycle_row<trendmode, 1, 1>("ht_trendmode", {"integer", OutputType::kInteger}),
};

}  // namespace

constinit const std::span<const Function> kCycleFunctions{kRows};

// The trend line is drawn over the prices, among the overlap studies.
std::size_t ht_trendline(const Inputs& in, const double*, double* const* out, std::size_t from) {
    return each_bar<1>(in, out, from, kCycleLookback,
                       [&](DominantCycle& c, std::size_t i, bool on) {
                           const double trendline = c.trendline(in.real, i);
                           if (on) out[0][i] = trendline;
                       });
}

}  // namespace ta
