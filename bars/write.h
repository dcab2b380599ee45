// The fields of a price file written so that the reader gives them back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace bars {

// Appends the field, in quotes when it holds the separator, a quote, a line
// end or blanks at its ends.
void AppendField(std::string& out, std::string_view field, char separator);

// Appends value / divisor as an exact decimal (12.5, -0.0025, 3); false,
// appending nothing, when it has no finite decimal form.
bool AppendScaled(std::string& out, std::int64_t value, std::int64_t divisor);

}  // namespace bars
