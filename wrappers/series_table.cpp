// The series namespace as data: one row per command, with the operation,
// the format of its words and the number of its outputs.
#include "wrappers/formats.h"
#include "wrappers/series.h"

#include <iterator>

namespace {

template <auto Plain, const char* PlainFormat, auto Typed, const char* TypedFormat,
          const char* Message, int K = 1>
constexpr Tcl_ObjCmdProc* Overload =
    SeriesOverloaded<Plain, PlainFormat, Typed, TypedFormat, Message, K>;

constexpr BindCommand kSeriesCommands[] = {
    {"tickmetrics::series::value", SeriesCommand<&TSIC::value, format::value>, nullptr},
    {"tickmetrics::series::sma", SeriesCommand<&TSIC::sma, format::sma>, nullptr},
    {"tickmetrics::series::ema", SeriesCommand<&TSIC::ema, format::ema>, nullptr},
    {"tickmetrics::series::stdev", SeriesCommand<&TSIC::stdev, format::stdev>, nullptr},
    {"tickmetrics::series::conv_sma", SeriesCommand<&TSIC::conv_sma, format::conv_sma>, nullptr},
    {"tickmetrics::series::conv_ema", SeriesCommand<&TSIC::conv_ema, format::conv_ema>, nullptr},
    {"tickmetrics::series::bollingerband",
     Overload<Variant<int, std::vector<double>&>(&TSIC::bollingerband), format::bollingerband,
              Variant<char, int, std::vector<double>&>(&TSIC::bollingerband),
              format::bollingerband_typed, no_match::bollingerband, 6>,
     nullptr},
    {"tickmetrics::series::macd", SeriesCommand<&TSIC::macd, format::macd, 2>, nullptr},
    {"tickmetrics::series::momentum",
     Overload<Variant<int, double&>(&TSIC::momentum), format::momentum,
              Variant<char, int, double&>(&TSIC::momentum), format::momentum_typed,
              no_match::momentum>,
     nullptr},
    {"tickmetrics::series::roc", SeriesCommand<&TSIC::roc, format::roc>, nullptr},
    {"tickmetrics::series::rsi", SeriesCommand<&TSIC::rsi, format::rsi>, nullptr},
    {"tickmetrics::series::psychological",
     Overload<Variant<int, double&>(&TSIC::psychological), format::psychological,
              Variant<char, int, double&>(&TSIC::psychological), format::psychological_typed,
              no_match::psychological>,
     nullptr},
    {"tickmetrics::series::rci",
     Overload<Variant<int, double&>(&TSIC::rci), format::rci,
              Variant<char, int, double&>(&TSIC::rci), format::rci_typed, no_match::rci>,
     nullptr},
    {"tickmetrics::series::stc_k", SeriesCommand<&TSIC::stc_k, format::stc_k>, nullptr},
    {"tickmetrics::series::stc_d", SeriesCommand<&TSIC::stc_d, format::stc_d>, nullptr},
    {"tickmetrics::series::stc_sd", SeriesCommand<&TSIC::stc_sd, format::stc_sd>, nullptr},
    {"tickmetrics::series::williams_r", SeriesCommand<&TSIC::williams_r, format::williams_r>,
     nullptr},
    {"tickmetrics::series::cci", SeriesCommand<&TSIC::cci, format::cci>, nullptr},
    {"tickmetrics::series::ultimate_osi", SeriesCommand<&TSIC::ultimate_osi, format::ultimate_osi>,
     nullptr},
    {"tickmetrics::series::tr", SeriesCommand<&TSIC::tr, format::tr>, nullptr},
    {"tickmetrics::series::dmi", SeriesCommand<&TSIC::dmi, format::dmi, 4>, nullptr},
    {"tickmetrics::series::hlband", SeriesCommand<&TSIC::hlband, format::hlband, 3>, nullptr},
    {"tickmetrics::series::mfi", SeriesCommand<&TSIC::mfi, format::mfi>, nullptr},
    {"tickmetrics::series::vr1", SeriesCommand<&TSIC::vr1, format::vr1>, nullptr},
    {"tickmetrics::series::vr2", SeriesCommand<&TSIC::vr2, format::vr2>, nullptr},
    {"tickmetrics::series::wvr", SeriesCommand<&TSIC::wvr, format::wvr>, nullptr},
    {"tickmetrics::series::wma", SeriesCommand<&TSIC::wma, format::wma>, nullptr},
    {"tickmetrics::series::vwma", SeriesCommand<&TSIC::vwma, format::vwma>, nullptr},
    {"tickmetrics::series::dema", SeriesCommand<&TSIC::dema, format::dema>, nullptr},
    {"tickmetrics::series::tema", SeriesCommand<&TSIC::tema, format::tema>, nullptr},
    {"tickmetrics::series::trix", SeriesCommand<&TSIC::trix, format::trix, 2>, nullptr},
    {"tickmetrics::series::cmo", SeriesCommand<&TSIC::cmo, format::cmo>, nullptr},
    {"tickmetrics::series::atr", SeriesCommand<&TSIC::atr, format::atr>, nullptr},
    {"tickmetrics::series::keltner", SeriesCommand<&TSIC::keltner, format::keltner, 3>, nullptr},
    {"tickmetrics::series::supertrend", SeriesCommand<&TSIC::supertrend, format::supertrend, 2>,
     nullptr},
    {"tickmetrics::series::sar", SeriesCommand<&TSIC::sar, format::sar>, nullptr},
    {"tickmetrics::series::aroon", SeriesCommand<&TSIC::aroon, format::aroon, 3>, nullptr},
    {"tickmetrics::series::obv", SeriesCommand<&TSIC::obv, format::obv>, nullptr},
    {"tickmetrics::series::ad", SeriesCommand<&TSIC::ad, format::ad>, nullptr},
    {"tickmetrics::series::cmf", SeriesCommand<&TSIC::cmf, format::cmf>, nullptr},
    {"tickmetrics::series::stochrsi", SeriesCommand<&TSIC::stochrsi, format::stochrsi>, nullptr},
    {"tickmetrics::series::ichimoku", SeriesCommand<&TSIC::ichimoku, format::ichimoku, 4>, nullptr},
};

}  // namespace

const BindNamespace kSeriesNamespace = {"tickmetrics::series", kSeriesCommands,
                                        std::size(kSeriesCommands)};
