# The whole-series answers of every series and ta command over a few stores,
# as the text each answers (or its error), one call and its text a line
# pair.  Sourced by series_values.test under the Tcl it tests; run alone it
# loads the library given and writes the texts to the file given, which is
# how a Tcl 8.6 build of the same sources answers them:
#
#   tclsh8.6 series_texts.tcl path/to/libtickmetrics.so path/to/texts

namespace eval ::series_texts {

# A reproducible random walk of n bars, open high low close volume each.
proc walk {n seed} {
    set state $seed
    set close 1000
    set bars {}
    for {set i 0} {$i < $n} {incr i} {
        set state [expr {($state * 1103515245 + 12345) % 2147483648}]
        set open [expr {$close + $state % 21 - 10}]
        set state [expr {($state * 1103515245 + 12345) % 2147483648}]
        set close [expr {max(1, $open + $state % 41 - 20)}]
        set high [expr {max($open, $close) + $state % 7}]
        set low [expr {max(0, min($open, $close) - $state % 5)}]
        lappend bars $open $high $low $close [expr {$state % 1000}]
    }
    return $bars
}

# The stores: a walk long enough for every warm-up, a flat one (whose
# ranges and deviations are 0, hence NaN and Inf), and one of three bars.
proc stores {} {
    set stores {}
    foreach {name bars} [list walk [walk 160 7] flat [lrepeat 200 50] short [walk 3 9]] {
        set h [tickmetrics::new_TSIC]
        tickmetrics::TSIC_setlist $h $bars
        dict set stores $name $h
    }
    return $stores
}

# The words of a series command after the handle, from its usage text: a
# series, then small ascending periods, and reals that fit every bound.
proc series_words {command} {
    catch {$command} usage
    set words {}
    set period 3
    foreach word [lrange [lindex [split $usage \"] 1] 2 end] {
        switch -glob -- $word {
            type { lappend words c }
            \?type\? - \?-* - P? - TEXT? {}
            mult { lappend words 2.0 }
            step { lappend words 0.02 }
            max { lappend words 0.2 }
            default { lappend words $period; incr period 2 }
        }
    }
    return $words
}

# The options each command is also asked with: bars named, the null and NaN
# texts given (a '#' and a text that needs braces).
variable variants {{} {-from -6 -to -2} {-nullvalue # -nanvalue {not a number}}}

# Every call, as a list whose word STORE stands for a store's handle, and
# OTHER for a second one.
proc calls {} {
    variable variants
    set calls {}
    foreach command [lsort [info commands ::tickmetrics::series::*]] {
        foreach variant $variants {
            lappend calls [list $command STORE {*}[series_words $command] {*}$variant]
        }
    }
    foreach command [lsort [info commands ::tickmetrics::ta::*]] {
        set name [namespace tail $command]
        if {$name eq "info"} continue
        set info [tickmetrics::ta::info $name]
        set sources [expr {"real2" in [dict get $info inputs] ? {STORE OTHER} : {STORE}}]
        foreach variant [concat $variants {-dict}] {
            lappend calls [list $command {*}$sources {*}$variant]
        }
        # A list source: a series value where there are such.
        if {[dict get $info inputs] eq "real"} {
            lappend calls [list $command CLOSES] [list $command NULLED -nullvalue #]
        }
    }
    return $calls
}

# The answer of a call over the stores, or its error.
proc answer {call store other} {
    set closes [tickmetrics::series::value $store c]
    set nulled [tickmetrics::series::sma $store c 4 -nullvalue #]
    set words [string map [list STORE $store OTHER $other CLOSES [list $closes] \
                               NULLED [list $nulled]] $call]
    if {[catch {{*}$words} result]} {
        return [list error $result]
    }
    return $result
}

# Each store name, call and answer, in one list.
proc texts {} {
    set stores [stores]
    set texts {}
    foreach call [calls] {
        dict for {name store} $stores {
            lappend texts $name $call [answer $call $store [dict get $stores walk]]
        }
    }
    dict for {name store} $stores {
        tickmetrics::delete_TSIC $store
    }
    return $texts
}

}

if {[info exists argv0] && [file tail $argv0] eq "series_texts.tcl"} {
    load [lindex $argv 0] Tickmetrics
    set file [open [lindex $argv 1] w]
    fconfigure $file -encoding utf-8 -translation lf
    puts -nonewline $file [::series_texts::texts]
    close $file
}
