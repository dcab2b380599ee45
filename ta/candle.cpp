// The candle settings and the thresholds of the pattern rules.
#include "ta/candle.h"

namespace ta {

constinit const CandleSettings kDefaultCandleSettings{{
    {CandleRange::kRealBody, 10, 1.0},  // BodyLong
    {CandleRange::kRealBody, 10, 3.0},  // BodyVeryLong
    {CandleRange::kRealBody, 10, 1.0},  // BodyShort
    {CandleRange::kHighLow, 10, 0.1},   // BodyDoji
    {CandleRange::kRealBody, 0, 1.0},   // ShadowLong
    {CandleRange::kRealBody, 0, 2.0},   // ShadowVeryLong
    {CandleRange::kShadows, 10, 1.0},   // ShadowShort
    {CandleRange::kHighLow, 10, 0.1},   // ShadowVeryShort
    {CandleRange::kHighLow, 5, 0.2},    // Near
    {CandleRange::kHighLow, 5, 0.6},    // Far
    {CandleRange::kHighLow, 5, 0.05},   // Equal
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

Candles::Candles(const Inputs& in, CandleUses used, std::size_t first, std::size_t bars,
                 std::size_t early, double* const* state)
    : o_(in.open),
      h_(in.high),
      l_(in.low),
      c_(in.close),
      settings_(*in.candle),
      used_(used),
      first_(first),
      bars_(std::min(bars, kBars)),
      early_(early),
      state_(state) {}

double Candles::window(const CandleSetting& s, std::size_t i) const {
    double sum = 0.0;
    for (std::size_t j = i - static_cast<std::size_t>(s.period); j < i; ++j)
        sum += range(s.range, j);
    return sum;
}

// Halved by a division, as TA-Lib halves: the same double as a product by
// 0.5.
double Candles::threshold(const CandleSetting& s, double sum, std::size_t i) const {
    const double divisor = s.range == CandleRange::kShadows ? 2.0 : 1.0;
    if (s.period == 0) return s.factor * range(s.range, i) / divisor;
    return s.factor * (sum / static_cast<double>(s.period)) / divisor;
}

void Candles::resume(std::size_t from) {
    for (CandleUses bits = used_; bits; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        const CandleSetting& s = settings_.setting[k];
        for (std::size_t d = 0; d < bars_; ++d) {
            const double* kept = s.period ? column(k, d) : nullptr;
            // Where the next fill takes the kept bars from: those before
            // `from` that the bars from there read d bars back.
            for (std::size_t j = from - reach(d); j < from; ++j)
                thresholds_[k][d][kBlock + kKept - (from - j)] =
                    threshold(s, kept ? kept[j] : 0.0, j);
            if (kept) sums_[k][d] = kept[from - 1];
        }
    }
}

void Candles::fill(std::size_t from, std::size_t to) {
    const std::size_t n = to - from;
    for (CandleUses bits = used_; bits; bits &= bits - 1) {
        const int k = __builtin_ctz(bits);
        const CandleSetting& s = settings_.setting[k];
        const auto period = static_cast<std::size_t>(s.period);
        for (std::size_t d = 0; d < bars_; ++d) {
            double* threshold = thresholds_[k][d];
            // The bars before the block that its bars read d bars back,
            // which bar 0 has none of.
            if (from > 0)
                std::copy(threshold + kBlock + kKept - reach(d), threshold + kBlock + kKept,
                          threshold + kKept - reach(d));
            threshold += kKept;
            if (period == 0) {
                for (std::size_t i = from; i < to; ++i)
                    threshold[i - from] = this->threshold(s, 0.0, i);
                continue;
            }
            // The sum read d bars before the newest begins at the window of
            // the first bar read so; none before it.
            const std::size_t begin = first_ >= d + period ? first_ - d : to;
            double sum = sums_[k][d];
            for (std::size_t i = from; i < to; ++i) {
                if (i < begin) {
                    threshold[i - from] = std::nan("");
                    continue;
                }
                sum = i == begin ? window(s, i)
                                 : sum + (range(s.range, i - 1) - range(s.range, i - 1 - period));
                threshold[i - from] = sum;
            }
            sums_[k][d] = sum;
            if (double* kept = column(k, d)) std::copy_n(threshold, n, kept + from);
            for (std::size_t j = 0; j < n; ++j)
                threshold[j] = this->threshold(s, threshold[j], from + j);
        }
    }
    from_ = from;
}

}  // namespace ta
