// The bars commands that make bars from an object's bars: Heikin-Ashi's
// into another object, Renko's bricks into another object, and the
// anchored VWAP with its bands as lists.
#include "bars/derived.h"
#include "wrappers/bars.h"

#include <cmath>
#include <string>

namespace wrappers {

namespace {

// The source and target objects of words 0 and 1; finding the target may
// run a script that removes the source, which is then refused.
int source_and_target(Tcl_Interp* interp, const BarsCall& call, store::TSIC** source,
                      store::TSIC** target) {
    if (parse_self(interp, call.words[0], source) != TCL_OK) return TCL_ERROR;
    // The serial read here is the reference for the check after the second lookup. The pointer
    // alone cannot show that the object behind it has gone, so the comparison must come after both
    // calls and before any use of the source.
    const std::uint64_t serial = runtime::Bind_LiveSerial(*source, &kTSICType);
    if (parse_self(interp, call.words[1], target) != TCL_OK) return TCL_ERROR;
    if (runtime::Bind_LiveSerial(*source, &kTSICType) != serial) {
        return runtime::Bind_Fail(interp, "Type error. Expected _p_TSIC", "TYPE");
    }
    return TCL_OK;
}

// The series go in as open, high, low, close and volume, the same order in which bars_resample
// fills its columns.
bars::Fields fields_of(const store::TSIC& store) {
    return {store.series('o'), store.series('h'), store.series('l'), store.series('c'),
            store.series('v')};
}

int size(const store::TSIC& store) {
    int size = 0;
    store.size(size);
    return size;
}

// -box N: a whole number of ticks from 1 to 10^9.
int get_box(Tcl_Interp* interp, Tcl_Obj* word, std::int64_t& box) {
    if (!word) {
        // The dispatcher treats options as optional, so a null word means -box was not given, and
        // this is where its presence is enforced. The code is ARGS, as for the dispatcher's own
        // complaints about words.
        Tcl_SetObjResult(interp, Tcl_NewStringObj("renko needs -box N", -1));
        Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
        return TCL_ERROR;
    }
    return bars_get_scale(interp, word, "-box", box);
}

int get_anchor(Tcl_Interp* interp, Tcl_Obj* word, bars::Span& span) {
    // The two arrays run in parallel: the index found among the names picks the period, so an
    // entry added to one needs its partner at the same place in the other.
    static const char* const kAnchors[] = {"day", "week", "month", "year", nullptr};
    static const bars::Period kPeriods[] = {bars::Period::kDay, bars::Period::kWeek,
                                            bars::Period::kMonth, bars::Period::kYear};
    int index = 0;
    // Without the option, index stays 0 and the anchor is day. The null interpreter keeps Tcl's
    // own message out of the result, and TCL_EXACT refuses abbreviations such as "mon".
    if (word &&
        Tcl_GetIndexFromObj(nullptr, word, kAnchors, "anchor", TCL_EXACT, &index) != TCL_OK) {
        return bars_fail(interp,
                         Tcl_ObjPrintf("bad -anchor \"%s\": must be day, week, month or year",
                                       Tcl_GetString(word)),
                         "PARAM");
    }
    span = {kPeriods[index], 1};
    return TCL_OK;
}

// The multipliers of -bands: finite numbers of at least 0.
int get_bands(Tcl_Interp* interp, Tcl_Obj* word, std::vector<double>& bands) {
    if (!word) return TCL_OK;
    Tcl_Size count = 0;
    Tcl_Obj** elements = nullptr;
    // A count of -1 marks failure: it skips the loop here, or ends it below, and leads to the
    // shared message. An empty list leaves bands empty, just as an absent option does.
    if (Tcl_ListObjGetElements(nullptr, word, &count, &elements) != TCL_OK) count = -1;
    for (Tcl_Size i = 0; i < count; ++i) {
        double k = 0.0;
        // The negated comparison refuses NaN as well as negative numbers, while infinity would
        // pass it and needs its own test.
        if (Tcl_GetDoubleFromObj(nullptr, elements[i], &k) != TCL_OK || !(k >= 0.0) ||
            std::isinf(k)) {
            count = -1;
            break;
        }
        bands.push_back(k);
    }
    if (count >= 0) return TCL_OK;
    return bars_fail(interp,
                     Tcl_ObjPrintf("bad -bands \"%s\": must be a list of numbers of at least 0",
                                   Tcl_GetString(word)),
                     "PARAM");
}

// Turns values in ticks into prices by dividing by the scale. The ticks are doubles because
// averages fall between whole ticks: at scale 100, 10050.5 ticks become 100.505.
Tcl_Obj* prices(const std::vector<double>& ticks, std::int64_t scale) {
    std::vector<Tcl_Obj*> elements(ticks.size());
    const double s = static_cast<double>(scale);
    for (std::size_t i = 0; i < ticks.size(); ++i) elements[i] = Tcl_NewDoubleObj(ticks[i] / s);
    return Tcl_NewListObj(static_cast<Tcl_Size>(elements.size()), elements.data());
}

}  // namespace

int bars_heikin_ashi(Tcl_Interp* interp, const BarsCall& call) {
    store::TSIC* source = nullptr;
    store::TSIC* target = nullptr;
    if (source_and_target(interp, call, &source, &target) != TCL_OK) return TCL_ERROR;
    bars::Fields fields = bars::heikin_ashi(fields_of(*source));
    // The new bars are complete before the target is touched. They are still in ticks, so the
    // source's scale must go with them for the prices to read the same.
    target->replace(fields);
    target->set_scale(source->scale());
    return TCL_OK;
}

int bars_renko(Tcl_Interp* interp, const BarsCall& call) {
    std::int64_t box = 0;
    if (get_box(interp, call.options[0], box) != TCL_OK) return TCL_ERROR;
    store::TSIC* source = nullptr;
    store::TSIC* target = nullptr;
    if (source_and_target(interp, call, &source, &target) != TCL_OK) return TCL_ERROR;
    std::vector<std::int64_t> times;
    if (bars_read_bar_times(interp, call.words[2], size(*source), times) != TCL_OK)
        return TCL_ERROR;
    bars::Fields bricks;
    std::vector<std::size_t> bar;
    // For each brick, bar receives the index of the source bar it came from. A failure returns
    // before replace, so the target keeps its old bars.
    if (!bars::renko(fields_of(*source), box, bricks, bar)) {
        return bars_fail(interp, Tcl_NewStringObj("a brick leaves 32 bits", -1), "CALC");
    }
    std::vector<std::int64_t> brick_times(bar.size());
    // The length check in bars_read_bar_times gives every source bar a time to look up. Bricks
    // from one bar share its time: indexes 0, 2, 2 give times[0], times[2], times[2].
    for (std::size_t b = 0; b < bar.size(); ++b) brick_times[b] = times[bar[b]];
    // The clock is chosen from all the source's times, not from the bricks' times alone, so the
    // format does not depend on which bars made bricks.
    Tcl_SetObjResult(interp, bars_time_list(brick_times, bars::clock_of(times)));
    target->replace(bricks);
    target->set_scale(source->scale());
    return TCL_OK;
}

int bars_vwap(Tcl_Interp* interp, const BarsCall& call) {
    bars::Span span;
    std::vector<double> bands;
    store::TSIC* source = nullptr;
    if (get_anchor(interp, call.options[0], span) != TCL_OK ||
        get_bands(interp, call.options[1], bands) != TCL_OK ||
        parse_self(interp, call.words[0], &source) != TCL_OK) {
        return TCL_ERROR;
    }
    std::vector<std::int64_t> times;
    if (bars_read_bar_times(interp, call.words[1], size(*source), times) != TCL_OK)
        return TCL_ERROR;
    const bars::Anchored anchored = bars::anchored_vwap(fields_of(*source), times, span);
    Tcl_Obj* vwap = prices(anchored.vwap, source->scale());
    // Without multipliers the result is one flat list of prices. With any, even a single one, it
    // is a list of lists that starts with the VWAP.
    if (bands.empty()) {
        Tcl_SetObjResult(interp, vwap);
        return TCL_OK;
    }
    Tcl_Obj* lists = Tcl_NewListObj(1, &vwap);
    std::vector<double> band(anchored.vwap.size());
    for (double k : bands) {
        // The upper band comes before the lower one, so -bands {1 2} yields the VWAP, +1, -1, +2
        // and -2. With a VWAP of 100 ticks, a deviation of 2 and k of 1.5, the pair is 103 and 97.
        for (int side : {1, -1}) {
            for (std::size_t i = 0; i < band.size(); ++i)
                band[i] = anchored.vwap[i] + side * k * anchored.deviation[i];
            Tcl_ListObjAppendElement(nullptr, lists, prices(band, source->scale()));
        }
    }
    Tcl_SetObjResult(interp, lists);
    return TCL_OK;
}

}  // namespace wrappers
