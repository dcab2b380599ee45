// The format strings of the indicator and store commands (the letters of
// their arguments, then the usage text that argument errors quote), and the
// messages of the overload dispatchers.  The series commands take the same
// words as the point commands and so share their formats.  A command's
// letters are checked against its operation's parameters as it is compiled
// (format_fits, in the command templates).
#pragma once

namespace wrappers {

namespace format {
// The letters before the colon stand for the words after the command name, and the leading o is
// the handle, so this command takes nothing more. The strings are named arrays because a string
// literal cannot be a template argument, and the command templates take their format as one.
inline constexpr char kClear[] = "o:tickmetrics::TSIC_clearself ";
// The second o takes the list as a Tcl object. The optional len appears in the usage text alone
// and has no letter.
inline constexpr char kPushFront[] = "oo:tickmetrics::TSIC_push_frontself list ?len? ";
inline constexpr char kPushBack[] = "oo:tickmetrics::TSIC_push_backself list ?len? ";
inline constexpr char kPopFront[] = "o:tickmetrics::TSIC_pop_frontself ";
inline constexpr char kPopBack[] = "o:tickmetrics::TSIC_pop_backself ";
inline constexpr char kSize[] = "o:tickmetrics::TSIC_sizeself ";
inline constexpr char kAt[] = "oi:tickmetrics::TSIC_atself n ";
inline constexpr char kRef[] = "oci:tickmetrics::TSIC_refself type pos ";
inline constexpr char kValue[] = "oc:tickmetrics::TSIC_valueself type ";
inline constexpr char kStdev[] = "oci:tickmetrics::TSIC_stdevself type t ";
inline constexpr char kEma[] = "oci:tickmetrics::TSIC_emaself type t ";
inline constexpr char kSma[] = "oci:tickmetrics::TSIC_smaself type t ";
inline constexpr char kConvEma[] = "ocii:tickmetrics::TSIC_conv_emaself type s l ";
inline constexpr char kConvSma[] = "ocii:tickmetrics::TSIC_conv_smaself type s l ";
inline constexpr char kBollingerband[] = "oi:tickmetrics::TSIC_bollingerbandself t ";
// Forms a pair with the format above: overloaded sends "NAME handle 20", three words, to the plain
// variant and "NAME handle c 20", four words, to this one. The two must keep differing by exactly
// the type word, placed before the integer.
inline constexpr char kBollingerbandTyped[] = "oci:tickmetrics::TSIC_bollingerbandself type t ";
inline constexpr char kCci[] = "oi:tickmetrics::TSIC_cciself t ";
inline constexpr char kDmi[] = "oii:tickmetrics::TSIC_dmiself n m ";
inline constexpr char kHlband[] = "oi:tickmetrics::TSIC_hlbandself t ";
// The three integers fill SeriesLimits::least, which holds their lower bounds in word order; a
// fourth integer would need a longer array there.
inline constexpr char kMacd[] = "oiii:tickmetrics::TSIC_macdself t1 t2 sig ";
inline constexpr char kMfi[] = "oi:tickmetrics::TSIC_mfiself t ";
inline constexpr char kMomentum[] = "oi:tickmetrics::TSIC_momentumself n ";
inline constexpr char kMomentumTyped[] = "oci:tickmetrics::TSIC_momentumself type n ";
inline constexpr char kPsychological[] = "oi:tickmetrics::TSIC_psychologicalself t ";
inline constexpr char kPsychologicalTyped[] = "oci:tickmetrics::TSIC_psychologicalself type t ";
inline constexpr char kRci[] = "oi:tickmetrics::TSIC_rciself t ";
inline constexpr char kRciTyped[] = "oci:tickmetrics::TSIC_rciself type t ";
inline constexpr char kRoc[] = "oi:tickmetrics::TSIC_rocself n ";
inline constexpr char kRsi[] = "oi:tickmetrics::TSIC_rsiself t ";
inline constexpr char kStcK[] = "oi:tickmetrics::TSIC_stc_kself t ";
inline constexpr char kStcD[] = "oii:tickmetrics::TSIC_stc_dself t m ";
inline constexpr char kStcSd[] = "oiii:tickmetrics::TSIC_stc_sdself t m y ";
inline constexpr char kTr[] = "o:tickmetrics::TSIC_trself ";
inline constexpr char kUltimateOsi[] = "oi:tickmetrics::TSIC_ultimate_osiself t ";
inline constexpr char kWilliamsR[] = "oi:tickmetrics::TSIC_williams_rself t ";
inline constexpr char kVr1[] = "oi:tickmetrics::TSIC_vr1self t ";
inline constexpr char kVr2[] = "oi:tickmetrics::TSIC_vr2self t ";
inline constexpr char kWvr[] = "oi:tickmetrics::TSIC_wvrself t ";
// The further indicators have series commands only.
inline constexpr char kWma[] = "oci:tickmetrics::series::wmaself type t ";
// A series command puts the address of its format into the key of its kept values, beside its
// argument values. Two operations sharing one array would therefore collide on equal words and
// read each other's values, so give each its own array even where the letters agree.
inline constexpr char kVwma[] = "oci:tickmetrics::series::vwmaself type t ";
inline constexpr char kDema[] = "oci:tickmetrics::series::demaself type t ";
inline constexpr char kTema[] = "oci:tickmetrics::series::temaself type t ";
inline constexpr char kTrix[] = "ocii:tickmetrics::series::trixself type t n ";
inline constexpr char kCmo[] = "oci:tickmetrics::series::cmoself type t ";
inline constexpr char kAtr[] = "oi:tickmetrics::series::atrself t ";
inline constexpr char kKeltner[] = "oid:tickmetrics::series::keltnerself t mult ";
inline constexpr char kSupertrend[] = "oid:tickmetrics::series::supertrendself t mult ";
// With two real words, a row whose limits set bounded also requires the first to be no greater
// than the second.
inline constexpr char kSar[] = "odd:tickmetrics::series::sarself step max ";
inline constexpr char kAroon[] = "oi:tickmetrics::series::aroonself t ";
inline constexpr char kObv[] = "o:tickmetrics::series::obvself ";
inline constexpr char kAd[] = "o:tickmetrics::series::adself ";
inline constexpr char kCmf[] = "oi:tickmetrics::series::cmfself t ";
inline constexpr char kStochrsi[] = "oii:tickmetrics::series::stochrsiself t k ";
inline constexpr char kIchimoku[] = "oiii:tickmetrics::series::ichimokuself a b n ";
}  // namespace format

namespace no_match {
// Both overloaded and series_overloaded answer with this text when no variant fits, for example
// when the last word is not an integer. In overloaded a bad handle also ends here, because its
// handle test is part of choosing the variant.
inline constexpr char kBollingerband[] = "No matching function for overloaded 'TSIC_bollingerband'";
inline constexpr char kMomentum[] = "No matching function for overloaded 'TSIC_momentum'";
inline constexpr char kPsychological[] = "No matching function for overloaded 'TSIC_psychological'";
inline constexpr char kRci[] = "No matching function for overloaded 'TSIC_rci'";
}  // namespace no_match

}  // namespace wrappers
