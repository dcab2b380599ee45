// Every computation of the calculator at its usual parameters, at the newest
// bar of a 5,000-bar and of a 100,000-bar history, and the whole series of
// the ta functions whose loops go wide, in each build the processor runs.
// Each benchmark's label is a checksum of what it computes (the calculator's
// outputs at 500 bars spread over the history, a ta function's every
// column), which a change that keeps every value keeps.
#include "indicators/indicator_calc.h"
#include "ta/candle.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Times indicator computations over generated price bars and labels each result with a checksum of
// the outputs. Two families share the same bars: run times one calculator call at the newest bar,
// and run_ta times a ta function over whole columns in a chosen build. Bars are made once per
// length and kept, so both families read from the same history. Calculator results pass through
// the globals d, i64 and i32, which means that one computation must finish, and its outputs be
// hashed, before the next starts. main registers the benchmarks from the two tables and then hands
// control to the benchmark library.
struct Bars {
    indicators::Series open, high, low, close, volume;
};

// A reproducible random walk of daily bars: prices in cents around 100.00,
// the high and low around open and close, volumes in the hundred thousands.
Bars make_bars(int n) {
    Bars b;
    // The seed is fixed so that runs see the same bars and their checksums can be compared. Each
    // call of next moves the state on, so adding, dropping or reordering calls below changes the
    // bars that follow and the labels with them.
    std::uint64_t state = 42;
    auto next = [&](int range) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The upper bits are used because the low bits of a generator modulo a power of two repeat
        // after short periods. The result runs from 0 to range - 1, so range must be positive.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
    };
    int close = 10000;
    for (int i = 0; i < n; ++i) {
        // The open moves by -50 to 50 from the previous close, and the close by -100 to 100 from
        // the open.
        const int open = close + next(101) - 50;
        close = open + next(201) - 100;
        // The close is raised before top and bottom are taken, so the high and low still enclose
        // it.
        if (close < 100) close = 100;
        const int top = open > close ? open : close;
        const int bottom = open < close ? open : close;
        b.open.push_back(open);
        b.high.push_back(top + next(60));
        b.low.push_back(bottom - next(60));
        b.close.push_back(close);
        b.volume.push_back(100000 + next(900000));
    }
    return b;
}

const Bars& bars_of(std::int64_t n) {
    static std::map<std::int64_t, Bars> made;
    auto it = made.find(n);
    // References into a std::map survive later insertions, so a caller may keep its bars while
    // another length is added.
    if (it == made.end()) it = made.emplace(n, make_bars(static_cast<int>(n))).first;
    return it->second;
}

const indicators::IndicatorCalc calc;

using Computation = std::function<int(const Bars&, std::int64_t e)>;

// Output space shared by the entries of kComputations, each of which writes only the part it
// needs. The sizes fit the largest users: bollingerband fills six doubles and hlband three 32-bit
// integers. The values last only until the next call.
double d[6];
std::int64_t i64;
std::int32_t i32[3];

// FNV-1a over bytes, chained.
std::uint64_t mix(std::uint64_t hash, const void* bytes, std::size_t size) {
    const auto* p = static_cast<const unsigned char*>(bytes);
    // The exclusive or comes before the multiplication, so the order of the bytes counts. Passing
    // the previous result as hash joins several pieces into one checksum.
    for (std::size_t k = 0; k < size; ++k) hash = (hash ^ p[k]) * 1099511628211u;
    return hash;
}
// The usual 64-bit starting value of FNV-1a; a different one would change the labels.
constexpr std::uint64_t kHashStart = 14695981039346656037u;

std::string label(std::uint64_t hash) {
    // The text takes 9 characters for the word and its blank, 16 hex digits and a NUL, 26 in
    // total.
    char text[32];
    std::snprintf(text, sizeof text, "checksum %016llx", static_cast<unsigned long long>(hash));
    return text;
}

// The status and every output of the computation at 500 bars spread over
// the history, the newest among them.
std::uint64_t checksum(const Computation& compute, const Bars& b, std::int64_t n) {
    std::uint64_t hash = kHashStart;
    for (std::int64_t j = 0; j < 500 && j < n; ++j) {
        // Outputs are cleared before each call, so those a computation does not write are hashed
        // as zeros and not as leftovers of the one before.
        std::memset(d, 0, sizeof d);
        i64 = 0;
        std::memset(i32, 0, sizeof i32);
        // Steps back from the newest bar: with 5000 bars the step is 10 and the last index 4999 -
        // 4990 = 9; with 100000 it is 200 and the last index 199. Below 500 bars the step is 0 and
        // the newest bar is repeated. A nonzero status does not end the loop but goes into the
        // hash.
        const int status = compute(b, n - 1 - j * (n / 500));
        hash = mix(hash, &status, sizeof status);
        hash = mix(hash, d, sizeof d);
        hash = mix(hash, &i64, sizeof i64);
        hash = mix(hash, i32, sizeof i32);
    }
    return hash;
}

