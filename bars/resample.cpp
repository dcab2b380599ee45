// Grouping bars into longer periods.
#include "bars/resample.h"

#include <algorithm>

namespace bars {

namespace {

constexpr std::int64_t kDay = 86400;

// A whole number from 1 to 10^9 written out in full, or 0.
std::int64_t count(std::string_view text) {
    if (text.empty() || text.size() > 10 || text[0] == '0') return 0;
    std::int64_t n = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return 0;
        n = n * 10 + (c - '0');
    }
    return n <= 1000000000 ? n : 0;
}

bool ends_with(std::string_view text, std::string_view end) {
    return text.size() > end.size() && text.substr(text.size() - end.size()) == end;
}

// The week of a day, counted from the week of 1970-01-01, a Thursday; each
// week starts on a Monday.
std::int64_t week_of_day(std::int64_t days) { return floor_div(days + 3, 7); }

// The group of a calendar period that a day falls in.
std::int64_t period_of_day(Period period, std::int64_t days) {
    if (period == Period::kDay) return days;
    if (period == Period::kWeek) return week_of_day(days);
    const CivilDate date = date_of_days(days);
    if (period == Period::kMonth) return date.year * 12 + date.month - 1;
    if (period == Period::kQuarter) return date.year * 4 + (date.month - 1) / 3;
    return date.year;
}

// The group of each bar in turn: a number that changes where a group ends.
class GroupKey {
public:
    explicit GroupKey(const Span& span) : span_(span) {}
    std::int64_t of(std::size_t bar, std::int64_t seconds) {
        if (span_.period == Period::kBars) return static_cast<std::int64_t>(bar) / span_.n;
        if (span_.period == Period::kMinutes) return floor_div(seconds, span_.n * 60);
        // Bars of one day fall in one period: the calendar is read once a day.
        const std::int64_t days = floor_div(seconds, kDay);
        if (days != days_) {
            days_ = days;
            key_ = period_of_day(span_.period, days);
        }
        return key_;
    }

private:
    Span span_;
    std::int64_t days_ = INT64_MIN;
    std::int64_t key_ = 0;
};

}  // namespace

bool parse_span(std::string_view text, Span& span) {
    static const struct {
        const char* name;
        Period period;
    } kCalendar[] = {{"day", Period::kDay},
                     {"week", Period::kWeek},
                     {"month", Period::kMonth},
                     {"quarter", Period::kQuarter},
                     {"year", Period::kYear}};
    for (const auto& row : kCalendar) {
        if (text == row.name) {
            span = {row.period, 1};
            return true;
        }
    }
    if (ends_with(text, "min")) {
        const std::int64_t n = count(text.substr(0, text.size() - 3));
        span = {Period::kMinutes, n};
        return n > 0 && 60 % n == 0;
    }
    if (ends_with(text, "h")) {
        const std::int64_t n = count(text.substr(0, text.size() - 1));
        span = {Period::kMinutes, n * 60};
        return n > 0 && 24 % n == 0;
    }
    span = {Period::kBars, count(text)};
    return span.n > 0;
}

std::int64_t span_start(const Span& span, std::int64_t seconds) {
    if (span.period == Period::kBars) return seconds;
    if (span.period == Period::kMinutes) return floor_div(seconds, span.n * 60) * span.n * 60;
    const std::int64_t days = floor_div(seconds, kDay);
    std::int64_t first = days;
    if (span.period == Period::kWeek) first = week_of_day(days) * 7 - 3;
    if (span.period >= Period::kMonth) {
        const CivilDate date = date_of_days(days);
        int month = date.month;
        if (span.period == Period::kQuarter) month = (month - 1) / 3 * 3 + 1;
        if (span.period == Period::kYear) month = 1;
        first = days_of_date(date.year, month, 1);
    }
    return first * kDay;
}

bool resample(const std::array<const Column*, kFieldCount>& bars,
              const std::vector<std::int64_t>& times, const Span& span, Groups& out,
              std::size_t& fault, std::int64_t& sum) {
    const Column& open = *bars[kOpen];
    const Column& high = *bars[kHigh];
    const Column& low = *bars[kLow];
    const Column& close = *bars[kClose];
    const Column& volume = *bars[kVolume];
    GroupKey key(span);
    std::int64_t current = 0;
    std::int64_t volume_sum = 0;
    // The sum of a group is checked once it is complete: volumes may be
    // negative, and only the group's own sum must fit.
    auto finish = [&] {
        if (out.first.empty()) return true;
        if (volume_sum > INT32_MAX || volume_sum < INT32_MIN) {
            fault = out.first.back();
            sum = volume_sum;
            return false;
        }
        out.fields[kVolume].push_back(static_cast<std::int32_t>(volume_sum));
        return true;
    };
    for (std::size_t i = 0; i < times.size(); ++i) {
        const std::int64_t k = key.of(i, times[i]);
        if (i == 0 || k != current) {
            if (!finish()) return false;
            current = k;
            out.first.push_back(i);
            out.fields[kOpen].push_back(open[i]);
            out.fields[kHigh].push_back(high[i]);
            out.fields[kLow].push_back(low[i]);
            volume_sum = 0;
        } else {
            out.fields[kHigh].back() = std::max(out.fields[kHigh].back(), high[i]);
            out.fields[kLow].back() = std::min(out.fields[kLow].back(), low[i]);
        }
        volume_sum += volume[i];
    }
    if (!finish()) return false;
    // The close of each group is that of its last bar, the bar before the
    // next group's first.
    Column& closes = out.fields[kClose];
    closes.resize(out.first.size());
    for (std::size_t g = 0; g < out.first.size(); ++g) {
        const std::size_t last = g + 1 < out.first.size() ? out.first[g + 1] - 1 : times.size() - 1;
        closes[g] = close[last];
    }
    return true;
}

}  // namespace bars
