// Every computation of the calculator at its usual parameters, at the newest
// bar of a 5,000-bar and of a 100,000-bar history.
#include "indicators/indicator_calc.h"

#include <benchmark/benchmark.h>

#include <cstdint>
#include <functional>
#include <map>

namespace {

// Times indicator computations at the last bar of generated price histories. The main function
// registers each row of the table with Run at two history lengths; Run takes its bars from BarsOf,
// which builds a length on first request and keeps it, then calls the row over and over. All rows
// share one calculator and write into the same few output variables, whose values are not read
// back here.
struct Bars {
    Series open, high, low, close, volume;
};

// A reproducible random walk of daily bars: prices in cents around 100.00,
// the high and low around open and close, volumes in the hundred thousands.
Bars MakeBars(int n) {
    Bars b;
    // The fixed seed makes every run measure the same data, and the shorter history equals the
    // opening bars of the longer one. Adding, removing or reordering a draw changes all bars after
    // it.
    std::uint64_t state = 42;
    auto next = [&](int range) {
        state = state * 6364136223846793005u + 1442695040888963407u;
        // The low bits of such a generator repeat quickly, so the top 31 are used; the remainder
        // then fits an int. The answer is 0 to range - 1, and range must be positive.
        return static_cast<int>((state >> 33) % static_cast<std::uint64_t>(range));
    };
    int close = 10000;
    for (int i = 0; i < n; ++i) {
        // A draw of 80 after a close of 10000 opens at 10030.
        const int open = close + next(101) - 50;
        close = open + next(201) - 100;
        // Keeps the walk from drifting to zero or below at the close.
        if (close < 100) close = 100;
        const int top = open > close ? open : close;
        const int bottom = open < close ? open : close;
        b.open.push_back(open);
        // Widening outwards from the body keeps open and close within low and high: open 10030 and
        // close 9990 give a high of 10030 to 10089.
        b.high.push_back(top + next(60));
        b.low.push_back(bottom - next(60));
        b.close.push_back(close);
        b.volume.push_back(100000 + next(900000));
    }
    return b;
}

// References stay valid while other lengths are added, because a map does not move its elements.
const Bars& BarsOf(std::int64_t n) {
    static std::map<std::int64_t, Bars> made;
    auto it = made.find(n);
    if (it == made.end()) it = made.emplace(n, MakeBars(static_cast<int>(n))).first;
    return it->second;
}

const IndicatorCalc calc;

using Computation = std::function<int(const Bars&, std::int64_t e)>;

void Run(benchmark::State& state, const Computation& compute) {
    const Bars& b = BarsOf(state.range(0));
    const std::int64_t e = state.range(0) - 1;
    // This untimed call checks the status once; after an error is reported the loop below runs no
    // iterations.
    if (compute(b, e) != 0) state.SkipWithError("the computation failed");
    for (auto _ : state) benchmark::DoNotOptimize(compute(b, e));
}

// Six slots because bollingerband fills six outputs; the other rows use fewer.
double d[6];
std::int64_t i64;
std::int32_t i32[3];

// The numbers in a name repeat the arguments by hand, so change both together.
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
         return calc.hlband(20, b.high, b.low, e, &i32[0], &i32[1], &i32[2]);
     }},
    {"mfi 14", [](const Bars& b,
                  std::int64_t e) { return calc.mfi(14, b.high, b.low, b.close, b.volume, e, d); }},
    {"vr1 25", [](const Bars& b, std::int64_t e) { return calc.vr1(25, b.close, b.volume, e, d); }},
    {"vr2 25", [](const Bars& b, std::int64_t e) { return calc.vr2(25, b.close, b.volume, e, d); }},
    {"wvr 25", [](const Bars& b, std::int64_t e) { return calc.wvr(25, b.close, b.volume, e, d); }},
};

}  // namespace

int main(int argc, char** argv) {
    for (const auto& [name, compute] : kComputations) {
        // Each row yields two benchmarks, with the length appended to the name, as in sma 25/5000.
        benchmark::RegisterBenchmark(name, Run, compute)->Arg(5000)->Arg(100000);
    }
    benchmark::Initialize(&argc, argv);
    // Initialize has removed the flags it knows, so anything left over ends the program before a
    // measurement starts.
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
