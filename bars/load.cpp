// Reading a price file's text into bars.
#include "bars/load.h"

#include "bars/decimal.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <deque>

namespace bars {

namespace {

// What a column holds: one of the five fields, or a part of the time.
enum Role { kDate = kFieldCount, kTime, kDateTime, kIgnored };

// Indexed by Field, so the order must follow that enum.
const char* const kFieldNames[kFieldCount] = {"Open", "High", "Low", "Close", "Volume"};

// The cast to unsigned char matters: tolower is undefined for a negative char, which bytes above
// 127 can be.
std::string lowercase(std::string_view text) {
    std::string lower(text);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

// The role of a column from its name: any case, brackets as in <CLOSE>
// and stars after it allowed; a name that is none of the known ones
// ignores its column.
int role_of_name(std::string_view name) {
    // Marks of footnotes, as in Close*, point to no other column.
    while (!name.empty() && name.back() == '*') name.remove_suffix(1);
    // Stars are gone by now, so <CLOSE>* is known as close, while <CLOSE*> keeps its star and is
    // ignored.
    if (name.size() >= 2 && name.front() == '<' && name.back() == '>') {
        name = name.substr(1, name.size() - 2);
    }
    const std::string lower = lowercase(name);
    static const struct {
        const char* name;
        int role;
    } kNames[] = {
        {"open", kOpen},          {"high", kHigh},          {"low", kLow},
        {"close", kClose},        {"volume", kVolume},      {"vol", kVolume},
        {"date", kDate},          {"time", kTime},          {"datetime", kDateTime},
        {"date time", kDateTime}, {"timestamp", kDateTime},
    };
    for (const auto& row : kNames) {
        if (lower == row.name) return row.role;
    }
    return kIgnored;
}

// A tab that separates fields is no blank; trimming it would swallow empty fields at either end of
// a line.
bool is_blank(char c, char separator) { return (c == ' ' || c == '\t') && c != separator; }

std::string_view trim(std::string_view text, char separator) {
    while (!text.empty() && is_blank(text.front(), separator)) text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back(), separator)) text.remove_suffix(1);
    return text;
}

// A comma anywhere in the line wins over a tab, and a tab over a semicolon. A line with none of
// them is a single field, for which the comma serves as well.
char separator_of(std::string_view first_line) {
    if (first_line.find(',') != std::string_view::npos) return ',';
    if (first_line.find('\t') != std::string_view::npos) return '\t';
    if (first_line.find(';') != std::string_view::npos) return ';';
    return ',';
}

std::string decimal_text(std::int64_t value) { return std::to_string(value); }

// Reads the text once, line by line. The first line with content settles the separator, the width
// and the columns; each row after it goes through split, then row, which reads the fields split
// has left in fields_. The text, options, out and error are held by view or reference and must
// outlive the reader.
class Reader {
public:
    Reader(std::string_view text, const LoadOptions& options, LoadedBars& out, LoadError& error)
        : text_(text), options_(options), out_(out), error_(error) {}

    // False comes with error_ filled at the first fault, and out_ may then hold the rows read
    // before it, in the file's order.
    bool run() {
        // A UTF-8 byte order mark would otherwise become part of the first column's name, and that
        // column would go unknown.
        if (text_.substr(0, 3) == "\xEF\xBB\xBF") at_ = 3;
        std::string_view line;
        // A text of nothing but blank lines is no fault: it gives no bars.
        if (!next_content(line)) return true;
        // Must come before split, which cuts at separator_. A separator from the options is kept
        // as given.
        if (!separator_) separator_ = separator_of(line);
        if (!split(line)) return false;
        if (!columns(line)) return false;
        reserve();
        // fields_ still holds the first line's split, so row can take it without splitting again.
        if (first_is_data_ && !row(line)) return false;
        while (next_content(line)) {
            if (!split(line) || !row(line)) return false;
        }
        // Rows were stored as they came; a newest-first file is turned over whole, times and
        // fields alike, to keep them matched by index.
        if (direction_ < 0) {
            for (auto& field : out_.fields) std::reverse(field.begin(), field.end());
            std::reverse(out_.times.begin(), out_.times.end());
        }
        out_.clock = clock_of(out_.times);
        return true;
    }

private:
    std::string_view text_;
    const LoadOptions& options_;
    LoadedBars& out_;
    LoadError& error_;
    // Relies on options_ being declared above it, since members are initialized in the order of
    // their declaration.
    char separator_ = options_.separator;
    std::size_t at_ = 0;
    std::size_t line_ = 0;
    // The columns: the index of each field and time part, or -1.
    int field_column_[kFieldCount] = {-1, -1, -1, -1, -1};
    // date_column_ also holds a column with date and time in one; time_column_ is then -1 unless
    // there is a separate time of day as well.
    int date_column_ = -1, time_column_ = -1;
    // Used in messages only: the header's names where there is a header, else those given in the
    // options.
    std::vector<std::string> names_;
    std::size_t width_ = 0;
    bool first_is_data_ = false;
    // The fields of the current line; unquoted ones point into the text.
    std::vector<std::string_view> fields_;
    // fields_ keeps views into these strings, so a later quoted field on the same line must not
    // move them. Each string is used again by the next line, which ends the life of the older
    // views.
    std::deque<std::string> unquoted_;  // grows without moving its strings
    int direction_ = 0;                 // +1 ascending, -1 descending, 0 not yet known
    std::size_t previous_line_ = 0;
    TimeReader times_;