// The bars are fetched before the timed loop, so building them is not measured. One call ahead of
// the loop checks that the status is 0; after SkipWithError the loop does not run.
void run(benchmark::State& state, const Computation& compute) {
    const Bars& b = bars_of(state.range(0));
    const std::int64_t e = state.range(0) - 1;
    if (compute(b, e) != 0) state.SkipWithError("the computation failed");
    for (auto _ : state) benchmark::DoNotOptimize(compute(b, e));
    // The checksum overwrites the shared outputs and makes up to 500 more calls, so it has to stay
    // outside the timed loop.
    state.SetLabel(label(checksum(compute, b, state.range(0))));
}

// Each name doubles as the benchmark's name and repeats the parameters by hand, so the two must be
// changed together. An entry has to leave its results in d, i64 or i32, because checksum sees
// nothing else besides the status.
const std::pair<const char*, Computation> kComputations[] = {
    {"sma 25", [](const Bars& b, std::int64_t e) { return calc.sma(25, b.close, e, d); }},
    {"ema 25", [](const Bars& b, std::int64_t e) { return calc.ema(25, b.close, e, d); }},
    {"stdev 25", [](const Bars& b, std::int64_t e) { return calc.stdev(25, b.close, e, d); }},
    {"conv sma 5 25",
     [](const Bars& b, std::int64_t e) { return calc.conv(5, 25, 0, b.close, e, d); }},
    {"conv ema 5 25",
     [](const Bars& b, std::int64_t e) { return calc.conv(5, 25, 1, b.close, e, d); }},
    {"bollingerband 20",
     [](const Bars& b, std::int64_t e) {
         // Uses the whole of d; a computation with more doubles would need a larger array.
         return calc.bollingerband(20, b.close, e, &d[0], &d[1], &d[2], &d[3], &d[4], &d[5]);
     }},
    {"macd 12 26 9",
     [](const Bars& b, std::int64_t e) { return calc.macd(12, 26, 9, b.close, e, &d[0], &d[1]); }},
    {"momentum 10",
     [](const Bars& b, std::int64_t e) { return calc.momentum(10, b.close, e, &i64); }},
    {"roc 10", [](const Bars& b, std::int64_t e) { return calc.roc(10, b.close, e, d); }},
    {"rsi 14", [](const Bars& b, std::int64_t e) { return calc.rsi(14, b.open, b.close, e, d); }},
    {"psychological 12",
     [](const Bars& b, std::int64_t e) { return calc.psychological(12, b.close, e, d); }},
    {"rci 9", [](const Bars& b, std::int64_t e) { return calc.rci(9, b.close, e, d); }},
    {"stc_k 14",
     [](const Bars& b, std::int64_t e) { return calc.stc_k(14, b.high, b.low, b.close, e, d); }},
    {"stc_d 14 3",
     [](const Bars& b, std::int64_t e) { return calc.stc_d(14, 3, b.high, b.low, b.close, e, d); }},
    {"stc_sd 14 3 3",
     [](const Bars& b, std::int64_t e) {
         return calc.stc_sd(14, 3, 3, b.high, b.low, b.close, e, d);
     }},
    {"williams_r 14",
     [](const Bars& b, std::int64_t e) {
         return calc.williams_r(14, b.high, b.low, b.close, e, d);
     }},
    {"cci 20",
     [](const Bars& b, std::int64_t e) { return calc.cci(20, b.high, b.low, b.close, e, d); }},
    {"ultimate_osi 7",
     [](const Bars& b, std::int64_t e) {
         return calc.ultimate_osi(7, b.high, b.low, b.close, e, d);
     }},
    {"tr", [](const Bars& b, std::int64_t e) { return calc.tr(b.high, b.low, b.close, e, &i64); }},
    {"dmi 14 14",
     [](const Bars& b, std::int64_t e) {
         return calc.dmi(14, 14, b.high, b.low, b.close, e, &d[0], &d[1], &d[2], &d[3]);
     }},
    {"hlband 20",
     [](const Bars& b, std::int64_t e) {
         // These outputs are 32-bit, hence i32 and not d.
         return calc.hlband(20, b.high, b.low, e, &i32[0], &i32[1], &i32[2]);
     }},
    {"mfi 14", [](const Bars& b,
                  std::int64_t e) { return calc.mfi(14, b.high, b.low, b.close, b.volume, e, d); }},
    {"vr1 25", [](const Bars& b, std::int64_t e) { return calc.vr1(25, b.close, b.volume, e, d); }},
    {"vr2 25", [](const Bars& b, std::int64_t e) { return calc.vr2(25, b.close, b.volume, e, d); }},
    {"wvr 25", [](const Bars& b, std::int64_t e) { return calc.wvr(25, b.close, b.volume, e, d); }},
    {"wma 20", [](const Bars& b, std::int64_t e) { return calc.wma(20, b.close, e, d); }},
    {"vwma 20",
     [](const Bars& b, std::int64_t e) { return calc.vwma(20, b.close, b.volume, e, d); }},
    {"dema 10", [](const Bars& b, std::int64_t e) { return calc.dema(10, b.close, e, d); }},
    {"tema 10", [](const Bars& b, std::int64_t e) { return calc.tema(10, b.close, e, d); }},
    {"trix 15 9",
     [](const Bars& b, std::int64_t e) { return calc.trix(15, 9, b.close, e, &d[0], &d[1]); }},
    {"cmo 14", [](const Bars& b, std::int64_t e) { return calc.cmo(14, b.close, e, d); }},
    {"stochrsi 14 14",
     [](const Bars& b, std::int64_t e) { return calc.stochrsi(14, 14, b.open, b.close, e, d); }},
    {"atr 14",
     [](const Bars& b, std::int64_t e) { return calc.atr(14, b.high, b.low, b.close, e, d); }},
    {"keltner 20 2",
     [](const Bars& b,
        std::int64_t
            e) { return calc.keltner(20, 2.0, b.high, b.low, b.close, e, &d[0], &d[1], &d[2]); }},
    {"supertrend 10 3",
     [](const Bars& b,
        std::int64_t
            e) { return calc.supertrend(10, 3.0, b.high, b.low, b.close, e, &d[0], &i32[0]); }},
    {"sar 0.02 0.2",
     [](const Bars& b, std::int64_t e) { return calc.sar(0.02, 0.2, b.high, b.low, e, d); }},
    {"aroon 14",
     [](const Bars& b,
        std::int64_t e) { return calc.aroon(14, b.high, b.low, e, &d[0], &d[1], &d[2]); }},
    {"ichimoku 9 26 52",
     [](const Bars& b,
        std::int64_t
            e) { return calc.ichimoku(9, 26, 52, b.high, b.low, e, &d[0], &d[1], &d[2], &d[3]); }},
    {"obv", [](const Bars& b, std::int64_t e) { return calc.obv(b.close, b.volume, e, &i64); }},
    {"ad",
     [](const Bars& b, std::int64_t e) { return calc.ad(b.high, b.low, b.close, b.volume, e, d); }},
    {"cmf 20", [](const Bars& b,
                  std::int64_t e) { return calc.cmf(20, b.high, b.low, b.close, b.volume, e, d); }},
};

