// Writing the fields of a price file.
#include "bars/write.h"

namespace bars {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool NeedsQuotes(std::string_view field, char separator) {
    if (field.empty()) return false;
    if (IsBlank(field.front()) || IsBlank(field.back())) return true;
    for (char c : field) {
        if (c == separator || c == '"' || c == '\n' || c == '\r') return true;
    }
    return false;
}

}  // namespace

void AppendField(std::string& out, std::string_view field, char separator) {
    if (!NeedsQuotes(field, separator)) {
        out.append(field);
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') out += '"';
        out += c;
    }
    out += '"';
}

bool AppendScaled(std::string& out, std::int64_t value, std::int64_t divisor) {
    const std::uint64_t magnitude = value < 0 ? std::uint64_t{0} - static_cast<std::uint64_t>(value)
                                              : static_cast<std::uint64_t>(value);
    const auto d = static_cast<std::uint64_t>(divisor);
    std::string fraction;
    // A fraction with a finite decimal form has at most as many digits as
    // the divisor's factors of 2 and 5, below 64.
    for (std::uint64_t rest = magnitude % d; rest != 0; rest %= d) {
        if (fraction.size() == 64) return false;
        rest *= 10;
        fraction += static_cast<char>('0' + rest / d);
    }
    if (value < 0) out += '-';
    out += std::to_string(magnitude / d);
    if (!fraction.empty()) out += '.' + fraction;
    return true;
}

}  // namespace bars
