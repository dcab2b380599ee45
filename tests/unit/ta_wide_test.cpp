// The builds of the loops that go wide, for the machine's baseline, for AVX2
// and for AVX-512: every function of every group answers the same bits in
// each, under each of its choices, over a store's whole bars and over other
// doubles.
#include "ta/candle.h"
#include "ta/function.h"
#include "ta/wide.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

namespace {

// One bar is the same index in the five columns. answer() hands their raw data pointers to the
// function under test, so a Series must outlive that call.
struct Series {
    std::vector<double> open, high, low, close, volume;
};

// A random walk of whole prices near 2^31, flat stretches among them, or the
// same walk scaled to fractions.
Series walk(std::size_t n, bool whole) {
    // The fixed seed gives the same walk on every run. The draws do not depend on whole, so the
    // fractional walk is bar for bar the whole one divided by 1024.
    std::mt19937 random(5);
    Series s;
    double price = 2147400000.0;
    for (std::size_t i = 0; i < n; ++i) {
        // The first 40 bars of each 300 have equal open, high, low and close and no volume, which
        // drives zero ranges and zero sums through the functions.
        const bool flat = i % 300 < 40;
        const double open = price;
        if (!flat) price += static_cast<double>(random() % 301) - 150.0;
        const double high = std::max(open, price) + (flat ? 0 : random() % 40);
        const double low = std::min(open, price) - (flat ? 0 : random() % 40);
        // A power of two, so the scaling only shifts the exponent and adds no rounding of its own
        // to these prices.
        const double scale = whole ? 1.0 : 1.0 / 1024.0;
        s.open.push_back(open * scale);
        s.high.push_back(high * scale);
        s.low.push_back(low * scale);
        s.close.push_back(price * scale);
        s.volume.push_back(flat ? 0.0 : static_cast<double>(random() % 2000000));
    }
    return s;
}

// f's answer over s with its default parameters and the given choice.
std::vector<double> answer(const ta::Function& f, const Series& s, bool whole, ta::Build build,
                           int choice) {
    const std::size_t n = s.close.size();
    ta::Inputs in;
    in.n = n;
    in.open = s.open.data();
    in.high = s.high.data();
    in.low = s.low.data();
    in.close = s.close.data();
    in.volume = s.volume.data();
    in.real = s.close.data();
    in.real2 = s.open.data();
    in.candle = &ta::kDefaultCandleSettings;
    in.whole = whole;
    in.build = build;
    // The defaults fill the first param_count() slots and the choice goes into the slot right
    // after them. Slots beyond that stay unset.
    double params[ta::kMaxParams];
    for (int k = 0; k < f.param_count(); ++k) params[k] = f.params[k].fallback;
    if (f.choice.name) params[f.param_count()] = choice;
    // Volumes are 0 in flat stretches and reach up to 1999999 elsewhere, so the periods asked for
    // jump from bar to bar.
    if (std::string(f.name) == "mavp") in.real2 = s.volume.data();  // periods: clamped by mavp
    // The output columns lie end to end: with two outputs over 3000 bars, the second starts at
    // element 3000. The -1 fill makes a cell that no build writes compare equal instead of holding
    // chance contents.
    std::vector<double> out(static_cast<std::size_t>(f.output_count()) * n, -1.0);
    double* columns[ta::kMaxOutputs];
    for (int k = 0; k < f.output_count(); ++k) columns[k] = out.data() + k * n;
    f.compute(in, params, columns);
    return out;
}

TEST(TaWide, EveryFunctionAnswersTheSameBitsInEveryBuild) {
    const ta::Build widest = ta::widest_build();
    if (widest == ta::Build::kBaseline) GTEST_SKIP() << "no wider build here";
    for (bool whole : {true, false}) {
        const Series s = walk(3000, whole);
        for (auto table : {ta::kOverlapFunctions,
                           ta::kMomentumFunctions,
                           ta::kVolumeFunctions,
                           ta::kVolatilityFunctions,
                           ta::kPriceFunctions,
                           ta::kCycleFunctions,
                           ta::kStatisticFunctions,
                           ta::kMathFunctions,
                           ta::kPatternFunctions,
                           ta::kTulipOverlapFunctions,
                           ta::kTulipMomentumFunctions,
                           ta::kTulipVolumeFunctions,
                           ta::kTulipVolatilityFunctions,
                           ta::kTulipMathFunctions,
                           ta::kTechnicalOverlapFunctions,
                           ta::kTechnicalVolumeFunctions,
                           ta::kAuthorOverlapFunctions,
                           ta::kAuthorMomentumFunctions,
                           ta::kAuthorVolumeFunctions,
                           ta::kAuthorVolatilityFunctions,
                           ta::kAuthorStatisticFunctions,
                           ta::kAuthorMathFunctions,
                           ta::kTtrOverlapFunctions,
                           ta::kTtrMomentumFunctions,
                           ta::kTtrVolumeFunctions,
                           ta::kTtrVolatilityFunctions,
                           ta::kTtrStatisticFunctions})
            for (const auto& f : table)
                for (int choice = 0; choice == 0 || (f.choice.name && f.choice.values[choice]);
                     ++choice) {
                    // Choice 0 runs even for a function that has no choice. Later ones run until
                    // the null entry that ends the list of values, which is read only when the
                    // choice has a name.
                    const std::vector<double> baseline =
                        answer(f, s, whole, ta::Build::kBaseline, choice);
                    for (ta::Build b : {ta::Build::kAvx2, ta::Build::kAvx512}) {
                        // The break relies on the enum and this list both running from narrow to
                        // wide: where AVX2 is the widest, AVX-512 is never called.
                        if (b > widest) break;
                        const std::vector<double> wide = answer(f, s, whole, b, choice);
                        // Comparing bytes is stricter than ==: 0.0 and -0.0 differ, while a NaN
                        // matches a NaN of the same bits. The first mismatch ends the test.
                        ASSERT_EQ(
                            std::memcmp(wide.data(), baseline.data(), wide.size() * sizeof(double)),
                            0)
                            << f.name << " choice " << choice
                            << (whole ? " over whole bars" : " over fractions") << " in build "
                            << static_cast<int>(b);
                    }
                }
    }
}

}  // namespace
