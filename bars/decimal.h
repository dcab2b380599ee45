// Decimal numbers read exactly, and turned into 32-bit integers at a scale
// only when that is exact: a price of 12.345 at a scale of 100 is no whole
// number of ticks and is refused, never rounded.
#pragma once

#include <cstdint>
#include <string_view>

namespace bars {

// The value digits x 10^exponent with its sign, from text such as 12.50,
// -0.5, +3, .25, 1.5e-3.
struct Decimal {
    bool negative = false;
    unsigned __int128 digits = 0;  // at most kKeptDigits significant digits
    int exponent = 0;
    bool lost = false;  // a nonzero digit beyond those kept: no exact value
};

inline constexpr int kKeptDigits = 27;

bool parse_decimal(std::string_view text, Decimal& out);

enum class Fit { kOk, kNotWhole, kOutOfRange };

// The value x mul / div (mul and div from 1 to 10^9) when that is a whole
// number and fits 32 bits.
Fit to_int32(const Decimal& value, std::int64_t mul, std::int64_t div, std::int32_t& out);

}  // namespace bars
