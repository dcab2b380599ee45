// The fields of a price file written so that the reader gives them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bars {

// Appends the field, in quotes when it holds the separator, a quote, a line
// end or blanks at its ends.
void append_field(std::string& out, std::string_view field, char separator);

// Appends value / divisor as an exact decimal (12.5, -0.0025, 3); false,
// appending nothing, when it has no finite decimal form.
bool append_scaled(std::string& out, std::int64_t value, std::int64_t divisor);

// Whether a text is a format of one double as printf reads it: one
// conversion f F e E g G a or A, after optional flags (- + space # 0), a
// width and a precision of at most two digits each; any text around it,
// a percent sign written %%.
bool is_double_format(std::string_view format);

// Appends the double as the format (one is_double_format accepts) writes it,
// as a field.
void append_formatted(std::string& out, const std::string& format, double value, char separator);

}  // namespace bars
