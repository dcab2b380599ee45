// Bars read from the text of a price file: a header naming the columns (or
// the columns' roles given in order), then one bar per line, its time and
// its prices as exact decimals.  The whole text is checked before anything
// is answered; the first fault is reported with its line and column.
#pragma once

#include "bars/times.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace bars {

struct LoadOptions {
    std::int64_t scale = 10000;     // ticks per unit of price
    std::int64_t volume_scale = 1;  // units of volume per stored unit
    // The field separator; 0 takes the comma, or a tab or a semicolon when
    // the first line holds no comma but one of those.
    char separator = 0;
    // The role of each column in order (date, time, datetime, timestamp,
    // open, high, low, close, volume; any other word ignores its column),
    // or empty to take them from the header.
    std::vector<std::string> columns;
};

enum Field { kOpen, kHigh, kLow, kClose, kVolume, kFieldCount };

struct LoadedBars {
    std::array<std::vector<std::int32_t>, kFieldCount> fields;  // oldest bar first
    std::vector<std::int64_t> times;                            // seconds, oldest first
    Clock clock = Clock::kNone;                                 // the most any time shows
};

struct LoadError {
    std::size_t line = 0;
    std::string column;  // empty when the fault is not in one column
    std::string message;
};

bool load_bars(std::string_view text, const LoadOptions& options, LoadedBars& out,
               LoadError& error);

// The field that a column's name stands for in a header (Open, High, Low,
// Close, Volume in any case, or <CLOSE>, Vol), or -1.
int field_of_name(std::string_view name);

// The least clock that shows every one of the times: none when all are at
// midnight, minutes when all are on the minute, else seconds.
Clock clock_of(const std::vector<std::int64_t>& times);

// A text cut to a length fit for a message.
std::string quote_text(std::string_view text);

}  // namespace bars