// The ta functions with wide loops, at their usual parameters, over a
// store's bars (whole numbers).
struct TaCall {
    // Looked up by ta_row when the benchmark runs, so a misspelt name shows up only then.
    const char* name;
    // Passed to the function as a bare pointer without a length: the order and the number of
    // values must be what that function reads.
    std::vector<double> params;
};
// Parameters are shown as whole numbers in the benchmark names, so two entries for one function
// need to differ in their whole parts, as the two hv rows do with 0 and 5.
const TaCall kTaCalls[] = {
    {"cci", {20}},
    {"stddev", {25, 1}},
    {"var", {25, 1}},
    {"rsi", {14}},
    {"cmo", {14}},
    {"mfi", {14}},
    {"ultosc", {7, 14, 28}},
    // hv's estimator is the value after its parameters: close, then yangzhang.
    {"hv", {10, 260, 0}},
    {"hv", {10, 260, 5}},
    {"rogerssatchell", {10, 260}},
    {"chop", {14}},
    {"fisher", {10}},
    {"frama", {16}},
};

// Searches the tables in the order listed and returns the first match.
const ta::Function& ta_row(std::string_view name) {
    for (auto table :
         {ta::kOverlapFunctions, ta::kMomentumFunctions, ta::kVolumeFunctions,
          ta::kVolatilityFunctions, ta::kPriceFunctions, ta::kCycleFunctions,
          ta::kStatisticFunctions, ta::kMathFunctions, ta::kTulipMomentumFunctions,
          ta::kAuthorOverlapFunctions, ta::kAuthorVolatilityFunctions, ta::kTtrVolatilityFunctions})
        for (const ta::Function& f : table)
            if (name == f.name) return f;
    // An unknown name ends the whole program, since there is no function to measure.
    std::abort();
}

