// Reading and writing the times of bars.
#include "bars/times.h"

#include <cctype>
#include <cstring>

namespace bars {

namespace {

// Turns the text of a date or time into days or seconds since 1970-01-01 and back. The parsers
// share a Scanner: parse_date picks a date form from the width of the leading run of digits,
// parse_clock reads the time of day, and parse_time tries a bare date, an epoch count, then a
// split into date and clock. Dates reach day numbers through make_date, which checks the ranges
// before days_of_date computes; date_of_days goes the other way. TimeReader and TimeWriter put a
// one-entry memory of the last date in front of that work.
constexpr std::int64_t kDay = 86400;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// A cursor over a text: reads runs of digits, letters and single characters.
class Scanner {
public:
    explicit Scanner(std::string_view text) : text_(text) {}
    bool done() const { return at_ == text_.size(); }
    // The end reads as a NUL, which is neither a digit nor a character the parsers ask for, so
    // their loops stop there without a bounds test.
    char peek() const { return done() ? '\0' : text_[at_]; }
    bool take(char c) {
        if (peek() != c) return false;
        ++at_;
        return true;
    }
    // A run of min to max digits, as a number.
    bool digits(std::size_t min, std::size_t max, std::int64_t& value,
                std::size_t* count = nullptr) {
        std::size_t n = 0;
        value = 0;
        while (n < max && is_digit(peek())) {
            value = value * 10 + (text_[at_++] - '0');
            ++n;
        }
        if (count) *count = n;
        // A run longer than max fails instead of being cut: with max 2, 123 reads 12 and returns
        // false. The cursor stays after the digits read even on failure, and value and count keep
        // what was read.
        return n >= min && !(n == max && is_digit(peek()));
    }
    std::string_view rest() const { return text_.substr(at_); }

private:
    std::string_view text_;
    std::size_t at_ = 0;
};

int days_in_month(std::int64_t year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = year % 4 == 0 && (year % 100 != 0 || year % 400 == 0);
    return month == 2 && leap ? 29 : days[month - 1];
}

// The month is tested before days_in_month uses it as a table index, so the order of the
// conditions matters. On failure days is left as it was.
bool make_date(std::int64_t year, std::int64_t month, std::int64_t day, std::int64_t& days) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 ||
        day > days_in_month(year, static_cast<int>(month))) {
        return false;
    }
    days = days_of_date(year, static_cast<int>(month), static_cast<int>(day));
    return true;
}

// The month of a three-letter English name in any case, or 0.
int month_of_name(std::string_view name) {
    static const char names[] = "janfebmaraprmayjunjulaugsepoctnovdec";
    if (name.size() != 3) return 0;
    char lower[3];
    for (int i = 0; i < 3; ++i) {
        lower[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(name[i])));
    }
    for (int m = 0; m < 12; ++m) {
        if (names[3 * m] == lower[0] && names[3 * m + 1] == lower[1] &&
            names[3 * m + 2] == lower[2]) {
            return m + 1;
        }
    }
    return 0;
}

// 2004-08-19, 2004/8/19.
bool iso_date(Scanner& in, std::int64_t year, std::int64_t& days) {
    // The year is already consumed. The first separator must also be the second, so 2004-8/19 is
    // refused.
    const char separator = in.peek();
    if (separator != '-' && separator != '/') return false;
    std::int64_t month = 0, day = 0;
    in.take(separator);
    return in.digits(1, 2, month) && in.take(separator) && in.digits(1, 2, day) && in.done() &&
           make_date(year, month, day, days);
}

// 19-Aug-04, 19-Aug-2004, 19 Aug 2004.
bool day_month_year(Scanner& in, std::int64_t day, std::int64_t& days) {
    const char separator = in.peek();
    if (separator != '-' && separator != ' ') return false;
    in.take(separator);
    std::string_view rest = in.rest();
    const int month = month_of_name(rest.substr(0, 3));
    if (!month) return false;
    // A month was found, so rest has at least three characters and this substr cannot throw.
    Scanner year_in(rest.substr(3));
    std::int64_t year = 0;
    std::size_t width = 0;
    if (!year_in.take(separator) || !year_in.digits(2, 4, year, &width) || !year_in.done() ||
        width == 3) {
        return false;
    }
    // The width decides, not the value: 04 becomes 2004 and 38 becomes 1938, but 0004 stays the
    // year 4.
    if (width == 2) year += year < 38 ? 2000 : 1900;
    return make_date(year, month, day, days);
}

