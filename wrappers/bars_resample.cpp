// The bars command that groups an object's bars into longer periods.
#include "bars/resample.h"
#include "wrappers/bars.h"

namespace {

// The times of TIMES in seconds, which must ascend, and the clock that
// shows them all.
int ReadTimes(Tcl_Interp* interp, Tcl_Obj* list, int bars, std::vector<std::int64_t>& out,
              bars::Clock& clock) {
    // The elements array stays owned by the list object, so nothing here frees it.
    Tcl_Size count = 0;
    Tcl_Obj** elements = nullptr;
    // Tcl's own message about the malformed list is kept and only the error code is set.
    if (Tcl_ListObjGetElements(interp, list, &count, &elements) != TCL_OK) {
        Tcl_SetErrorCode(interp, "TICKMETRICS", "PARAM", nullptr);
        return TCL_ERROR;
    }
    // Equal counts let a bar index serve as an index into the times, which Bars_Resample relies on
    // for both the group times and the fault time.
    if (count != bars) {
        return Bars_Fail(interp,
                         Tcl_ObjPrintf("times holds %d times where the source holds %d bars",
                                       static_cast<int>(count), bars),
                         "LISTLENGTH");
    }
    out.reserve(static_cast<std::size_t>(count));
    bars::TimeReader reader;
    for (Tcl_Size i = 0; i < count; ++i) {
        Tcl_Size length = 0;
        const char* text = Tcl_GetStringFromObj(elements[i], &length);
        bars::Time time;
        if (!reader.time(std::string_view(text, static_cast<std::size_t>(length)), time)) {
            return Bars_Fail(
                interp,
                Tcl_ObjPrintf("bad time \"%s\" at index %d of times", text, static_cast<int>(i)),
                "FORMAT");
        }
        // The test on i keeps back() off an empty vector. Equal times are refused as well as
        // falling ones: 100, 160, 160 fails at index 2.
        if (i > 0 && time.seconds <= out.back()) {
            return Bars_Fail(
                interp,
                Tcl_ObjPrintf("time \"%s\" at index %d does not follow \"%s\": "
                              "times must ascend",
                              text, static_cast<int>(i), Tcl_GetString(elements[i - 1])),
                "FORMAT");
        }
        out.push_back(time.seconds);
    }
    clock = bars::ClockOf(out);
    return TCL_OK;
}

// ParseSpan reports only success or failure, so this one message has to list every accepted form
// and must change along with them.
int BadSpan(Tcl_Interp* interp, Tcl_Obj* span) {
    return Bars_Fail(interp,
                     Tcl_ObjPrintf("bad -by \"%s\": must be day, week, month, quarter, year, "
                                   "Nmin with N dividing 60, Nh with N dividing 24, or a count "
                                   "of bars N",
                                   Tcl_GetString(span)),
                     "PARAM");
}

int VolumeFault(Tcl_Interp* interp, std::int64_t time, bars::Clock clock, std::int64_t sum) {
    char text[bars::kTimeTextSize];
    // The text is printed by its returned length through %.*s, so it needs no terminating null.
    const std::size_t length = bars::FormatTime(time, clock, text);
    return Bars_Fail(interp,
                     Tcl_ObjPrintf("the volumes of the group at %.*s sum to %lld, which does not "
                                   "fit 32 bits",
                                   static_cast<int>(length), text, static_cast<long long>(sum)),
                     "CALC");
}

}  // namespace

// Every check that can refuse the call comes before target->replace, so a refused call leaves the
// target's bars as they were. Dispatch has already made sure that the three words exist.
int Bars_Resample(Tcl_Interp* interp, const BarsCall& call) {
    Tcl_Obj* by = call.options[0];
    if (!by) {
        // The words follow the command's name.
        Tcl_WrongNumArgs(interp, 1, call.words - 1, "source target times -by SPAN");
        // This must follow Tcl_WrongNumArgs, which sets an error code of its own.
        Tcl_SetErrorCode(interp, "TICKMETRICS", "ARGS", nullptr);
        return TCL_ERROR;
    }
    bars::Span span;
    if (!bars::ParseSpan(Tcl_GetString(by), span)) return BadSpan(interp, by);
    TSIC* source = nullptr;
    TSIC* target = nullptr;
    if (ParseSelf(interp, call.words[0], &source) != TCL_OK) return TCL_ERROR;
    // The serial is read while the source has just been found live, which gives the check after
    // the target's lookup something to compare with.
    const std::uint64_t serial = Bind_LiveSerial(source, &kTSICType);
    if (ParseSelf(interp, call.words[1], &target) != TCL_OK) return TCL_ERROR;
    // Finding the target may have run a script that removed the source.
    if (Bind_LiveSerial(source, &kTSICType) != serial) {
        return Bind_Fail(interp, "Type error. Expected _p_TSIC", "TYPE");
    }
    // The size is read only after both lookups, since a script run by one of them could change the
    // number of bars.
    int size = 0;
    source->size(size);
    std::vector<std::int64_t> times;
    bars::Clock clock = bars::Clock::kNone;
    if (ReadTimes(interp, call.words[2], size, times, clock) != TCL_OK) return TCL_ERROR;
    // These are pointers into the source's own series, in the order open, high, low, close,
    // volume; the order must match the field order that Resample works by.
    const std::array<const bars::Column*, bars::kFieldCount> columns = {
        &source->series('o'), &source->series('h'), &source->series('l'), &source->series('c'),
        &source->series('v')};
    bars::Groups groups;
    std::size_t fault = 0;
    std::int64_t sum = 0;
    // Only a false return makes fault and sum meaningful: fault is then a bar index whose time
    // names the group in the message.
    if (!bars::Resample(columns, times, span, groups, fault, sum)) {
        return VolumeFault(interp, times[fault], clock, sum);
    }
    // Each group is labelled with the time of its first bar: if groups.first holds 0, 3, 5, the
    // result lists times[0], times[3] and times[5].
    std::vector<std::int64_t> first_times(groups.first.size());
    for (std::size_t g = 0; g < groups.first.size(); ++g) first_times[g] = times[groups.first[g]];
    Tcl_SetObjResult(interp, Bars_TimeList(first_times, clock));
    // The source's columns are no longer read at this point, so source and target may be the same
    // object.
    target->replace(groups.fields);
    return TCL_OK;
}