    // Returns false in every case, so that callers can report and leave in one statement. A column
    // of -1 names none; a column with no name is given by its number, counted from 1.
    bool fail(int column, std::string message) {
        error_.line = line_;
        if (column >= 0) {
            const auto c = static_cast<std::size_t>(column);
            error_.column =
                c < names_.size() && !names_[c].empty() ? names_[c] : decimal_text(c + 1);
        }
        error_.message = std::move(message);
        return false;
    }

    // The next line that holds more than blanks, without its line end.
    bool next_content(std::string_view& line) {
        while (at_ < text_.size()) {
            const char* start = text_.data() + at_;
            const void* end = std::memchr(start, '\n', text_.size() - at_);
            // The last line may lack a newline; it then runs to the end of the text, and at_ stops
            // there.
            const std::size_t length =
                end ? static_cast<std::size_t>(static_cast<const char*>(end) - start)
                    : text_.size() - at_;
            line = std::string_view(start, length);
            at_ += length + (end ? 1 : 0);
            // Blank lines count too, so that line_ agrees with the line numbers an editor shows.
            ++line_;
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            // Blankness depends on the separator: in a tab-separated file a line of tabs is a row
            // of empty fields, not a blank line.
            if (!trim(line, separator_).empty()) return true;
        }
        return false;
    }

    // Splits the line into fields_, each without its blanks and quotes.
    bool split(std::string_view line) {
        // Gives at least one field. A separator at the end of the line adds an empty last one:
        // a,b, splits into three fields.
        fields_.clear();
        const char separator = separator_;
        std::size_t at = 0;
        while (true) {
            std::size_t end = at;
            while (end < line.size() && line[end] != separator && line[end] != '"') ++end;
            std::string_view field = trim(line.substr(at, end - at), separator);
            if (end < line.size() && line[end] == '"') {
                // Only blanks may stand before an opening quote. They were trimmed away, so
                // anything left in field is text the quote interrupts.
                if (!field.empty()) {
                    return fail(static_cast<int>(fields_.size()),
                                "a quote inside the field " + quote_text(line.substr(at)));
                }
                if (!quoted(line, end, field)) return false;
            }
            fields_.push_back(field);
            // end is at a separator or past the line here; quoted has moved it over the quoted
            // text, so separators inside the quotes don't split.
            if (end >= line.size()) return true;
            at = end + 1;
        }
    }

