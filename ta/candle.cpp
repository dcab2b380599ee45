// The candle settings and the thresholds of the pattern rules.
#include "ta/candle.h"

namespace ta {

constinit const CandleSettings kDefaultCandleSettings{{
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

constinit const char* const kCandleSettingNames[kCandleSettingCount] = {
    "BodyLong",    "BodyVeryLong",    "BodyShort", "BodyDoji", "ShadowLong", "ShadowVeryLong",
    "ShadowShort", "ShadowVeryShort", "Near",      "Far",      "Equal"};
constinit const char* const kCandleRangeNames[4] = {"realbody", "highlow", "shadows", nullptr};

std::size_t candle_lookback(const CandleSettings& s, CandleUses used, std::size_t later_bars) {
    std::size_t longest = 0;
    for (int k = 0; k < kCandleSettingCount; ++k) {
        if (used & (1u << k)) {
            longest = std::max(longest, static_cast<std::size_t>(s.setting[k].period));
        }
    }
    return longest + later_bars;
}

Candles::Candles(const Inputs& in, CandleUses used)
    : o_(in.open), h_(in.high), l_(in.low), c_(in.close), settings_(*in.candle), used_(used) {}

void Candles::fill(std::size_t from, std::size_t to) {
    double means[kBlock];
    for (CandleUses bits = used_; bits; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        const CandleSetting& s = settings_.setting[k];
        double* threshold = thresholds_[k];
        std::copy(threshold + kBlock, threshold + kBlock + kKept, threshold);
        threshold += kKept;
        if (s.period == 0) {
            for (std::size_t i = from; i < to; ++i) means[i - from] = range(s.range, i);
        } else {
            // Store prices are whole numbers of ticks within 32 bits, so every
            // range is a whole number that an integer holds exactly.
            const std::size_t period = static_cast<std::size_t>(s.period);
            std::int64_t sum = sums_[k];
            for (std::size_t i = from; i < to; ++i) {
                if (i > 0) sum += static_cast<std::int64_t>(range(s.range, i - 1));
                if (i > period) sum -= static_cast<std::int64_t>(range(s.range, i - 1 - period));
                means[i - from] = static_cast<double>(sum);
            }
            sums_[k] = sum;
            for (std::size_t j = 0; j < to - from; ++j) means[j] /= s.period;
        }
        // Halved by a product, which is exact: the same double as a division.
        const double half = s.range == CandleRange::shadows ? 0.5 : 1.0;
        for (std::size_t j = 0; j < to - from; ++j) threshold[j] = s.factor * means[j] * half;
    }
    from_ = from;
}

}  // namespace ta
