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
constexpr SeriesLimits kPeriod{{1}};
constexpr SeriesLimits kLag{{0}};
constexpr SeriesLimits kTwoPeriods{{1, 1}};
constexpr SeriesLimits kThreePeriods{{1, 1, 1}};
constexpr SeriesLimits kPeriodMultiplier{{1}, {"multiplier"}};
constexpr SeriesLimits kStepMaximum{{}, {"step", "maximum"}, true};

template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message, int K = 1, auto PlainWindow = nullptr, auto TypedWindow = nullptr>
constexpr Tcl_ObjCmdProc* kOverload =
    series_overloaded<Plain, PlainFormat, Typed, TypedFormat, Message, K, PlainWindow, TypedWindow>;

constexpr runtime::BindCommand kSeriesCommands[] = {
    {"tickmetrics::series::value", series_command<&store::TSIC::value, format::value>,
     limits(kNone)},
    {"tickmetrics::series::sma",
     series_command<&store::TSIC::sma, format::sma, 1, &store::TSIC::sma_window>, limits(kPeriod)},
    {"tickmetrics::series::ema", series_command<&store::TSIC::ema, format::ema>, limits(kPeriod)},
    {"tickmetrics::series::stdev", series_command<&store::TSIC::stdev, format::stdev>,
     limits(kPeriod)},
    {"tickmetrics::series::conv_sma", series_command<&store::TSIC::conv_sma, format::conv_sma>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::conv_ema", series_command<&store::TSIC::conv_ema, format::conv_ema>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::bollingerband",
     kOverload<variant<int, std::vector<double>&>(&store::TSIC::bollingerband),
               format::bollingerband,
               variant<char, int, std::vector<double>&>(&store::TSIC::bollingerband),
               format::bollingerband_typed, no_match::bollingerband, 6>,
     limits(kPeriod)},
    {"tickmetrics::series::macd", series_command<&store::TSIC::macd, format::macd, 2>,
     limits(kThreePeriods)},
    {"tickmetrics::series::momentum",
     kOverload<variant<int, double&>(&store::TSIC::momentum), format::momentum,
               variant<char, int, double&>(&store::TSIC::momentum), format::momentum_typed,
               no_match::momentum>,
     limits(kLag)},
    {"tickmetrics::series::roc", series_command<&store::TSIC::roc, format::roc>, limits(kLag)},
    {"tickmetrics::series::rsi", series_command<&store::TSIC::rsi, format::rsi>, limits(kPeriod)},
    {"tickmetrics::series::psychological",
     kOverload<variant<int, double&>(&store::TSIC::psychological), format::psychological,
               variant<char, int, double&>(&store::TSIC::psychological),
               format::psychological_typed, no_match::psychological, 1,
               window_maker<int>(&store::TSIC::psychological_window),
               window_maker<char, int>(&store::TSIC::psychological_window)>,
     limits(kPeriod)},
    {"tickmetrics::series::rci",
     kOverload<variant<int, double&>(&store::TSIC::rci), format::rci,
               variant<char, int, double&>(&store::TSIC::rci), format::rci_typed, no_match::rci, 1,
               window_maker<int>(&store::TSIC::rci_window),
               window_maker<char, int>(&store::TSIC::rci_window)>,
     limits(kPeriod)},
    {"tickmetrics::series::stc_k",
     series_command<&store::TSIC::stc_k, format::stc_k, 1, &store::TSIC::stc_k_window>,
     limits(kPeriod)},
    {"tickmetrics::series::stc_d",
     series_command<&store::TSIC::stc_d, format::stc_d, 1, &store::TSIC::stc_d_window>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::stc_sd",
     series_command<&store::TSIC::stc_sd, format::stc_sd, 1, &store::TSIC::stc_sd_window>,
     limits(kThreePeriods)},
    {"tickmetrics::series::williams_r",
     series_command<&store::TSIC::williams_r, format::williams_r, 1,
                    &store::TSIC::williams_r_window>,
     limits(kPeriod)},
    {"tickmetrics::series::cci", series_command<&store::TSIC::cci, format::cci>, limits(kPeriod)},
    {"tickmetrics::series::ultimate_osi",
     series_command<&store::TSIC::ultimate_osi, format::ultimate_osi, 1,
                    &store::TSIC::ultimate_osi_window>,
     limits(kPeriod)},
    {"tickmetrics::series::tr", series_command<&store::TSIC::tr, format::tr>, limits(kNone)},
    {"tickmetrics::series::dmi", series_command<&store::TSIC::dmi, format::dmi, 4>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::hlband",
     series_command<&store::TSIC::hlband, format::hlband, 3, &store::TSIC::hlband_window>,
     limits(kPeriod)},
    {"tickmetrics::series::mfi", series_command<&store::TSIC::mfi, format::mfi>, limits(kPeriod)},
    {"tickmetrics::series::vr1",
     series_command<&store::TSIC::vr1, format::vr1, 1, &store::TSIC::vr1_window>, limits(kPeriod)},
    {"tickmetrics::series::vr2",
     series_command<&store::TSIC::vr2, format::vr2, 1, &store::TSIC::vr2_window>, limits(kPeriod)},
    {"tickmetrics::series::wvr",
     series_command<&store::TSIC::wvr, format::wvr, 1, &store::TSIC::wvr_window>, limits(kPeriod)},
    {"tickmetrics::series::wma",
     series_command<&store::TSIC::wma, format::wma, 1, &store::TSIC::wma_window>, limits(kPeriod)},
    {"tickmetrics::series::vwma",
     series_command<&store::TSIC::vwma, format::vwma, 1, &store::TSIC::vwma_window>,
     limits(kPeriod)},
    {"tickmetrics::series::dema", series_command<&store::TSIC::dema, format::dema>,
     limits(kPeriod)},
    {"tickmetrics::series::tema", series_command<&store::TSIC::tema, format::tema>,
     limits(kPeriod)},
    {"tickmetrics::series::trix", series_command<&store::TSIC::trix, format::trix, 2>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::cmo", series_command<&store::TSIC::cmo, format::cmo>, limits(kPeriod)},
    {"tickmetrics::series::atr", series_command<&store::TSIC::atr, format::atr>, limits(kPeriod)},
    {"tickmetrics::series::keltner", series_command<&store::TSIC::keltner, format::keltner, 3>,
     limits(kPeriodMultiplier)},
    {"tickmetrics::series::supertrend",
     series_command<&store::TSIC::supertrend, format::supertrend, 2>, limits(kPeriodMultiplier)},
    {"tickmetrics::series::sar", series_command<&store::TSIC::sar, format::sar>,
     limits(kStepMaximum)},
    {"tickmetrics::series::aroon",
     series_command<&store::TSIC::aroon, format::aroon, 3, &store::TSIC::aroon_window>,
     limits(kPeriod)},
    {"tickmetrics::series::obv", series_command<&store::TSIC::obv, format::obv>, limits(kNone)},
    {"tickmetrics::series::ad", series_command<&store::TSIC::ad, format::ad>, limits(kNone)},
    {"tickmetrics::series::cmf",
     series_command<&store::TSIC::cmf, format::cmf, 1, &store::TSIC::cmf_window>, limits(kPeriod)},
    {"tickmetrics::series::stochrsi",
     series_command<&store::TSIC::stochrsi, format::stochrsi, 1, &store::TSIC::stochrsi_window>,
     limits(kTwoPeriods)},
    {"tickmetrics::series::ichimoku",
     series_command<&store::TSIC::ichimoku, format::ichimoku, 4, &store::TSIC::ichimoku_window>,
     limits(kThreePeriods)},
};

}  // namespace

constinit const runtime::BindNamespace kSeriesNamespace = {"tickmetrics::series", kSeriesCommands,
                                                           std::size(kSeriesCommands)};

}  // namespace wrappers