    // A field in quotes from the quote at `at`, doubled quotes standing for
    // one; `at` ends at the separator after it or at the end of the line.
    bool quoted(std::string_view line, std::size_t& at, std::string_view& field) {
        const std::size_t index = fields_.size();
        // The string is chosen by the field's index, so no two fields of a line share one. Growing
        // at the back leaves the earlier strings, and the views into them, in place.
        if (unquoted_.size() <= index) unquoted_.resize(index + 1);
        std::string& text = unquoted_[index];
        text.clear();
        const std::size_t open = at++;
        while (true) {
            if (at >= line.size()) {
                return fail(static_cast<int>(index),
                            "no closing quote in " + quote_text(line.substr(open)));
            }
            if (line[at] == '"') {
                // Two quotes in a row are one quote of the text, so "a""b" reads as a"b; a quote
                // followed by anything else closes the field.
                if (at + 1 < line.size() && line[at + 1] == '"') {
                    text += '"';
                    at += 2;
                    continue;
                }
                ++at;
                break;
            }
            text += line[at++];
        }
        while (at < line.size() && is_blank(line[at], separator_)) ++at;
        if (at < line.size() && line[at] != separator_) {
            return fail(static_cast<int>(index),
                        "text after the closing quote in " + quote_text(line.substr(open)));
        }
        // Blanks inside the quotes are kept, unlike those around an unquoted field.
        field = text;
        return true;
    }

    // The columns from the first line: the header's names, or -columns.
    bool columns(std::string_view line) {
        // Every later row must have exactly this many fields.
        width_ = fields_.size();
        std::vector<int> roles;
        if (options_.columns.empty()) {
            for (std::string_view name : fields_) roles.push_back(role_of_name(name));
            names_.assign(fields_.begin(), fields_.end());
        } else {
            for (const std::string& name : options_.columns) {
                roles.push_back(role_of_name(name));
                names_.push_back(name);
            }
        }
        // The same role given twice fails here, before any row is read, so each slot ends with one
        // column at most.
        for (std::size_t c = 0; c < roles.size(); ++c) {
            if (!assign(roles[c], static_cast<int>(c), line)) return false;
        }
        // A lone time column is treated as the whole time: after the swap read_time parses it as
        // date and clock together.
        if (date_column_ < 0 && time_column_ >= 0) std::swap(date_column_, time_column_);
        if (!options_.columns.empty()) {
            // More names than fields would let read_time index past fields_, so this comes before
            // the trial below. Fewer names are accepted, and the fields beyond them are ignored.
            if (roles.size() > width_) {
                return fail(-1, "-columns names " +
                                    decimal_text(static_cast<std::int64_t>(roles.size())) +
                                    " columns where the first line " + quote_text(line) + " has " +
                                    decimal_text(static_cast<std::int64_t>(width_)));
            }
            // A first line whose time is no time is the header.
            Time time;
            // The trial runs without reporting, so a header leaves no error behind. The test of
            // date_column_ guards the index in read_time; with no date column, required fails just
            // below.
            first_is_data_ = date_column_ >= 0 && read_time(time, false);
            if (!first_is_data_) names_.assign(fields_.begin(), fields_.end());
        }
        return required(line);
    }

    // Date and datetime share a slot, so a file with both has a second time column and is refused.
    // An ignored role has no slot and may repeat.
    bool assign(int role, int column, std::string_view line) {
        int* slot = nullptr;
        if (role < kFieldCount) slot = &field_column_[role];
        if (role == kDate || role == kDateTime) slot = &date_column_;
        if (role == kTime) slot = &time_column_;
        if (!slot) return true;
        if (*slot >= 0) {
            return fail(column, "a second " +
                                    std::string(role < kFieldCount ? kFieldNames[role] : "time") +
                                    " column" + " in " + quote_text(line));
        }
        *slot = column;
        return true;
    }

    bool required(std::string_view line) {
        const std::string where =
            options_.columns.empty() ? " in the header " + quote_text(line) : " in -columns";
        if (date_column_ < 0) {
            return fail(
                -1,
                "no time column (Date, Time, Datetime or Timestamp)" + where +
                    (options_.columns.empty() ? ": a file without a header needs -columns" : ""));
        }
        // Covers the entries before kVolume, the four prices, to give one message when all are
        // absent; the loop below then names the first single field that is missing.
        if (std::all_of(field_column_, field_column_ + kVolume, [](int c) { return c < 0; })) {
            return fail(-1, "no price column (Open, High, Low or Close)" + where);
        }
        for (int f = 0; f < kFieldCount; ++f) {
            if (field_column_[f] < 0) {
                return fail(-1, "no " + std::string(kFieldNames[f]) + " column" + where);
            }
        }
        return true;
    }

