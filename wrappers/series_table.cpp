// The series namespace as data: one row per command, with the operation,
// the format of its words and the number of its outputs.
#include "wrappers/formats.h"
#include "wrappers/series.h"

#include <iterator>

namespace {

// The least valid values of the words, whatever the bars: every period is at
// least 1 (a window of one bar), a lag at least 0 (a bar against itself).
constexpr SeriesLimits kNone{};
constexpr SeriesLimits kPeriod{{1}};
constexpr SeriesLimits kLag{{0}};
constexpr SeriesLimits kTwoPeriods{{1, 1}};
constexpr SeriesLimits kThreePeriods{{1, 1, 1}};
constexpr SeriesLimits kPeriodMultiplier{{1}, {"multiplier"}};
constexpr SeriesLimits kStepMaximum{{}, {"step", "maximum"}, true};

template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message, int K = 1, auto PlainWindow = nullptr, auto TypedWindow = nullptr>
constexpr Tcl_ObjCmdProc* Overload =
    SeriesOverloaded<Plain, PlainFormat, Typed, TypedFormat, Message, K, PlainWindow, TypedWindow>;

constexpr BindCommand kSeriesCommands[] = {
    {"tickmetrics::series::value", SeriesCommand<&TSIC::value, format::value>, Limits(kNone)},
    {"tickmetrics::series::sma", SeriesCommand<&TSIC::sma, format::sma, 1, &TSIC::sma_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::ema", SeriesCommand<&TSIC::ema, format::ema>, Limits(kPeriod)},
    {"tickmetrics::series::stdev", SeriesCommand<&TSIC::stdev, format::stdev>, Limits(kPeriod)},
    {"tickmetrics::series::conv_sma", SeriesCommand<&TSIC::conv_sma, format::conv_sma>,
     Limits(kTwoPeriods)},
    {"tickmetrics::series::conv_ema", SeriesCommand<&TSIC::conv_ema, format::conv_ema>,
     Limits(kTwoPeriods)},
    {"tickmetrics::series::bollingerband",
     Overload<Variant<int, std::vector<double>&>(&TSIC::bollingerband), format::bollingerband,
              Variant<char, int, std::vector<double>&>(&TSIC::bollingerband),
              format::bollingerband_typed, no_match::bollingerband, 6>,
     Limits(kPeriod)},
    {"tickmetrics::series::macd", SeriesCommand<&TSIC::macd, format::macd, 2>,
     Limits(kThreePeriods)},
    {"tickmetrics::series::momentum",
     Overload<Variant<int, double&>(&TSIC::momentum), format::momentum,
              Variant<char, int, double&>(&TSIC::momentum), format::momentum_typed,
              no_match::momentum>,
     Limits(kLag)},
    {"tickmetrics::series::roc", SeriesCommand<&TSIC::roc, format::roc>, Limits(kLag)},
    {"tickmetrics::series::rsi", SeriesCommand<&TSIC::rsi, format::rsi>, Limits(kPeriod)},
    {"tickmetrics::series::psychological",
     Overload<Variant<int, double&>(&TSIC::psychological), format::psychological,
              Variant<char, int, double&>(&TSIC::psychological), format::psychological_typed,
              no_match::psychological, 1, WindowMaker<int>(&TSIC::psychological_window),
              WindowMaker<char, int>(&TSIC::psychological_window)>,
     Limits(kPeriod)},
    {"tickmetrics::series::rci",
     Overload<Variant<int, double&>(&TSIC::rci), format::rci,
              Variant<char, int, double&>(&TSIC::rci), format::rci_typed, no_match::rci, 1,
              WindowMaker<int>(&TSIC::rci_window), WindowMaker<char, int>(&TSIC::rci_window)>,
     Limits(kPeriod)},
    {"tickmetrics::series::stc_k",
     SeriesCommand<&TSIC::stc_k, format::stc_k, 1, &TSIC::stc_k_window>, Limits(kPeriod)},
    {"tickmetrics::series::stc_d",
     SeriesCommand<&TSIC::stc_d, format::stc_d, 1, &TSIC::stc_d_window>, Limits(kTwoPeriods)},
    {"tickmetrics::series::stc_sd",
     SeriesCommand<&TSIC::stc_sd, format::stc_sd, 1, &TSIC::stc_sd_window>, Limits(kThreePeriods)},
    {"tickmetrics::series::williams_r",
     SeriesCommand<&TSIC::williams_r, format::williams_r, 1, &TSIC::williams_r_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::cci", SeriesCommand<&TSIC::cci, format::cci>, Limits(kPeriod)},
    {"tickmetrics::series::ultimate_osi",
     SeriesCommand<&TSIC::ultimate_osi, format::ultimate_osi, 1, &TSIC::ultimate_osi_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::tr", SeriesCommand<&TSIC::tr, format::tr>, Limits(kNone)},
    {"tickmetrics::series::dmi", SeriesCommand<&TSIC::dmi, format::dmi, 4>, Limits(kTwoPeriods)},
    {"tickmetrics::series::hlband",
     SeriesCommand<&TSIC::hlband, format::hlband, 3, &TSIC::hlband_window>, Limits(kPeriod)},
    {"tickmetrics::series::mfi", SeriesCommand<&TSIC::mfi, format::mfi>, Limits(kPeriod)},
    {"tickmetrics::series::vr1", SeriesCommand<&TSIC::vr1, format::vr1, 1, &TSIC::vr1_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::vr2", SeriesCommand<&TSIC::vr2, format::vr2, 1, &TSIC::vr2_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::wvr", SeriesCommand<&TSIC::wvr, format::wvr, 1, &TSIC::wvr_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::wma", SeriesCommand<&TSIC::wma, format::wma, 1, &TSIC::wma_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::vwma", SeriesCommand<&TSIC::vwma, format::vwma, 1, &TSIC::vwma_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::dema", SeriesCommand<&TSIC::dema, format::dema>, Limits(kPeriod)},
    {"tickmetrics::series::tema", SeriesCommand<&TSIC::tema, format::tema>, Limits(kPeriod)},
    {"tickmetrics::series::trix", SeriesCommand<&TSIC::trix, format::trix, 2>, Limits(kTwoPeriods)},
    {"tickmetrics::series::cmo", SeriesCommand<&TSIC::cmo, format::cmo>, Limits(kPeriod)},
    {"tickmetrics::series::atr", SeriesCommand<&TSIC::atr, format::atr>, Limits(kPeriod)},
    {"tickmetrics::series::keltner", SeriesCommand<&TSIC::keltner, format::keltner, 3>,
     Limits(kPeriodMultiplier)},
    {"tickmetrics::series::supertrend", SeriesCommand<&TSIC::supertrend, format::supertrend, 2>,
     Limits(kPeriodMultiplier)},
    {"tickmetrics::series::sar", SeriesCommand<&TSIC::sar, format::sar>, Limits(kStepMaximum)},
    {"tickmetrics::series::aroon",
     SeriesCommand<&TSIC::aroon, format::aroon, 3, &TSIC::aroon_window>, Limits(kPeriod)},
    {"tickmetrics::series::obv", SeriesCommand<&TSIC::obv, format::obv>, Limits(kNone)},
    {"tickmetrics::series::ad", SeriesCommand<&TSIC::ad, format::ad>, Limits(kNone)},
    {"tickmetrics::series::cmf", SeriesCommand<&TSIC::cmf, format::cmf, 1, &TSIC::cmf_window>,
     Limits(kPeriod)},
    {"tickmetrics::series::stochrsi",
     SeriesCommand<&TSIC::stochrsi, format::stochrsi, 1, &TSIC::stochrsi_window>,
     Limits(kTwoPeriods)},
    {"tickmetrics::series::ichimoku",
     SeriesCommand<&TSIC::ichimoku, format::ichimoku, 4, &TSIC::ichimoku_window>,
     Limits(kThreePeriods)},
};

}  // namespace

constinit const BindNamespace kSeriesNamespace = {"tickmetrics::series", kSeriesCommands,
                                                  std::size(kSeriesCommands)};
