// Shared pieces of the calculator's unit tests.
#pragma once

#include "indicators/indicator_calc.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <limits>

inline constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();
inline constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
inline constexpr std::int64_t kHuge = std::numeric_limits<std::int64_t>::max();
inline constexpr std::int64_t kTiny = std::numeric_limits<std::int64_t>::min();

// One const object shared by every test that includes this header, so tests can call only its
// const members.
inline const indicators::IndicatorCalc calc;

// Comparing bit patterns tells 0.0 from -0.0 and lets a NaN equal itself, neither of which == on
// doubles does.
inline std::uint64_t bits(double v) {
    std::uint64_t b;
    std::memcpy(&b, &v, sizeof b);
    return b;
}

// A failure evaluates a and b again for the message, so pass expressions without side effects.
#define EXPECT_SAME_BITS(a, b) EXPECT_EQ(bits(a), bits(b)) << (a) << " vs " << (b)

// The series run in parallel: index i is the same bar in each, and the first row given becomes
// index 0.
struct Hlc {
    indicators::Series high, low, close;
};

// Bars given as (high, low, close) rows.
inline Hlc bars(std::initializer_list<std::array<std::int32_t, 3>> rows) {
    Hlc b;
    for (const auto& r : rows) {
        b.high.push_back(r[0]);
        b.low.push_back(r[1]);
        b.close.push_back(r[2]);
    }
    return b;
}

struct Hlcv {
    indicators::Series high, low, close, volume;
};

// Bars given as (high, low, close, volume) rows.
inline Hlcv volume_bars(std::initializer_list<std::array<std::int32_t, 4>> rows) {
    Hlcv b;
    for (const auto& r : rows) {
        b.high.push_back(r[0]);
        b.low.push_back(r[1]);
        b.close.push_back(r[2]);
        b.volume.push_back(r[3]);
    }
    return b;
}