// An offset from UTC after a clock time: Z, +01, +01:00, -0500.
bool offset(Scanner& in) {
    if (in.done() || in.take('Z')) return in.done();
    if (!in.take('+') && !in.take('-')) return false;
    std::int64_t hours = 0, minutes = 0;
    std::size_t width = 0;
    // The digits may hold hours alone or hours and minutes: 0500 is read as 500, then split into 5
    // and 0. For 01:00 the run stops at the colon with width 2.
    if (!in.digits(2, 4, hours, &width) || width == 3) return false;
    if (width == 4) {
        minutes = hours % 100;
        hours /= 100;
    } else if (in.take(':') && !in.digits(2, 2, minutes)) {
        return false;
    }
    return in.done() && hours < 24 && minutes < 60;
}

// Seconds (9 or 10 digits) or whole seconds in milliseconds (12 or 13
// digits) since 1970-01-01 00:00 UTC.
bool epoch(std::string_view text, Time& time) {
    const std::size_t n = text.size();
    if (n != 9 && n != 10 && n != 12 && n != 13) return false;
    std::int64_t value = 0;
    for (char c : text) {
        if (!is_digit(c)) return false;
        value = value * 10 + (c - '0');
    }
    if (n >= 12) {
        // 1577957400000 gives 1577957400, while 1577957400500 is refused because Time has no room
        // for the half second.
        if (value % 1000 != 0) return false;
        value /= 1000;
    }
    time = {value, Clock::kSeconds};
    return true;
}

}  // namespace

