// The calendar and the exact decimals under the price files.
#include "bars/decimal.h"
#include "bars/times.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// Walks all the days from 0001-01-01 to 9999-12-31. The first failed ASSERT ends the walk, so one
// broken rule is not reported for millions of days.
TEST(BarsCalendar, EveryDayOfYearsOneToNineThousandRoundTrips) {
    const std::int64_t first = bars::days_of_date(1, 1, 1);
    const std::int64_t last = bars::days_of_date(9999, 12, 31);
    EXPECT_EQ(bars::days_of_date(1970, 1, 1), 0);
    // 30 years of 365 days plus 7 leap days reach 2000-01-01 at 10957; 31 + 29 more days give
    // 11017, which holds only if 2000 is a leap year.
    EXPECT_EQ(bars::days_of_date(2000, 3, 1), 11017);
    // Both ends count, hence the + 1. The Gregorian leap rule gives 2499 - 99 + 24 = 2424 leap
    // days, so 3652059 days in all.
    EXPECT_EQ(last - first + 1, 9999 * 365 + 9999 / 4 - 9999 / 100 + 9999 / 400);
    bars::CivilDate previous = bars::date_of_days(first);
    for (std::int64_t d = first + 1; d <= last; ++d) {
        const bars::CivilDate date = bars::date_of_days(d);
        ASSERT_EQ(bars::days_of_date(date.year, date.month, date.day), d);
        // Each day follows the one before by a day of the calendar.
        const bool next_day = date.year == previous.year && date.month == previous.month &&
                              date.day == previous.day + 1;
        const bool next_month =
            date.day == 1 &&
            ((date.year == previous.year && date.month == previous.month + 1) ||
             (date.year == previous.year + 1 && date.month == 1 && previous.month == 12));
        ASSERT_TRUE(next_day || next_month) << d;
        previous = date;
    }
}

TEST(BarsCalendar, TimesBefore1970AndTheirText) {
    bars::Time time;
    ASSERT_TRUE(bars::parse_time("1969-12-31 23:59:59", time));
    EXPECT_EQ(time.seconds, -1);
    char text[bars::kTimeTextSize];
    // The string is built from the buffer and what format_time returns, so the check does not lean
    // on a terminating null.
    EXPECT_EQ(std::string(text, bars::format_time(-1, bars::Clock::kSeconds, text)),
              "1969-12-31 23:59:59");
    EXPECT_EQ(std::string(text, bars::format_time(-86400, bars::Clock::kNone, text)), "1969-12-31");
    // Plain C++ division truncates toward zero and would put second -1 on day 0, 1970-01-01. An
    // exact multiple such as -86400 must still give -1, not -2.
    EXPECT_EQ(bars::floor_div(-1, 86400), -1);
    EXPECT_EQ(bars::floor_div(-86400, 86400), -1);
    EXPECT_EQ(bars::floor_div(86399, 86400), 0);
}

// The number in text times mul over div must be a whole 32-bit integer; value counts only when fit
// is kOk.
struct Case {
    const char* text;
    std::int64_t mul, div;
    bars::Fit fit;
    std::int32_t value;
};

TEST(BarsDecimal, ExactOrRefused) {
    // Rows sit on both sides of each limit: 214748.3647 times 10000 is 2147483647, the largest
    // int32, and one more in the last digit is refused. The long 0.1000000000000000055... would
    // read as plain 0.1 in a double and pass, so its digits must be kept exactly.
    const Case cases[] = {
        {"214748.3647", 10000, 1, bars::Fit::kOk, 2147483647},
        {"214748.3648", 10000, 1, bars::Fit::kOutOfRange, 0},
        {"-214748.3648", 10000, 1, bars::Fit::kOk, INT32_MIN},
        {"-214748.3649", 10000, 1, bars::Fit::kOutOfRange, 0},
        {"0.00001", 10000, 1, bars::Fit::kNotWhole, 0},
        {"1e-4", 10000, 1, bars::Fit::kOk, 1},
        {"1000000000000000000000000000000e-30", 1, 1, bars::Fit::kOk, 1},
        {"0.1000000000000000055511151231257827", 1000000000, 1, bars::Fit::kNotWhole, 0},
        {"2147483647000", 1, 1000, bars::Fit::kOk, 2147483647},
        {"2147483647001", 1, 1000, bars::Fit::kNotWhole, 0},
        {"2147483648000", 1, 1000, bars::Fit::kOutOfRange, 0},
        {"12.5", 1, 1, bars::Fit::kNotWhole, 0},
        {"1e400", 1, 1, bars::Fit::kOutOfRange, 0},
        {"0e400", 1, 1, bars::Fit::kOk, 0},
        {"-0.000", 10000, 1, bars::Fit::kOk, 0},
        {"99999999999999999999999999999999999999", 1, 1, bars::Fit::kOutOfRange, 0},
    };
    for (const Case& c : cases) {
        bars::Decimal decimal;
        // Even 1e400 must parse; range and wholeness are judged only by to_int32.
        ASSERT_TRUE(bars::parse_decimal(c.text, decimal)) << c.text;
        std::int32_t out = 0;
        EXPECT_EQ(bars::to_int32(decimal, c.mul, c.div, out), c.fit) << c.text;
        if (c.fit == bars::Fit::kOk) {
            EXPECT_EQ(out, c.value) << c.text;
        }
    }
    bars::Decimal decimal;
    // The whole text must be one decimal number: digits are required, also after an exponent mark,
    // and leading spaces or trailing characters are refused.
    for (const char* bad : {"", "-", ".", "1.2.3", "1e", "1e+", "--1", "1x", " 1", "0x10"}) {
        EXPECT_FALSE(bars::parse_decimal(bad, decimal)) << bad;
    }
}

}  // namespace
