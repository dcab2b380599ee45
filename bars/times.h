// Times of bars: calendar dates and clock times read from the forms that
// price files use, kept as seconds since 1970-01-01 00:00 on the clock of
// the file (an offset after the time is read and dropped), and written back
// in ISO form.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace bars {

// How much of a time is written: the date alone, the clock to the minute,
// or to the second.
enum class Clock : std::uint8_t { kNone, kMinutes, kSeconds };

struct Time {
    std::int64_t seconds = 0;
    Clock clock = Clock::kNone;  // as written: kSeconds when seconds were given
};

// The longest text that format_time writes: 2020-01-02 09:30:15.
inline constexpr std::size_t kTimeTextSize = 19;

// A date alone: 2004-08-19, 2004/8/19, 20040819, 19-Aug-04, 19-Aug-2004,
// 19 Aug 2004.  Two-digit years 38 to 99 are 1938 to 1999, 00 to 37 are
// 2000 to 2037.  The answer is days since 1970-01-01.
bool parse_date(std::string_view text, std::int64_t& days);
// A clock time: 09:30, 09:30:15, 0930, 093015, with an optional fraction of
// zeros (09:30:15.000) and an optional offset (Z, +01:00, -0500).  The
// answer is seconds since midnight.
bool parse_clock(std::string_view text, std::int64_t& seconds, Clock& clock);
// A date, a date and a clock time joined by a space or a T, or a count of
// seconds or milliseconds since 1970 (1577957400, 1577957400000).
bool parse_time(std::string_view text, Time& time);

// Writes the time in ISO form with as much of the clock as asked for; the
// answer is the number of characters written (at most kTimeTextSize).
std::size_t format_time(std::int64_t seconds, Clock clock, char* out);

// Reads the times of many bars, most of them on the date of the bar
// before: that date is read once.
class TimeReader {
public:
    bool date(std::string_view text, std::int64_t& days);
    bool time(std::string_view text, Time& time);

private:
    char text_[10] = {};
    std::size_t size_ = 0;
    std::int64_t days_ = 0;
};

// Writes the times of many bars, most of them on the date of the bar
// before: that date is written once.
class TimeWriter {
public:
    explicit TimeWriter(Clock clock) : clock_(clock) {}
    std::size_t write(std::int64_t seconds, char* out);

private:
    Clock clock_;
    std::int64_t days_ = INT64_MIN;
    char date_[10] = {};
};

// Calendar fields of a count of days since 1970-01-01.
struct CivilDate {
    std::int64_t year;
    int month;  // 1 to 12
    int day;    // 1 to 31
};
CivilDate date_of_days(std::int64_t days);
std::int64_t days_of_date(std::int64_t year, int month, int day);

// Division rounding towards minus infinity, for times before 1970.
inline std::int64_t floor_div(std::int64_t a, std::int64_t b) {
    std::int64_t q = a / b;
    return (a % b != 0 && (a < 0) != (b < 0)) ? q - 1 : q;
}

}  // namespace bars
