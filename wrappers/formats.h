// The format strings of the indicator and store commands (the letters of
// their arguments, then the usage text that argument errors quote), and the
// messages of the overload dispatchers.  The series commands take the same
// words as the point commands and so share their formats.  A command's
// letters are checked against its operation's parameters as it is compiled
// (format_fits, in the command templates).
#pragma once

namespace wrappers {

namespace format {
inline constexpr char clear[] = "o:tickmetrics::TSIC_clearself ";
inline constexpr char push_front[] = "oo:tickmetrics::TSIC_push_frontself list ?len? ";
inline constexpr char push_back[] = "oo:tickmetrics::TSIC_push_backself list ?len? ";
inline constexpr char pop_front[] = "o:tickmetrics::TSIC_pop_frontself ";
inline constexpr char pop_back[] = "o:tickmetrics::TSIC_pop_backself ";
inline constexpr char size[] = "o:tickmetrics::TSIC_sizeself ";
inline constexpr char at[] = "oi:tickmetrics::TSIC_atself n ";
inline constexpr char ref[] = "oci:tickmetrics::TSIC_refself type pos ";
inline constexpr char value[] = "oc:tickmetrics::TSIC_valueself type ";
inline constexpr char stdev[] = "oci:tickmetrics::TSIC_stdevself type t ";
inline constexpr char ema[] = "oci:tickmetrics::TSIC_emaself type t ";
inline constexpr char sma[] = "oci:tickmetrics::TSIC_smaself type t ";
inline constexpr char conv_ema[] = "ocii:tickmetrics::TSIC_conv_emaself type s l ";
inline constexpr char conv_sma[] = "ocii:tickmetrics::TSIC_conv_smaself type s l ";
inline constexpr char bollingerband[] = "oi:tickmetrics::TSIC_bollingerbandself t ";
inline constexpr char bollingerband_typed[] = "oci:tickmetrics::TSIC_bollingerbandself type t ";
inline constexpr char cci[] = "oi:tickmetrics::TSIC_cciself t ";
inline constexpr char dmi[] = "oii:tickmetrics::TSIC_dmiself n m ";
inline constexpr char hlband[] = "oi:tickmetrics::TSIC_hlbandself t ";
inline constexpr char macd[] = "oiii:tickmetrics::TSIC_macdself t1 t2 sig ";
inline constexpr char mfi[] = "oi:tickmetrics::TSIC_mfiself t ";
inline constexpr char momentum[] = "oi:tickmetrics::TSIC_momentumself n ";
inline constexpr char momentum_typed[] = "oci:tickmetrics::TSIC_momentumself type n ";
inline constexpr char psychological[] = "oi:tickmetrics::TSIC_psychologicalself t ";
inline constexpr char psychological_typed[] = "oci:tickmetrics::TSIC_psychologicalself type t ";
inline constexpr char rci[] = "oi:tickmetrics::TSIC_rciself t ";
inline constexpr char rci_typed[] = "oci:tickmetrics::TSIC_rciself type t ";
inline constexpr char roc[] = "oi:tickmetrics::TSIC_rocself n ";
inline constexpr char rsi[] = "oi:tickmetrics::TSIC_rsiself t ";
inline constexpr char stc_k[] = "oi:tickmetrics::TSIC_stc_kself t ";
inline constexpr char stc_d[] = "oii:tickmetrics::TSIC_stc_dself t m ";
inline constexpr char stc_sd[] = "oiii:tickmetrics::TSIC_stc_sdself t m y ";
inline constexpr char tr[] = "o:tickmetrics::TSIC_trself ";
inline constexpr char ultimate_osi[] = "oi:tickmetrics::TSIC_ultimate_osiself t ";
inline constexpr char williams_r[] = "oi:tickmetrics::TSIC_williams_rself t ";
inline constexpr char vr1[] = "oi:tickmetrics::TSIC_vr1self t ";
inline constexpr char vr2[] = "oi:tickmetrics::TSIC_vr2self t ";
inline constexpr char wvr[] = "oi:tickmetrics::TSIC_wvrself t ";
// The further indicators have series commands only.
inline constexpr char wma[] = "oci:tickmetrics::series::wmaself type t ";
inline constexpr char vwma[] = "oci:tickmetrics::series::vwmaself type t ";
inline constexpr char dema[] = "oci:tickmetrics::series::demaself type t ";
inline constexpr char tema[] = "oci:tickmetrics::series::temaself type t ";
inline constexpr char trix[] = "ocii:tickmetrics::series::trixself type t n ";
inline constexpr char cmo[] = "oci:tickmetrics::series::cmoself type t ";
inline constexpr char atr[] = "oi:tickmetrics::series::atrself t ";
inline constexpr char keltner[] = "oid:tickmetrics::series::keltnerself t mult ";
inline constexpr char supertrend[] = "oid:tickmetrics::series::supertrendself t mult ";
inline constexpr char sar[] = "odd:tickmetrics::series::sarself step max ";
inline constexpr char aroon[] = "oi:tickmetrics::series::aroonself t ";
inline constexpr char obv[] = "o:tickmetrics::series::obvself ";
inline constexpr char ad[] = "o:tickmetrics::series::adself ";
inline constexpr char cmf[] = "oi:tickmetrics::series::cmfself t ";
inline constexpr char stochrsi[] = "oii:tickmetrics::series::stochrsiself t k ";
inline constexpr char ichimoku[] = "oiii:tickmetrics::series::ichimokuself a b n ";
}  // namespace format

namespace no_match {
inline constexpr char bollingerband[] = "No matching function for overloaded 'TSIC_bollingerband'";
inline constexpr char momentum[] = "No matching function for overloaded 'TSIC_momentum'";
inline constexpr char psychological[] = "No matching function for overloaded 'TSIC_psychological'";
inline constexpr char rci[] = "No matching function for overloaded 'TSIC_rci'";
}  // namespace no_match

}  // namespace wrappers