    // Counts the newlines still ahead, plus one. It is an estimate: blank lines make it too high,
    // and a low count costs only a regrowth.
    void reserve() {
        std::size_t lines = 1;
        for (const char *p = text_.data() + at_, *end = text_.data() + text_.size();
             (p = static_cast<const char*>(
                  std::memchr(p, '\n', static_cast<std::size_t>(end - p))));
             ++p) {
            ++lines;
        }
        for (auto& field : out_.fields) field.reserve(lines);
        out_.times.reserve(lines);
    }

    // The time of the current line; with report, a fault is the error.
    bool read_time(Time& time, bool report) {
        // Needs date_column_ to be set, and fields_ to reach both time columns; row checks the
        // width first for that reason.
        const std::string_view date = fields_[static_cast<std::size_t>(date_column_)];
        if (time_column_ < 0) {
            if (times_.time(date, time)) return true;
            // Without report the && stops before fail, so the answer is false and error_ stays
            // untouched.
            return report && fail(date_column_, quote_text(date) + kNotATime);
        }
        const std::string_view clock = fields_[static_cast<std::size_t>(time_column_)];
        std::int64_t days = 0, seconds = 0;
        if (!times_.date(date, days))
            return report && fail(date_column_, quote_text(date) + kNotADate);
        if (!parse_clock(clock, seconds, time.clock)) {
            return report && fail(time_column_, quote_text(clock) + kNotAClock);
        }
        // Day 2 with 34200 seconds gives 2 * 86400 + 34200 = 207000.
        time.seconds = days * 86400 + seconds;
        return true;
    }

    static constexpr const char* kNotATime =
        " is not a time (2004-08-19, 2020-01-02 09:30, 2020-01-02T09:30:15 or 19-Aug-04)";
    static constexpr const char* kNotADate = " is not a date (2004-08-19, 20040819 or 19-Aug-04)";
    static constexpr const char* kNotAClock = " is not a time of day (09:30, 09:30:15 or 093015)";

    bool row(std::string_view line) {
        // The column reported is the first one missing or the first one too many: with a width of
        // 6, a row of 4 fields points to the fifth column and a row of 8 to the seventh.
        if (fields_.size() != width_) {
            const bool short_row = fields_.size() < width_;
            return fail(static_cast<int>(short_row ? fields_.size() : width_),
                        std::string(short_row ? "missing: " : "one field too many: ") + "the row " +
                            quote_text(line) + " has " +
                            decimal_text(static_cast<std::int64_t>(fields_.size())) +
                            " fields where the first line has " +
                            decimal_text(static_cast<std::int64_t>(width_)));
        }
        Time time;
        if (!read_time(time, true)) return false;
        std::int32_t values[kFieldCount];
        for (int f = 0; f < kFieldCount; ++f) {
            if (!value(f, values[f])) return false;
        }
        if (!order(time)) return false;
        // Nothing is stored until the time, all five values and the order have passed, so the
        // fields and times keep one length.
        for (int f = 0; f < kFieldCount; ++f) out_.fields[f].push_back(values[f]);
        out_.times.push_back(time.seconds);
        previous_line_ = line_;
        return true;
    }

    // The first two bars set the direction and each later bar must keep it. Times 10, 20, 30 or
    // 30, 20, 10 pass; 10, 20, 15 fails at the third, and an equal time fails in either direction.
    bool order(const Time& time) {
        if (out_.times.empty()) return true;
        const std::int64_t previous = out_.times.back();
        const int step = time.seconds > previous ? 1 : -1;
        if (time.seconds != previous && (direction_ == 0 || direction_ == step)) {
            direction_ = step;
            return true;
        }
        std::string now(fields_[static_cast<std::size_t>(date_column_)]);
        if (time_column_ >= 0) {
            now += ' ';
            now += fields_[static_cast<std::size_t>(time_column_)];
        }
        char before[kTimeTextSize];
        const std::string then(before, format_time(previous, time.clock, before));
        std::string line(" of line ");
        line += decimal_text(static_cast<std::int64_t>(previous_line_));
        if (time.seconds == previous)
            return fail(date_column_, quote_text(now) + " repeats the time" + line);
        // direction_ can't be 0 here, since a first unequal time was accepted above.
        return fail(date_column_, quote_text(now) + " follows " + then + line +
                                      " in a file whose times " +
                                      (direction_ > 0 ? "ascend" : "descend"));
    }

