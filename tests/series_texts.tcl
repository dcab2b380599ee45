# The whole-series answers of every series and ta command, of bars::column,
# bars::align and bars::write over a few stores: each store name, call,
# status and answer (or error) in one list.  Sourced by series_values.test
# under the Tcl it tests; run alone it loads the library given and writes
# the list to the file given, which is how a Tcl 8.6 build of the same
# sources answers them:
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
    foreach variant {{} {-from -4} {-from -6 -to -2}} {
        lappend calls [list tickmetrics::bars::column STORE c {*}$variant] \
            [list tickmetrics::bars::column STORE v {*}$variant]
    }
    lappend calls {::series_texts::written STORE} \
        {::series_texts::written STORE -header {Date Close Volume RSI SMA Min Max} -scale 100} \
        {::series_texts::written STORE -format {{} {} %.3f %.2f {} %.1f}} \
        {::series_texts::aligned STORE} {::series_texts::aligned STORE -nullvalue -}
    return $calls
}

# The days of a store's bars, one a day from 2024-01-01.
proc days {store} {
    set days {}
    for {set i 0} {$i < [tickmetrics::TSIC_size $store]} {incr i} {
        lappend days [clock format [expr {1704067200 + 86400 * $i}] -format %Y-%m-%d -gmt 1]
    }
    return $days
}

# A store's series written by bars::write, in each way it writes a value:
# as its text, as prices and volumes in the header's units, and formatted.
proc written {store args} {
    set file [file join [pwd] series-texts-[pid].csv]
    set columns [list [tickmetrics::bars::column $store c] [tickmetrics::bars::column $store v] \
                     [tickmetrics::ta::rsi $store 5 -nullvalue NA] \
                     [tickmetrics::series::sma $store c 3 -nanvalue nan] \
                     [tickmetrics::ta::minmaxindex $store 3 -nullvalue {}]]
    set columns [concat [lrange $columns 0 3] [lindex $columns 4]]
    tickmetrics::bars::write $file [days $store] $columns {*}$args
    set channel [open $file]
    set text [read $channel]
    close $channel
    file delete $file
    return $text
}

# A store's series put onto every other day, as of the day and closed.
proc aligned {store args} {
    set days [days $store]
    set onto [lmap {a b} $days {set b}]
    list [tickmetrics::bars::align [tickmetrics::ta::sma $store 4] $days $onto {*}$args] \
        [tickmetrics::bars::align [tickmetrics::series::sma $store c 4 -nullvalue -] $days $onto \
             -mode closed {*}$args]
}

# The status of a call over the stores, and its answer or error.
proc answer {call store other} {
    set closes [tickmetrics::series::value $store c]
    set nulled [tickmetrics::series::sma $store c 4 -nullvalue #]
    set words [string map [list STORE $store OTHER $other CLOSES [list $closes] \
                               NULLED [list $nulled]] $call]
    set status [catch {{*}$words} result]
    return [list $status $result]
}

# Each store name, call, status and answer, in one list.
proc texts {} {
    set stores [stores]
    set texts {}
    foreach call [calls] {
        dict for {name store} $stores {
            lappend texts $name $call {*}[answer $call $store [dict get $stores walk]]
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
