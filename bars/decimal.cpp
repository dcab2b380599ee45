// Exact decimal numbers.
#include "bars/decimal.h"

#include <cstdint>

namespace bars {

namespace {

using Wide = unsigned __int128;

// Gives 1 for an n of zero or less.
constexpr Wide power10(int n) {
    Wide p = 1;
    while (n-- > 0) p *= 10;
    return p;
}

// While digits is below 10^26 it has at most 26 digits, so one more still makes no more than the
// 27 kept.
constexpr Wide kRoom = power10(kKeptDigits - 1);

// The exponent of the text after e or E; a huge one is held at a bound
// that still tells zero from out of range.
bool exponent(std::string_view text, int& out) {
    std::size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';
    if (at == text.size()) return false;
    int value = 0;
    for (; at < text.size(); ++at) {
        if (text[at] < '0' || text[at] > '9') return false;
        // The value stops growing at six digits at most, so 1e99999999 can't overflow an int, yet
        // the characters left are still checked.
        if (value < 100000) value = value * 10 + (text[at] - '0');
    }
    out = negative ? -value : value;
    return true;
}

}  // namespace

bool parse_decimal(std::string_view text, Decimal& out) {
    out = Decimal{};
    std::size_t at = 0;
    if (at < text.size() && (text[at] == '+' || text[at] == '-')) out.negative = text[at++] == '-';
    bool any = false, fraction = false;
    // The first digits gather in 64 bits, the common case; the rest, if
    // any, in 128.
    std::uint64_t head = 0;
    int head_digits = 0;
    for (; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '.' && !fraction) {
            fraction = true;
            continue;
        }
        if (c < '0' || c > '9') break;
        any = true;
        const int digit = c - '0';
        // Leading zeros don't use up the 18 digits, which fit 64 bits, but after the point they do
        // lower the exponent: 0.05 ends as digits 5, exponent -2.
        if (head_digits < 18) {
            head = head * 10 + static_cast<unsigned>(digit);
            if (head) ++head_digits;
            if (fraction) --out.exponent;
            continue;
        }
        // The 19th digit moves head over once; the count of 19 then keeps the line after the loop
        // from overwriting digits.
        if (head_digits == 18) {
            out.digits = head;
            ++head_digits;
        }
        if (out.digits < kRoom) {
            out.digits = out.digits * 10 + static_cast<unsigned>(digit);
            if (fraction) --out.exponent;
        } else {
            // Beyond the digits kept: a whole-number digit still counts.
            if (!fraction) ++out.exponent;
            // Dropped zeros leave the value exact; a dropped nonzero digit makes to_int32 refuse
            // it.
            if (digit) out.lost = true;
        }
    }
    if (head_digits <= 18) out.digits = head;
    // A sign, a point or an exponent alone is no number.
    if (!any) return false;
    if (at == text.size()) return true;
    if (text[at] != 'e' && text[at] != 'E') return false;
    int shift = 0;
    if (!exponent(text.substr(at + 1), shift)) return false;
    out.exponent += shift;
    return true;
}

Fit to_int32(const Decimal& value, std::int64_t mul, std::int64_t div, std::int32_t& out) {
    // Zero leaves early, as the slow path would take 0e-20 for a nonzero value below one.
    if (value.digits == 0) {
        out = 0;
        return Fit::kOk;
    }
    // The common case in 64 bits: a short number with a few decimals.
    if (value.digits < (Wide{1} << 32) && value.exponent <= 0 && value.exponent >= -9) {
        const std::uint64_t limit =
            value.negative ? std::uint64_t{1} << 31 : (std::uint64_t{1} << 31) - 1;
        // This is below 2^62, and den is at most 10^18, so neither overflows. 12.345 at mul 100
        // gives 1234500 / 1000: whole is 1234, and 1234000 differs from num, so it is refused.
        const auto num = static_cast<std::uint64_t>(value.digits) * static_cast<std::uint64_t>(mul);
        std::uint64_t den = static_cast<std::uint64_t>(div);
        for (int e = value.exponent; e < 0; ++e) den *= 10;
        const std::uint64_t whole = num / den;
        if (whole > limit) return Fit::kOutOfRange;
        if (whole * den != num) return Fit::kNotWhole;
        const auto magnitude = static_cast<std::int64_t>(whole);
        // Negated in 64 bits, since 2^31 itself has no positive int32.
        out = static_cast<std::int32_t>(value.negative ? -magnitude : magnitude);
        return Fit::kOk;
    }
    const Wide limit = value.negative ? Wide{1} << 31 : (Wide{1} << 31) - 1;
    Wide num = value.digits * static_cast<Wide>(mul);  // below 10^36
    Wide den = static_cast<Wide>(div);
    for (int e = value.exponent; e > 0; --e) {
        // Testing before the multiplication leaves num room to grow by ten and ends the loop early
        // on a huge exponent.
        if (num > limit * den) return Fit::kOutOfRange;
        num *= 10;
    }
    for (int e = value.exponent; e < 0; ++e) {
        den *= 10;
        if (den > num) return Fit::kNotWhole;  // a nonzero value below one
    }
    if (num / den > limit) return Fit::kOutOfRange;
    if (num % den != 0 || value.lost) return Fit::kNotWhole;
    const auto magnitude = static_cast<std::int64_t>(num / den);
    out = static_cast<std::int32_t>(value.negative ? -magnitude : magnitude);
    return Fit::kOk;
}

}  // namespace bars
