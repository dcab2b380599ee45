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

}  // namespace bars