// Years are counted from March, so a leap day is the last day of its year, and are grouped in eras
// of 400 years, or 146097 days. For 1970-01-01, y is 1969, era 4, yoe 369, doy 306 and doe 135080;
// 584388 + 135080 - 719468 is 0.
std::int64_t days_of_date(std::int64_t year, int month, int day) {
    const std::int64_t y = year - (month <= 2);
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // Counts the days before the month with March as 0: April gives 155 / 5 = 31 and May 308 / 5 =
    // 61.
    const std::int64_t doy = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

CivilDate date_of_days(std::int64_t days) {
    const std::int64_t z = days + 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    // The corrections take out leap days before dividing by 365. On an era's last day, 146096,
    // they leave 145999 and so year 399; a plain division would give 400.
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    const int day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    const int month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    // Months 10 and 11 of the March year are January and February, which belong to the next
    // calendar year.
    return {yoe + era * 400 + (month <= 2), month, day};
}

bool parse_date(std::string_view text, std::int64_t& days) {
    Scanner in(text);
    std::int64_t first = 0;
    std::size_t width = 0;
    // The result is ignored because the width alone selects the form; no digits leave width 0,
    // which fails below.
    in.digits(1, 8, first, &width);
    if (width == 4) return iso_date(in, first, days);
    if (width == 8 && in.done()) {
        return make_date(first / 10000, first / 100 % 100, first % 100, days);
    }
    if (width == 1 || width == 2) return day_month_year(in, first, days);
    return false;
}

bool parse_clock(std::string_view text, std::int64_t& seconds, Clock& clock) {
    Scanner in(text);
    std::int64_t hours = 0, minutes = 0, secs = 0;
    std::size_t width = 0;
    bool has_seconds = false;
    if (!in.digits(1, 6, hours, &width)) return false;
    if (width <= 2 && in.take(':')) {
        if (!in.digits(2, 2, minutes)) return false;
        has_seconds = in.take(':');
        if (has_seconds && !in.digits(2, 2, secs)) return false;
    } else if (width == 4 || width == 6) {
        has_seconds = width == 6;
        if (has_seconds) {
            secs = hours % 100;
            hours /= 100;
        }
        // 093015 has given secs 15 and left 930, which splits into 30 minutes and 9 hours.
        minutes = hours % 100;
        hours /= 100;
    } else {
        return false;
    }
    if (has_seconds && in.take('.')) {
        // Fractions of a second are kept only when they are zero.
        std::size_t zeros = 0;
        while (in.take('0')) ++zeros;
        if (zeros == 0) return false;
    }
    // offset also checks that the text ends here, so a leftover such as the 5 of 09:30:15.05 is
    // refused.
    if (!offset(in) || hours > 23 || minutes > 59 || secs > 59) return false;
    seconds = hours * 3600 + minutes * 60 + secs;
    clock = has_seconds ? Clock::kSeconds : Clock::kMinutes;
    return true;
}

bool parse_time(std::string_view text, Time& time) {
    std::int64_t days = 0;
    if (parse_date(text, days)) {
        time = {days * kDay, Clock::kNone};
        return true;
    }
    if (epoch(text, time)) return true;
    // The date ends at a T or at a space; a day-month-year date holds
    // spaces of its own, so every one is tried.
    for (std::size_t at = 6; at < text.size(); ++at) {
        if (text[at] != ' ' && text[at] != 'T') continue;
        std::int64_t seconds = 0;
        Clock clock = Clock::kNone;
        // In 19 Aug 2004 09:30 the blank at 6 leaves 19 Aug, which is no date; the one at 11
        // succeeds.
        if (parse_date(text.substr(0, at), days) &&
            parse_clock(text.substr(at + 1), seconds, clock)) {
            time = {days * kDay + seconds, clock};
            return true;
        }
    }
    return false;
}

std::size_t format_time(std::int64_t seconds, Clock clock, char* out) {
    return TimeWriter(clock).write(seconds, out);
}

bool TimeReader::date(std::string_view text, std::int64_t& days) {
    if (size_ > 0 && text.size() == size_ &&
        text.compare(0, size_, std::string_view(text_, size_)) == 0) {
        days = days_;
        return true;
    }
    if (!parse_date(text, days)) return false;
    // A text over ten characters, such as 19-Aug-2004, is not kept: size 0 marks the memory as
    // empty and the next call parses again.
    size_ = text.size() <= sizeof text_ ? text.size() : 0;
    text.copy(text_, size_);
    days_ = days;
    return true;
}

bool TimeReader::time(std::string_view text, Time& time) {
    // The ISO forms first: ten characters of date, then a space or a T.
    const std::size_t n = text.size();
    std::int64_t days = 0, seconds = 0;
    Clock clock = Clock::kNone;
    if (n == 10 && date(text, days)) {
        time = {days * kDay, Clock::kNone};
        return true;
    }
    if (n > 11 && (text[10] == ' ' || text[10] == 'T') && date(text.substr(0, 10), days) &&
        parse_clock(text.substr(11), seconds, clock)) {
        time = {days * kDay + seconds, clock};
        return true;
    }
    // Ten-digit epoch counts and longer date forms end up here, as do texts whose clock part
    // failed above.
    return parse_time(text, time);
}

std::size_t TimeWriter::write(std::int64_t seconds, char* out) {
    // Rounding down keeps the second of the day from 0 to 86399 before 1970 too: -1 is day -1 and
    // second 86399, written 1969-12-31 23:59:59.
    const std::int64_t days = floor_div(seconds, kDay);
    auto put = [](char* at, std::int64_t value, int width) {
        for (int i = width - 1; i >= 0; --i) {
            at[i] = static_cast<char>('0' + value % 10);
            value /= 10;
        }
    };
    if (days != days_) {
        const CivilDate date = date_of_days(days);
        put(date_, date.year, 4);
        date_[4] = date_[7] = '-';
        put(date_ + 5, date.month, 2);
        put(date_ + 8, date.day, 2);
        days_ = days;
    }
    // No NUL is added, so the caller must use the returned length.
    std::memcpy(out, date_, sizeof date_);
    if (clock_ == Clock::kNone) return sizeof date_;
    const std::int64_t second_of_day = seconds - days * kDay;
    out[10] = ' ';
    put(out + 11, second_of_day / 3600, 2);
    out[13] = ':';
    put(out + 14, second_of_day / 60 % 60, 2);
    if (clock_ == Clock::kMinutes) return 16;
    out[16] = ':';
    put(out + 17, second_of_day % 60, 2);
    return 19;
}

}  // namespace bars