    bool value(int f, std::int32_t& out) {
        const int column = field_column_[f];
        const std::string_view text = fields_[static_cast<std::size_t>(column)];
        Decimal number;
        if (!parse_decimal(text, number))
            return fail(column, quote_text(text) + " is not a number");
        const bool volume = f == kVolume;
        // Prices are multiplied and volumes divided: 12.5 at a scale of 10000 is stored as 125000,
        // and a volume of 1500 at a volume scale of 100 as 15, while 1550 is refused as not whole.
        const std::int64_t mul = volume ? 1 : options_.scale;
        const std::int64_t div = volume ? options_.volume_scale : 1;
        const Fit fit = to_int32(number, mul, div, out);
        if (fit == Fit::kOk) return true;
        return fail(column, quote_text(text) +
                                (volume ? volume_fault(number, fit) : price_fault(number, fit)));
    }

    std::string price_fault(const Decimal& number, Fit fit) const {
        const std::string at = " at -scale " + decimal_text(options_.scale);
        std::int32_t ignored = 0;
        if (fit == Fit::kNotWhole) {
            // Tries larger scales by tens, up to the 10^9 that to_int32 takes, and offers the
            // first that is both whole and in range: 12.345 at 100 is answered with 1000.
            for (std::int64_t s = options_.scale * 10; s <= 1000000000; s *= 10) {
                if (to_int32(number, s, 1, ignored) == Fit::kOk) {
                    return " is not a whole number of ticks" + at + " (-scale " + decimal_text(s) +
                           " makes it whole)";
                }
            }
            return " is not a whole number of ticks" + at;
        }
        // Looks for range only, so a scale offered here may still leave the price not whole.
        // 300000 at 10000 is 3000000000, too large; at 1000 it is 300000000, which fits.
        for (std::int64_t s = options_.scale / 10; s >= 1; s /= 10) {
            if (to_int32(number, s, 1, ignored) != Fit::kOutOfRange) {
                return " does not fit 32 bits" + at + " (-scale " + decimal_text(s) +
                       " would fit it)";
            }
        }
        return " does not fit 32 bits at any -scale";
    }

    std::string volume_fault(const Decimal& number, Fit fit) const {
        const std::string at = " at -volumescale " + decimal_text(options_.volume_scale);
        std::int32_t ignored = 0;
        if (fit == Fit::kNotWhole) return " is not a whole number" + at;
        // Goes up where prices go down, because volume is divided: 3000000000 at 1 doesn't fit,
        // and 10 is offered, for 300000000.
        for (std::int64_t v = options_.volume_scale * 10; v <= 1000000000; v *= 10) {
            if (to_int32(number, 1, v, ignored) != Fit::kOutOfRange) {
                return " does not fit 32 bits" + at + " (-volumescale " + decimal_text(v) +
                       " would fit it)";
            }
        }
        return " does not fit 32 bits at any -volumescale";
    }
};

}  // namespace

int field_of_name(std::string_view name) {
    const int role = role_of_name(name);
    // The roles for times and ignored columns lie from kFieldCount up, so this one comparison
    // sorts out the fields.
    return role < kFieldCount ? role : -1;
}

Clock clock_of(const std::vector<std::int64_t>& times) {
    Clock clock = Clock::kNone;
    for (std::int64_t seconds : times) {
        // One time with odd seconds settles it, so the scan stops; minutes must wait for the rest.
        // Times below zero work too, as only a remainder of zero matters. An empty list gives
        // kNone.
        if (seconds % 60 != 0) return Clock::kSeconds;
        if (seconds % 86400 != 0) clock = Clock::kMinutes;
    }
    return clock;
}

std::string quote_text(std::string_view text) {
    constexpr std::size_t kShown = 60;
    const bool cut = text.size() > kShown;
    std::string quoted(1, '"');
    // Takes at most 60 bytes: a text of 60 is shown whole, one of 61 as its first 60 and three
    // dots.
    quoted.append(text.substr(0, kShown));
    quoted.append(cut ? "...\"" : "\"");
    return quoted;
}

bool load_bars(std::string_view text, const LoadOptions& options, LoadedBars& out,
               LoadError& error) {
    // Clears what an earlier load left in out. The error is written only on a fault, so it has
    // meaning only after false.
    out = LoadedBars{};
    return Reader(text, options, out, error).run();
}

}  // namespace bars
