// The bars command that groups an object's bars into longer periods.
#include "bars/resample.h"
#include "wrappers/bars.h"

namespace wrappers {

int bars_read_bar_times(Tcl_Interp* interp, Tcl_Obj* list, int bars,
                        std::vector<std::int64_t>& out) {
    Tcl_Size count = 0;
    if (Tcl_ListObjLength(interp, list, &count) != TCL_OK) {
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    if (count != bars) {
        return bars_fail(interp,
                         Tcl_ObjPrintf("times holds %d times where the source holds %d bars",
                                       static_cast<int>(count), bars),
                         "LISTLENGTH");
    }
    return bars_read_times(interp, list, "times", TimeOrder::kBars, out);
}

namespace {

// Whether each group is labelled with the start of its span (-label start)
// rather than with its first bar's time (-label first, the default).
int get_label(Tcl_Interp* interp, Tcl_Obj* word, bool& start) {
    static const char* const kLabels[] = {"first", "start", nullptr};
    int index = 0;
    if (word && Tcl_GetIndexFromObj(nullptr, word, kLabels, "label", TCL_EXACT, &index) != TCL_OK) {
        return bars_fail(
            interp, Tcl_ObjPrintf("bad -label \"%s\": must be first or start", Tcl_GetString(word)),
            "PARAM");
    }
    start = index == 1;
    return TCL_OK;
}

// The groups' times: each first bar's, or the start of its span.
Tcl_Obj* group_times(const std::vector<std::int64_t>& times, const bars::Groups& groups,
                     const bars::Span& span, bool start) {
    std::vector<std::int64_t> labels(groups.first.size());
    for (std::size_t g = 0; g < labels.size(); ++g) {
        const std::int64_t first = times[groups.first[g]];
        labels[g] = start ? bars::span_start(span, first) : first;
    }
    // The starts of spans show as much of the clock as they need; the
    // times of first bars, or of groups of N bars, as the source's times.
    const bool own = start && span.period != bars::Period::kBars;
    return bars_time_list(labels, bars::clock_of(own ? labels : times));
}

int bad_span(Tcl_Interp* interp, Tcl_Obj* span) {
    return bars_fail(interp,
                     Tcl_ObjPrintf("bad -by \"%s\": must be day, week, month, quarter, year, "
                                   "Nmin with N dividing 60, Nh with N dividing 24, or a count "
                                   "of bars N",
                                   Tcl_GetString(span)),
                     "PARAM");
}

int volume_fault(Tcl_Interp* interp, std::int64_t time, bars::Clock clock, std::int64_t sum) {
    char text[bars::kTimeTextSize];
    const std::size_t length = bars::format_time(time, clock, text);
    return bars_fail(interp,
                     Tcl_ObjPrintf("the volumes of the group at %.*s sum to %lld, which does not "
                                   "fit 32 bits",
                                   static_cast<int>(length), text, static_cast<long long>(sum)),
                     "CALC");
}

}  // namespace

int bars_resample(Tcl_Interp* interp, const BarsCall& call) {
    Tcl_Obj* by = call.options[0];
    if (!by) {
        // The words follow the command's name.
        Tcl_WrongNumArgs(interp, 1, call.words - 1, kResampleUsage);
        Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
        return TCL_ERROR;
    }
    bars::Span span;
    bool start = false;
    if (!bars::parse_span(Tcl_GetString(by), span)) return bad_span(interp, by);
    if (get_label(interp, call.options[1], start) != TCL_OK) return TCL_ERROR;
    store::TSIC* source = nullptr;
    store::TSIC* target = nullptr;
    if (parse_self(interp, call.words[0], &source) != TCL_OK) return TCL_ERROR;
    const std::uint64_t serial = runtime::Bind_LiveSerial(source, &kTSICType);
    if (parse_self(interp, call.words[1], &target) != TCL_OK) return TCL_ERROR;
    // Finding the target may have run a script that removed the source.
    if (runtime::Bind_LiveSerial(source, &kTSICType) != serial) {
        return runtime::Bind_Fail(interp, "Type error. Expected _p_TSIC", "TYPE");
    }
    int size = 0;
    source->size(size);
    std::vector<std::int64_t> times;
    if (bars_read_bar_times(interp, call.words[2], size, times) != TCL_OK) return TCL_ERROR;
    const std::array<const bars::Column*, bars::kFieldCount> columns = {
        &source->series('o'), &source->series('h'), &source->series('l'), &source->series('c'),
        &source->series('v')};
    bars::Groups groups;
    std::size_t fault = 0;
    std::int64_t sum = 0;
    if (!bars::resample(columns, times, span, groups, fault, sum)) {
        return volume_fault(interp, times[fault], bars::clock_of(times), sum);
    }
    Tcl_SetObjResult(interp, group_times(times, groups, span, start));
    target->replace(groups.fields);
    target->set_scale(source->scale());
    return TCL_OK;
}

}  // namespace wrappers
