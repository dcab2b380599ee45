// Writing the fields of a price file.
#include "bars/write.h"

#include <cstdio>
#include <cstring>

namespace bars {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }

bool needs_quotes(std::string_view field, char separator) {
    if (field.empty()) return false;
    if (is_blank(field.front()) || is_blank(field.back())) return true;
    for (char c : field) {
        if (c == separator || c == '"' || c == '\n' || c == '\r') return true;
    }
    return false;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Skips at most two digits.
void skip_digits(std::string_view text, std::size_t& at) {
    for (int n = 0; n < 2 && at < text.size() && is_digit(text[at]); ++n) ++at;
}

// Reads the conversion of a double that starts after a percent sign.
bool conversion(std::string_view text, std::size_t& at) {
    while (at < text.size() && std::strchr("-+ #0", text[at]) && text[at] != '\0') ++at;
    skip_digits(text, at);
    if (at < text.size() && text[at] == '.') skip_digits(text, ++at);
    if (at == text.size() || !std::strchr("fFeEgGaA", text[at]) || text[at] == '\0') return false;
    ++at;
    return true;
}

}  // namespace

bool is_double_format(std::string_view format) {
    int conversions = 0;
    for (std::size_t at = 0; at < format.size();) {
        if (format[at++] != '%') continue;
        if (at < format.size() && format[at] == '%') {
            ++at;
        } else if (!conversion(format, at) || ++conversions > 1) {
            return false;
        }
    }
    return conversions == 1;
}

void append_formatted(std::string& out, const std::string& format, double value, char separator) {
    // A conversion writes at most some 420 characters; only a long text
    // around it needs more room.
    char buffer[512];
    const int size = std::snprintf(buffer, sizeof buffer, format.c_str(), value);
    if (size < 0) return;
    const auto length = static_cast<std::size_t>(size);
    if (length < sizeof buffer) {
        append_field(out, std::string_view(buffer, length), separator);
        return;
    }
    std::string text(length + 1, '\0');
    std::snprintf(text.data(), text.size(), format.c_str(), value);
    text.resize(length);
    append_field(out, text, separator);
}

void append_field(std::string& out, std::string_view field, char separator) {
    if (!needs_quotes(field, separator)) {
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

bool append_scaled(std::string& out, std::int64_t value, std::int64_t divisor) {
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
