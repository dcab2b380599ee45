// Bars grouped into longer ones: calendar periods, clock-aligned intraday
// buckets, or a fixed number of bars.  A group opens at its first bar's
// open, closes at its last bar's close, spans the highest high and the
// lowest low, and trades the exact sum of the volumes.
#pragma once

#include "bars/load.h"

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace bars {

enum class Period { kBars, kMinutes, kDay, kWeek, kMonth, kQuarter, kYear };

struct Span {
    Period period = Period::kDay;
    std::int64_t n = 1;  // bars per group, or minutes per bucket
};

// day, week, month, quarter, year; Nmin with N dividing 60; Nh with N
// dividing 24; N for every N bars.
bool parse_span(std::string_view text, Span& span);

// The time (seconds) at which the span holding a time starts: the clock's
// bucket, midnight, the Monday of the week, the first day of the month, of
// the quarter or of the year.  For groups of N bars there is no span: the
// time itself.
std::int64_t span_start(const Span& span, std::int64_t seconds);

using Column = std::vector<std::int32_t>;

struct Groups {
    std::array<Column, kFieldCount> fields;
    std::vector<std::size_t> first;  // the index of each group's first bar
};

// Groups the bars whose times (seconds, ascending) are given.  False when a
// group's volume leaves 32 bits: `fault` is then the index of its first bar
// and `sum` its volume.
bool resample(const std::array<const Column*, kFieldCount>& bars,
              const std::vector<std::int64_t>& times, const Span& span, Groups& out,
              std::size_t& fault, std::int64_t& sum);

}  // namespace bars
