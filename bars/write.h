// The fields of a price file written so that the reader gives them back.
#pragma once

#include <string>
#include <string_view>

namespace bars {

// Appends the field, in quotes when it holds the separator, a quote, a line
// end or blanks at its ends.
void AppendField(std::string& out, std::string_view field, char separator);

}  // namespace bars
