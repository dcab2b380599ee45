// TA-Lib's price transforms: averages of a bar's own prices.
#include "ta/bar_quantities.h"
#include "ta/function.h"
#include "ta/per_bar.h"

namespace ta {

namespace {

// Each function averages prices of bar i alone, and per_bar runs it over the whole series from bar
// 0, so no state passes between bars. The table pairs each function with its name and inputs.
double average_price(const Inputs& in, std::size_t i) {
    return (in.open[i] + in.high[i] + in.low[i] + in.close[i]) / 4.0;
}
double median_price(const Inputs& in, std::size_t i) { return (in.high[i] + in.low[i]) / 2.0; }
// The close counts twice.
double weighted_close(const Inputs& in, std::size_t i) {
    return (in.high[i] + in.low[i] + in.close[i] * 2.0) / 4.0;
}

constexpr const char* kGroup = "Price Transform";
constexpr Output kValue{"real"};

// The price flags name the series a row's function reads, so a change to a formula's inputs has to
// be made here too.
constexpr Function kRows[] = {
    {"avgprice",
     kGroup,
     kOpen | kHigh | kLow | kClose,
     {},
     {kValue},
     per_bar<average_price>,
     kPerBar},
    {"medprice", kGroup, kHigh | kLow, {}, {kValue}, per_bar<median_price>, kPerBar},
    {"typprice", kGroup, kHigh | kLow | kClose, {}, {kValue}, per_bar<typical_price>, kPerBar},
    {"wclprice", kGroup, kHigh | kLow | kClose, {}, {kValue}, per_bar<weighted_close>, kPerBar},
};

}  // namespace

constinit const std::span<const Function> kPriceFunctions{kRows};

}  // namespace ta
