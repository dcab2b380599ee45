// The candle settings and the thresholds of the pattern rules.
#include "ta/candle.h"

namespace ta {

const CandleSettings kDefaultCandleSettings{{
    {CandleRange::real_body, 10, 1.0},  // BodyLong
    {CandleRange::real_body, 10, 3.0},  // BodyVeryLong
    {CandleRange::real_body, 10, 1.0},  // BodyShort
    {CandleRange::high_low, 10, 0.1},   // BodyDoji
    {CandleRange::real_body, 0, 1.0},   // ShadowLong
    {CandleRange::real_body, 0, 2.0},   // ShadowVeryLong
    {CandleRange::shadows, 10, 1.0},    // ShadowShort
    {CandleRange::high_low, 10, 0.1},   // ShadowVeryShort
    {CandleRange::high_low, 5, 0.2},    // Near
    {CandleRange::high_low, 5, 0.6},    // Far
    {CandleRange::high_low, 5, 0.05},   // Equal
}};

const char* const kCandleSettingNames[kCandleSettingCount] = {
    "BodyLong",    "BodyVeryLong",    "BodyShort", "BodyDoji", "ShadowLong", "ShadowVeryLong",
    "ShadowShort", "ShadowVeryShort", "Near",      "Far",      "Equal"};
const char* const kCandleRangeNames[4] = {"realbody", "highlow", "shadows", nullptr};

std::size_t candle_lookback(const CandleSettings& s, std::initializer_list<CandleSettingName> used,
                            std::size_t later_bars) {
    std::size_t longest = 0;
    for (CandleSettingName k : used) {
        longest = std::max(longest, static_cast<std::size_t>(s.setting[k].period));
    }
    return longest + later_bars;
}

Candles::Candles(const Inputs& in)
    : o_(in.open), h_(in.high), l_(in.low), c_(in.close), settings_(*in.candle) {
    // Store prices are whole numbers of ticks within 32 bits, so every range
    // is a whole number that an integer holds exactly.
    for (int r = 0; r < 3; ++r) {
        std::vector<std::int64_t>& sum = sums_[r];
        sum.resize(in.n + 1);
        sum[0] = 0;
        for (std::size_t i = 0; i < in.n; ++i) {
            sum[i + 1] = sum[i] + static_cast<std::int64_t>(range(static_cast<CandleRange>(r), i));
        }
    }
}

double Candles::range(CandleRange r, std::size_t i) const {
    switch (r) {
    case CandleRange::real_body: return body(i);
    case CandleRange::high_low: return span(i);
    case CandleRange::shadows: return upper(i) + lower(i);
    }
    return 0.0;
}

double Candles::average(CandleSettingName k, std::size_t i) const {
    const CandleSetting& s = settings_.setting[k];
    const int r = static_cast<int>(s.range);
    const double mean =
        s.period == 0
            ? range(s.range, i)
            : static_cast<double>(sums_[r][i] - sums_[r][i - static_cast<std::size_t>(s.period)]) /
                  s.period;
    return s.factor * mean / (s.range == CandleRange::shadows ? 2.0 : 1.0);
}

}  // namespace ta
