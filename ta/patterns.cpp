// TA-Lib's candlestick patterns: each row reads the four prices of a store
// and writes one whole number per bar, as its rule in the pattern_*.h
// files tells it under the call's candle settings.
#include "ta/function.h"
#include "ta/pattern_long.h"
#include "ta/pattern_one.h"
#include "ta/pattern_three.h"
#include "ta/pattern_two.h"

namespace ta {
namespace {

// The table built here describes the candlestick functions to the rest of the library. Two
// compile-time templates turn a PatternRule into a Function row: plain for rules without
// parameters, penetrating for those that take a penetration. The rows share the same price inputs,
// group and integer output, so they differ in name, rule and default penetration.
// kPatternFunctions then hands the finished table out as a span.
constexpr unsigned kPrices = kOpen | kHigh | kLow | kClose;
constexpr const char* kGroup = "Pattern Recognition";
constexpr Output kAnswer{"integer", OutputType::kInteger};

// The rule is a reference template argument, so it has to be a named constant with static storage,
// such as the kCdl constants; a temporary does not compile.
template <const PatternRule& Rule>
constexpr Function plain(const char* name) {
    // The values go in by position, so the nullptr must stay between the rule's compute and
    // resume.
    return {name,    kGroup,      kPrices,         {}, {kAnswer}, Rule.compute,
            nullptr, Rule.resume, Rule.state_count};
}

template <const PatternRule& Rule>
constexpr Function penetrating(const char* name, double fallback) {
    // This differs from plain in its single real parameter, which runs from 0 to 3e37 and takes
    // fallback as its default. For dark_cloud_cover the default of 0.5 asks for a close below the
    // middle of the older body.
    return {name,
            kGroup,
            kPrices,
            {{"penetration", ParamType::kReal, fallback, 0.0, 3e37}},
            {kAnswer},
            Rule.compute,
            nullptr,
            Rule.resume,
            Rule.state_count};
}

// Rows stand in alphabetical order of their names. A rule that reads its penetration belongs under
// penetrating, since a plain row declares no parameter through which a caller could set it.
constexpr Function kRows[] = {
    plain<kCdl2Crows>("cdl2crows"),
    plain<kCdl3BlackCrows>("cdl3blackcrows"),
    plain<kCdl3Inside>("cdl3inside"),
    plain<kCdl3LineStrike>("cdl3linestrike"),
    plain<kCdl3Outside>("cdl3outside"),
    plain<kCdl3StarsInSouth>("cdl3starsinsouth"),
    plain<kCdl3WhiteSoldiers>("cdl3whitesoldiers"),
    penetrating<kCdlAbandonedBaby>("cdlabandonedbaby", 0.3),
    plain<kCdlAdvanceBlock>("cdladvanceblock"),
    plain<kCdlBeltHold>("cdlbelthold"),
    plain<kCdlBreakaway>("cdlbreakaway"),
    plain<kCdlClosingMarubozu>("cdlclosingmarubozu"),
    plain<kCdlConcealBabysWall>("cdlconcealbabyswall"),
    plain<kCdlCounterAttack>("cdlcounterattack"),
    penetrating<kCdlDarkCloudCover>("cdldarkcloudcover", 0.5),
    plain<kCdlDoji>("cdldoji"),
    plain<kCdlDojiStar>("cdldojistar"),
    plain<kCdlDragonflyDoji>("cdldragonflydoji"),
    plain<kCdlEngulfing>("cdlengulfing"),
    penetrating<kCdlEveningDojiStar>("cdleveningdojistar", 0.3),
    penetrating<kCdlEveningStar>("cdleveningstar", 0.3),
    plain<kCdlGapSideSideWhite>("cdlgapsidesidewhite"),
    plain<kCdlGravestoneDoji>("cdlgravestonedoji"),
    plain<kCdlHammer>("cdlhammer"),
    plain<kCdlHangingMan>("cdlhangingman"),
    plain<kCdlHarami>("cdlharami"),
    plain<kCdlHaramiCross>("cdlharamicross"),
    plain<kCdlHighWave>("cdlhighwave"),
    plain<kCdlHikkake>("cdlhikkake"),
    plain<kCdlHikkakeMod>("cdlhikkakemod"),
    plain<kCdlHomingPigeon>("cdlhomingpigeon"),
    plain<kCdlIdentical3Crows>("cdlidentical3crows"),
    plain<kCdlInNeck>("cdlinneck"),
    plain<kCdlInvertedHammer>("cdlinvertedhammer"),
    plain<kCdlKicking>("cdlkicking"),
    plain<kCdlKickingByLength>("cdlkickingbylength"),
    plain<kCdlLadderBottom>("cdlladderbottom"),
    plain<kCdlLongLeggedDoji>("cdllongleggeddoji"),
    plain<kCdlLongLine>("cdllongline"),
    plain<kCdlMarubozu>("cdlmarubozu"),
    plain<kCdlMatchingLow>("cdlmatchinglow"),
    penetrating<kCdlMatHold>("cdlmathold", 0.5),
    penetrating<kCdlMorningDojiStar>("cdlmorningdojistar", 0.3),
    penetrating<kCdlMorningStar>("cdlmorningstar", 0.3),
    plain<kCdlOnNeck>("cdlonneck"),
    plain<kCdlPiercing>("cdlpiercing"),
    plain<kCdlRickshawMan>("cdlrickshawman"),
    plain<kCdlRiseFall3Methods>("cdlrisefall3methods"),
    plain<kCdlSeparatingLines>("cdlseparatinglines"),
    plain<kCdlShootingStar>("cdlshootingstar"),
    plain<kCdlShortLine>("cdlshortline"),
    plain<kCdlSpinningTop>("cdlspinningtop"),
    plain<kCdlStalledPattern>("cdlstalledpattern"),
    plain<kCdlStickSandwich>("cdlsticksandwich"),
    plain<kCdlTakuri>("cdltakuri"),
    plain<kCdlTasukiGap>("cdltasukigap"),
    plain<kCdlThrusting>("cdlthrusting"),
    plain<kCdlTriStar>("cdltristar"),
    plain<kCdlUnique3River>("cdlunique3river"),
    plain<kCdlUpsideGap2Crows>("cdlupsidegap2crows"),
    plain<kCdlXSideGap3Methods>("cdlxsidegap3methods"),
};

}  // namespace

// The span views kRows without copying it, which is sound because the array has static storage.
// With constinit it is ready before any dynamic initialisation runs.
constinit const std::span<const Function> kPatternFunctions{kRows};

}  // namespace ta
