// TA-Lib's overlap studies: averages and bands drawn over the prices.
#include "ta/function.h"
#include "ta/hilbert.h"
#include "ta/moving_average.h"

namespace ta {
namespace {

constexpr const char* kGroup = "Overlap Studies";
constexpr double kMaxPeriod = 100000;

constexpr Param period(double fallback, double min = 2) {
    return {"timeperiod", ParamType::integer, fallback, min, kMaxPeriod};
}
constexpr Param matype(const char* name = "matype") {
    return {name, ParamType::matype, kSma, kSma, kT3};
}
constexpr Output kLine{"real", OutputType::real};

int whole(double p) { return static_cast<int>(p); }

// A fixed average type over the one series, by its period.
template <MaType M>
std::size_t average(const Inputs& in, const double* p, double* const* out) {
    return moving_average(M, whole(p[0]), in.real, in.n, out[0]);
}

std::size_t ma(const Inputs& in, const double* p, double* const* out) {
    return moving_average(whole(p[1]), whole(p[0]), in.real, in.n, out[0]);
}

std::size_t tillson(const Inputs& in, const double* p, double* const* out) {
    return t3(whole(p[0]), p[1], in.real, in.n, out[0]);
}

std::size_t mesa(const Inputs& in, const double* p, double* const* out) {
    return mama(p[0], p[1], in.real, in.n, out[0], out[1]);
}

constexpr Param limit(const char* name, double fallback) {
    return {name, ParamType::real, fallback, 0.01, 0.99};
}

const Function rows[] = {
    {"dema", kGroup, kReal, {period(30)}, {kLine}, average<kDema>},
    {"ema", kGroup, kReal, {period(30)}, {kLine}, average<kEma>},
    {"kama", kGroup, kReal, {period(30)}, {kLine}, average<kKama>},
    {"mama",
     kGroup,
     kReal,
     {limit("fastlimit", kMamaFastLimit), limit("slowlimit", kMamaSlowLimit)},
     {{"mama", OutputType::real}, {"fama", OutputType::real}},
     mesa},
    {"ma", kGroup, kReal, {period(30, 1), matype()}, {kLine}, ma},
    {"sma", kGroup, kReal, {period(30)}, {kLine}, average<kSma>},
    {"t3",
     kGroup,
     kReal,
     {period(5), {"vfactor", ParamType::real, kT3VolumeFactor, 0, 1}},
     {kLine},
     tillson},
    {"tema", kGroup, kReal, {period(30)}, {kLine}, average<kTema>},
    {"trima", kGroup, kReal, {period(30)}, {kLine}, average<kTrima>},
    {"wma", kGroup, kReal, {period(30)}, {kLine}, average<kWma>},
};

}  // namespace

const std::span<const Function> kOverlapFunctions{rows};

}  // namespace ta
