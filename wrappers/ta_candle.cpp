// The candle settings of the pattern functions, as the ta commands take and
// show them: a dict from a setting's name to {range period factor}.
#include <cmath>
#include <cstring>

#include "ta/candle.h"
#include "wrappers/ta.h"

namespace wrappers {

namespace {

// Turns the -candle word of a pattern call into a full set of candle settings, and lists the
// defaults for info. ta_candle_settings starts from the defaults and overwrites the ones the word
// names: for each pair, parse_name finds the index and parse_setting fills that slot. Tcl's own
// parsers get a null interp here, so a refused word is reported once, by fail, with the error code
// TICKMETRICS PARAM.
int fail(Tcl_Interp* interp, Tcl_Obj* message) {
    Tcl_SetObjResult(interp, message);
    Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
    return TCL_ERROR;
}

int bad_value(Tcl_Interp* interp, const char* what, Tcl_Obj* word, const char* setting,
              const char* must) {
    return fail(interp, Tcl_ObjPrintf("bad %s \"%s\" of %s: must be %s", what, Tcl_GetString(word),
                                      setting, must));
}

int parse_name(Tcl_Interp* interp, Tcl_Obj* word, int* index) {
    for (int k = 0; k < ta::kCandleSettingCount; ++k) {
        if (std::strcmp(Tcl_GetString(word), ta::kCandleSettingNames[k]) == 0) {
            *index = k;
            return TCL_OK;
        }
    }
    // The text stops at "be" without a space because the first separator brings it: names a, b and
    // c give "must be a, b or c".
    Tcl_Obj* message = Tcl_ObjPrintf("bad candle setting \"%s\": must be", Tcl_GetString(word));
    for (int k = 0; k < ta::kCandleSettingCount; ++k) {
        Tcl_AppendPrintfToObj(message, "%s%s",
                              k == 0                             ? " "
                              : k == ta::kCandleSettingCount - 1 ? " or "
                                                                 : ", ",
                              ta::kCandleSettingNames[k]);
    }
    return fail(interp, message);
}

int parse_setting(Tcl_Interp* interp, const char* name, Tcl_Obj* value, ta::CandleSetting* out) {
    Tcl_Size count = 0;
    Tcl_Obj** words = nullptr;
    // words[0] to words[2] are read only past this test; a list of two or four words is refused
    // like a word that is no list.
    if (Tcl_ListObjGetElements(nullptr, value, &count, &words) != TCL_OK || count != 3) {
        return bad_value(interp, "setting", value, name, "a list of range, period and factor");
    }
    int range = 0;
    // The index found is cast to ta::CandleRange below, so the names must stand in the order of
    // that enum's values.
    if (Tcl_GetIndexFromObj(nullptr, words[0], ta::kCandleRangeNames, "range", TCL_EXACT, &range) !=
        TCL_OK) {
        return bad_value(interp, "range", words[0], name, "realbody, highlow or shadows");
    }
    int period = 0;
    if (runtime::Bind_GetInt32(nullptr, words[1], &period) != TCL_OK || period < 0) {
        return bad_value(interp, "period", words[1], name, "an integer from 0");
    }
    double factor = 0.0;
    // Tcl reads "Inf" as a double, so isfinite has to refuse it.
    if (Tcl_GetDoubleFromObj(nullptr, words[2], &factor) != TCL_OK || !std::isfinite(factor) ||
        factor < 0.0) {
        return bad_value(interp, "factor", words[2], name, "a finite number from 0");
    }
    *out = {static_cast<ta::CandleRange>(range), period, factor};
    return TCL_OK;
}

}  // namespace

int ta_candle_settings(Tcl_Interp* interp, Tcl_Obj* word, ta::CandleSettings* out) {
    *out = ta::kDefaultCandleSettings;
    if (!word) return TCL_OK;
    Tcl_Size count = 0;
    Tcl_Obj** words = nullptr;
    // An odd count means a name without its setting; an empty list passes and leaves the defaults.
    if (Tcl_ListObjGetElements(nullptr, word, &count, &words) != TCL_OK || count % 2 != 0) {
        return fail(interp, Tcl_ObjPrintf("bad candle settings \"%s\": must be a dict of settings "
                                          "to {range period factor}",
                                          Tcl_GetString(word)));
    }
    // Pairs are taken in order, so a name given twice keeps its later setting. On a bad pair the
    // earlier ones are already written to out.
    for (Tcl_Size k = 0; k < count; k += 2) {
        int index = 0;
        if (parse_name(interp, words[k], &index) != TCL_OK ||
            parse_setting(interp, ta::kCandleSettingNames[index], words[k + 1],
                          &out->setting[index]) != TCL_OK) {
            return TCL_ERROR;
        }
    }
    return TCL_OK;
}

int ta_candle_info(Tcl_Interp* interp) {
    Tcl_Obj* info = Tcl_NewObj();
    for (int k = 0; k < ta::kCandleSettingCount; ++k) {
        const ta::CandleSetting& s = ta::kDefaultCandleSettings.setting[k];
        Tcl_Obj* value[3] = {Tcl_NewStringObj(ta::kCandleRangeNames[static_cast<int>(s.range)], -1),
                             Tcl_NewIntObj(s.period), Tcl_NewDoubleObj(s.factor)};
        // Names and values alternate in one flat list, the form ta_candle_settings reads.
        Tcl_ListObjAppendElement(nullptr, info, Tcl_NewStringObj(ta::kCandleSettingNames[k], -1));
        Tcl_ListObjAppendElement(nullptr, info, Tcl_NewListObj(3, value));
    }
    Tcl_SetObjResult(interp, info);
    return TCL_OK;
}

}  // namespace wrappers