// The same bars as doubles, one contiguous array per column, because ta::Inputs is given plain
// pointers to them.
struct TaBars {
    std::vector<double> open, high, low, close, volume;
};

// Converted once per length from bars_of and never erased, so the pointers that run_ta puts in its
// inputs stay valid while it runs.
const TaBars& ta_bars_of(std::int64_t n) {
    static std::map<std::int64_t, TaBars> made;
    auto it = made.find(n);
    if (it != made.end()) return it->second;
    const Bars& b = bars_of(n);
    const auto doubles = [](const indicators::Series& s) {
        return std::vector<double>(s.begin(), s.end());
    };
    return made
        .emplace(n, TaBars{doubles(b.open), doubles(b.high), doubles(b.low), doubles(b.close),
                           doubles(b.volume)})
        .first->second;
}

void run_ta(benchmark::State& state, const TaCall& call, ta::Build build) {
    const std::size_t n = static_cast<std::size_t>(state.range(0));
    const TaBars& b = ta_bars_of(state.range(0));
    const ta::Function& f = ta_row(call.name);
    ta::Inputs in;
    in.n = n;
    in.open = b.open.data();
    in.high = b.high.data();
    in.low = b.low.data();
    // A function that takes a single series through real is measured on the closes.
    in.close = in.real = b.close.data();
    in.volume = b.volume.data();
    in.candle = &ta::kDefaultCandleSettings;
    // Holds because make_bars produces integers only; bars with fractions would make this flag
    // untrue.
    in.whole = true;
    in.build = build;
    // One block holds the columns one after another, n values each: with n 100000, column 1 starts
    // at element 100000. It is allocated before the timed loop.
    std::vector<double> out(static_cast<std::size_t>(f.output_count()) * n, 0.0);
    // Sized for the largest number of outputs; only the first output_count() pointers are set.
    double* columns[ta::kMaxOutputs];
    for (int k = 0; k < f.output_count(); ++k) columns[k] = out.data() + k * n;
    for (auto _ : state) benchmark::DoNotOptimize(f.compute(in, call.params.data(), columns));
    // Clearing and computing once more makes the checksum rest on a single call, with zeros
    // wherever that call writes nothing.
    std::fill(out.begin(), out.end(), 0.0);
    const std::size_t begin = f.compute(in, call.params.data(), columns);
    // The returned value is hashed ahead of the columns, so a change in it alters the label even
    // when the columns are equal. As the build is not hashed, the labels of one call can be
    // compared across builds.
    std::uint64_t hash = mix(kHashStart, &begin, sizeof begin);
    state.SetLabel(label(mix(hash, out.data(), out.size() * sizeof(double))));
}

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [name, compute] : kComputations) {
        // The two arguments are history lengths and reach run as state.range(0), giving two
        // benchmarks per computation.
        benchmark::RegisterBenchmark(name, run, compute)->Arg(5000)->Arg(100000);
    }
    // The order matters: the loop below stops at the first build that compares greater than
    // widest_build(), so a wider one placed early would hide those after it.
    constexpr std::pair<ta::Build, const char*> kBuilds[] = {{ta::Build::kBaseline, "baseline"},
                                                             {ta::Build::kAvx2, "avx2"},
                                                             {ta::Build::kAvx512, "avx512"}};
    for (const TaCall& call : kTaCalls)
        for (const auto& [build, build_name] : kBuilds) {
            if (build > ta::widest_build()) break;
            std::string name = std::string("ta ") + call.name;
            // Gives names such as ta hv 10 260 5 avx2. The cast drops fractions, so 0.5 would
            // appear as 0.
            for (double p : call.params) name += " " + std::to_string(static_cast<int>(p));
            benchmark::RegisterBenchmark((name + " " + build_name).c_str(), run_ta, call, build)
                ->Arg(100000)
                ->Unit(benchmark::kMicrosecond);
        }
    // Registration comes first, so that the library's own options, such as a name filter, apply to
    // the full set. Initialize removes the options it knows from argv, and anything left over ends
    // the program with 1 before a benchmark runs.
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
