// The rules of the candlestick patterns: for each, the bars before its first
// answer under given settings and its answer at a bar (0 for none, 100 or
// -100 for a bullish or bearish pattern, 80/-80 and 200/-200 where a weaker
// form or a confirmation is told apart).  Bar i is the pattern's newest bar.
#pragma once

#include <cstddef>

#include "ta/candle.h"

namespace ta {

struct PatternRule {
    int (*at)(const Candles& b, std::size_t i, double penetration);
    std::size_t later_bars;  // the bars after the first one it reads
    CandleUses used;         // the settings it compares with
};

// One bar, or one bar against the one before it.
extern const PatternRule kCdlBeltHold, kCdlClosingMarubozu, kCdlDoji, kCdlDragonflyDoji,
    kCdlGravestoneDoji, kCdlHammer, kCdlHangingMan, kCdlHighWave, kCdlInvertedHammer,
    kCdlLongLeggedDoji, kCdlLongLine, kCdlMarubozu, kCdlRickshawMan, kCdlShootingStar,
    kCdlShortLine, kCdlSpinningTop, kCdlTakuri;
// Two bars.
extern const PatternRule kCdlCounterAttack, kCdlDarkCloudCover, kCdlDojiStar, kCdlEngulfing,
    kCdlHarami, kCdlHaramiCross, kCdlHomingPigeon, kCdlInNeck, kCdlKicking, kCdlKickingByLength,
    kCdlMatchingLow, kCdlOnNeck, kCdlPiercing, kCdlSeparatingLines, kCdlThrusting;
// Three bars.
extern const PatternRule kCdl2Crows, kCdl3Inside, kCdl3Outside, kCdl3StarsInSouth,
    kCdl3WhiteSoldiers, kCdlAbandonedBaby, kCdlAdvanceBlock, kCdlEveningDojiStar, kCdlEveningStar,
    kCdlGapSideSideWhite, kCdlIdentical3Crows, kCdlMorningDojiStar, kCdlMorningStar,
    kCdlStalledPattern, kCdlStickSandwich, kCdlTasukiGap, kCdlTriStar, kCdlUnique3River,
    kCdlUpsideGap2Crows, kCdlXSideGap3Methods;
// Four and five bars, and the inside-bar breakouts confirmed later.
extern const PatternRule kCdl3BlackCrows, kCdl3LineStrike, kCdlBreakaway, kCdlConcealBabysWall,
    kCdlHikkake, kCdlHikkakeMod, kCdlLadderBottom, kCdlMatHold, kCdlRiseFall3Methods;

}  // namespace ta
