// The series namespace as data: one row per command, with the operation,
// the format of its words and the number of its outputs.
#include "wrappers/formats.h"
#include "wrappers/series.h"

#include <iterator>

namespace wrappers {

namespace {

// The least valid values of the words, whatever the bars: every period is at
// least 1 (a window of one bar), a lag at least 0 (a bar against itself).
constexpr SeriesLimits kNone{};
// The first braces fill the minimums that check_series_words hands out to the integer words in
// turn. This gives one, so a row that uses it should have a single integer in its format; a period
// of 1 passes and 0 is refused.
constexpr SeriesLimits kPeriod{{1}};
// Used by momentum and roc. It differs from kPeriod only in letting 0 through; a lag of -1 is
// still refused.
constexpr SeriesLimits kLag{{0}};
// The minimums follow the order of the integers in the format. Each is checked by itself and the
// two are not compared, so the periods 5 and 3 pass here just as 3 and 5 do.
constexpr SeriesLimits kTwoPeriods{{1, 1}};
// For macd, stc_sd and ichimoku. Here too no order among the periods is required: 26, 12 and 9
// pass as well as 12, 26 and 9. One word below 1 is enough to refuse the call.
constexpr SeriesLimits kThreePeriods{{1, 1, 1}};
// The second braces name the real words, and check_series_words passes the name on with the word
// when it tests that the number is positive. The bound flag is left out, because there is no
// second real to compare the multiplier with.
constexpr SeriesLimits kPeriodMultiplier{{1}, {"multiplier"}};
// No integers, two reals, and the flag that makes check_series_words compare them after testing
// that both are positive. A step of 0.02 with a maximum of 0.2 passes, while 0.3 with 0.2 is
// refused. Both names must be given in the order of the words, since the comparison takes them by
// position.
constexpr SeriesLimits kStepMaximum{{}, {"step", "maximum"}, true};

// Shortens the rows of commands that have a plain form and a form with a leading type. K is the
// number of outputs, 1 unless given. The windows come last and stay null for bollingerband and
// momentum, while psychological and rci supply one for each form. The formats and the message are
// pointers used as template arguments, so they must be named objects of static storage; a string
// literal would not compile.
template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message, int K = 1, auto PlainWindow = nullptr, auto TypedWindow = nullptr>
constexpr Tcl_ObjCmdProc* kOverload =
    series_overloaded<Plain, PlainFormat, Typed, TypedFormat, Message, K, PlainWindow, TypedWindow>;

// To add a row, choose limits whose minimums match the integers of the format in number and order,
// because check_series_words pairs them by position alone. The number after a format is the count
// of outputs and may be left out when it is 1; it has to be written when a window operation
// follows it. The table is constexpr, so whatever a row refers to must be a constant expression.
constexpr runtime::BindCommand kSeriesCommands[] = {
    {"tickmetrics::series::value", series_command<&store::TSIC::value, format::kValue>,
     limits(kNone)},
    {"tickmetrics::series::sma",
     series_command<&store::TSIC::sma, format::kSma, 1, &store::TSIC::sma_window>, limits(kPeriod)},
    {"tickmetrics::series::ema", series_command<&store::TSIC::ema, format::kEma>, limits(kPeriod)},
    {"tickmetrics::series::stdev", series_command<&store::TSIC::stdev, format::kStdev>,
     limits(kPeriod)},
    {"tickmetrics::series::conv_sma", series_command<&store::TSIC::conv_sma, format::kConvSma>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::conv_ema", series_command<&store::TSIC::conv_ema, format::kConvEma>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::bollingerband",
     kOverload<variant<int, std::vector<double>&>(&store::TSIC::bollingerband),
               format::kBollingerband,
               variant<char, int, std::vector<double>&>(&store::TSIC::bollingerband),
               format::kBollingerbandTyped, no_match::kBollingerband, 6>,
     limits(kPeriod)},
    {"tickmetrics::series::macd", series_command<&store::TSIC::macd, format::kMacd, 2>,
     limits(kThreePeriods)},
    {"tickmetrics::series::momentum",
     kOverload<variant<int, double&>(&store::TSIC::momentum), format::kMomentum,
               variant<char, int, double&>(&store::TSIC::momentum), format::kMomentumTyped,
               no_match::kMomentum>,
     limits(kLag)},
    {"tickmetrics::series::roc", series_command<&store::TSIC::roc, format::kRoc>, limits(kLag)},
    {"tickmetrics::series::rsi", series_command<&store::TSIC::rsi, format::kRsi>, limits(kPeriod)},
    {"tickmetrics::series::psychological",
     kOverload<variant<int, double&>(&store::TSIC::psychological), format::kPsychological,
               variant<char, int, double&>(&store::TSIC::psychological),
               format::kPsychologicalTyped, no_match::kPsychological, 1,
               window_maker<int>(&store::TSIC::psychological_window),
               window_maker<char, int>(&store::TSIC::psychological_window)>,
     limits(kPeriod)},
    {"tickmetrics::series::rci",
     kOverload<variant<int, double&>(&store::TSIC::rci), format::kRci,
               variant<char, int, double&>(&store::TSIC::rci), format::kRciTyped, no_match::kRci, 1,
               window_maker<int>(&store::TSIC::rci_window),
               window_maker<char, int>(&store::TSIC::rci_window)>,
     limits(kPeriod)},
    {"tickmetrics::series::stc_k",
     series_command<&store::TSIC::stc_k, format::kStcK, 1, &store::TSIC::stc_k_window>,
     limits(kPeriod)},
    {"tickmetrics::series::stc_d",
     series_command<&store::TSIC::stc_d, format::kStcD, 1, &store::TSIC::stc_d_window>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::stc_sd",
     series_command<&store::TSIC::stc_sd, format::kStcSd, 1, &store::TSIC::stc_sd_window>,
     limits(kThreePeriods)},
    {"tickmetrics::series::williams_r",
     series_command<&store::TSIC::williams_r, format::kWilliamsR, 1,
                    &store::TSIC::williams_r_window>,
     limits(kPeriod)},
    {"tickmetrics::series::cci", series_command<&store::TSIC::cci, format::kCci>, limits(kPeriod)},
    {"tickmetrics::series::ultimate_osi",
     series_command<&store::TSIC::ultimate_osi, format::kUltimateOsi, 1,
                    &store::TSIC::ultimate_osi_window>,
     limits(kPeriod)},
    {"tickmetrics::series::tr", series_command<&store::TSIC::tr, format::kTr>, limits(kNone)},
    {"tickmetrics::series::dmi", series_command<&store::TSIC::dmi, format::kDmi, 4>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::hlband",
     series_command<&store::TSIC::hlband, format::kHlband, 3, &store::TSIC::hlband_window>,
     limits(kPeriod)},
    {"tickmetrics::series::mfi", series_command<&store::TSIC::mfi, format::kMfi>, limits(kPeriod)},
    {"tickmetrics::series::vr1",
     series_command<&store::TSIC::vr1, format::kVr1, 1, &store::TSIC::vr1_window>, limits(kPeriod)},
    {"tickmetrics::series::vr2",
     series_command<&store::TSIC::vr2, format::kVr2, 1, &store::TSIC::vr2_window>, limits(kPeriod)},
    {"tickmetrics::series::wvr",
     series_command<&store::TSIC::wvr, format::kWvr, 1, &store::TSIC::wvr_window>, limits(kPeriod)},
    {"tickmetrics::series::wma",
     series_command<&store::TSIC::wma, format::kWma, 1, &store::TSIC::wma_window>, limits(kPeriod)},
    {"tickmetrics::series::vwma",
     series_command<&store::TSIC::vwma, format::kVwma, 1, &store::TSIC::vwma_window>,
     limits(kPeriod)},
    {"tickmetrics::series::dema", series_command<&store::TSIC::dema, format::kDema>,
     limits(kPeriod)},
    {"tickmetrics::series::tema", series_command<&store::TSIC::tema, format::kTema>,
     limits(kPeriod)},
    {"tickmetrics::series::trix", series_command<&store::TSIC::trix, format::kTrix, 2>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::cmo", series_command<&store::TSIC::cmo, format::kCmo>, limits(kPeriod)},
    {"tickmetrics::series::atr", series_command<&store::TSIC::atr, format::kAtr>, limits(kPeriod)},
    {"tickmetrics::series::keltner", series_command<&store::TSIC::keltner, format::kKeltner, 3>,
     limits(kPeriodMultiplier)},
    {"tickmetrics::series::supertrend",
     series_command<&store::TSIC::supertrend, format::kSupertrend, 2>, limits(kPeriodMultiplier)},
    {"tickmetrics::series::sar", series_command<&store::TSIC::sar, format::kSar>,
     limits(kStepMaximum)},
    {"tickmetrics::series::aroon",
     series_command<&store::TSIC::aroon, format::kAroon, 3, &store::TSIC::aroon_window>,
     limits(kPeriod)},
    {"tickmetrics::series::obv", series_command<&store::TSIC::obv, format::kObv>, limits(kNone)},
    {"tickmetrics::series::ad", series_command<&store::TSIC::ad, format::kAd>, limits(kNone)},
    {"tickmetrics::series::cmf",
     series_command<&store::TSIC::cmf, format::kCmf, 1, &store::TSIC::cmf_window>, limits(kPeriod)},
    {"tickmetrics::series::stochrsi",
     series_command<&store::TSIC::stochrsi, format::kStochrsi, 1, &store::TSIC::stochrsi_window>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::ichimoku",
     series_command<&store::TSIC::ichimoku, format::kIchimoku, 4, &store::TSIC::ichimoku_window>,
     limits(kThreePeriods)},
};

}  // namespace

// Initialised at compile time, so the initialisers of other static objects can read it whatever
// order they run in. The length is taken from the array, so a new row needs no change here.
constinit const runtime::BindNamespace kSeriesNamespace = {"tickmetrics::series", kSeriesCommands,
                                                           std::size(kSeriesCommands)};

}  // namespace wrappers
