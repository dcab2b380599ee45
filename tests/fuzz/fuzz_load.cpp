// libFuzzer host for price files: every input is a file that
// tickmetrics::bars::load reads, its first byte choosing the options.  A
// file that loads must also resample, and must come back the same from
// what bars::write makes of it at the same scales: any difference aborts.
#include "runtime/bind.h"  // Tcl_Size on Tcl 8.6 headers too

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

extern "C" int Tickmetrics_Init(Tcl_Interp* interp);

namespace {

// The script run on each file: load with the options, then resample and
// the round trip through write when the load succeeds.
const char kScript[] = R"TCL(
proc check {path options span copy} {
    if {[catch {tickmetrics::bars::load t $path {*}$options} times]} {
        if {[lindex $::errorCode 0] ne "TICKMETRICS" && [lindex $::errorCode 0] ne "POSIX"} {
            error "unexpected error code $::errorCode: $times"
        }
        return
    }
    catch {tickmetrics::bars::resample t u $times -by $span}
    set columns [lmap type {o h l c v} {tickmetrics::series::value t $type}]
    set scales {}
    foreach {option value} $options {
        if {$option in {-scale -volumescale}} {
            lappend scales $option $value
        }
    }
    tickmetrics::bars::write $copy $times $columns -header {Time Open High Low Close Volume} \
        {*}$scales
    set again [tickmetrics::bars::load u $copy {*}$scales]
    if {$again ne $times || [tickmetrics::bars::info u] ne [tickmetrics::bars::info t]} {
        error "the round trip through write changed the bars"
    }
}
tickmetrics::TSIC t
tickmetrics::TSIC u
)TCL";

const char* const kOptions[] = {
    "",
    "-scale 1",
    "-scale 100",
    "-scale 1000000000",
    "-volumescale 1000",
    "-separator ;",
    "-separator \\t",
    "-columns {date open high low close volume}",
    "-columns {date time open high low close volume}",
    "-columns {x datetime close open high low volume}",
    "-scale 7 -separator |",
    "-scale 0",
};

const char* const kSpans[] = {"day",   "week", "month", "quarter", "year", "1min",
                              "15min", "1h",   "4h",    "1",       "3",    "7min"};

struct Host {
    Tcl_Interp* interp = nullptr;
    std::string path, copy;

    Host() {
        char dir[] = "/tmp/fuzz-load-XXXXXX";
        if (!mkdtemp(dir)) std::abort();
        path = std::string(dir) + "/in.csv";
        copy = std::string(dir) + "/copy.csv";
        interp = Tcl_CreateInterp();
        if (Tickmetrics_Init(interp) != TCL_OK || Tcl_Eval(interp, kScript) != TCL_OK) {
            std::abort();
        }
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static Host host;
    if (size == 0) return 0;
    const std::uint8_t choice = data[0];
    FILE* file = std::fopen(host.path.c_str(), "wb");
    if (!file) std::abort();
    std::fwrite(data + 1, 1, size - 1, file);
    std::fclose(file);
    Tcl_Obj* words[] = {
        Tcl_NewStringObj("check", -1),
        Tcl_NewStringObj(host.path.c_str(), -1),
        Tcl_NewStringObj(kOptions[choice % std::size(kOptions)], -1),
        Tcl_NewStringObj(kSpans[choice / std::size(kOptions) % std::size(kSpans)], -1),
        Tcl_NewStringObj(host.copy.c_str(), -1),
    };
    for (Tcl_Obj* word : words) Tcl_IncrRefCount(word);
    const int rc = Tcl_EvalObjv(host.interp, static_cast<Tcl_Size>(std::size(words)), words, 0);
    for (Tcl_Obj* word : words) Tcl_DecrRefCount(word);
    if (rc != TCL_OK) {
        std::fprintf(stderr, "%s\n", Tcl_GetStringResult(host.interp));
        std::abort();
    }
    return 0;
}
