# Screening many instruments on every core: a pool of threads (tcl-thread),
# each with the package loaded into an interpreter of its own, screens its
# share of the instruments on an object of its own and sends back plain
# values.  Objects never leave their thread; lists of numbers do.
#
#   tclsh examples/parallel.tcl ?-threads T? ?FILE ...?   (default: the sample data)
#
# Prints one CSV row per file, in the order given: the file, its number of
# bars and the fourteen screening values at the newest bar (the Bollinger
# bands' six and MACD's two values in columns of their own), as the package
# gives them: price-valued results in ticks.  A value that cannot be computed
# (too few bars) is left empty.  T defaults to the machine's cores, and no
# more threads than files.
#
# Sourced with ::parallel_embedded set, it only defines the procedures below
# (the benchmark screens its own instruments with them).
package require Tcl 8.6
package require Thread

namespace eval parallel {
    variable here [file dirname [file normalize [info script]]]

    # The screening: each method call, and the names of the values of a list
    # result.
    variable screening {
        {sma c 25}         {}
        {ema c 25}         {}
        {stdev c 25}       {}
        {bollingerband 25} {+1sd -1sd +2sd -2sd +3sd -3sd}
        {macd 12 26 9}     {macd signal}
        {rsi 14}           {}
        {stc_sd 14 3 3}    {}
        {williams_r 14}    {}
        {cci 20}           {}
        {ultimate_osi 7}   {}
        {mfi 14}           {}
        {tr}               {}
        {momentum 10}      {}
        {roc 10}           {}
    }

    # What every thread runs once it has the package.
    variable worker {
        namespace eval parallel {}

        # The screening values of an object at its evaluation point, one flat
        # list; "" for each value that cannot be computed.
        proc parallel::screen {object} {
            set row {}
            foreach {call parts} $::parallel::screening {
                try {
                    lappend row {*}[$object {*}$call]
                } trap {TICKMETRICS CALC} {} {
                    lappend row {*}[lrepeat [expr {max(1, [llength $parts])}] ""]
                }
            }
            return $row
        }

        # The same values had from the fourteen whole series, one call each:
        # the newest element of each list.  (A backtest would use them all.)
        proc parallel::screen_series {object} {
            set row {}
            foreach {call parts} $::parallel::screening {
                set series [tickmetrics::series::[lindex $call 0] $object \
                                {*}[lrange $call 1 end]]
                if {![llength $parts]} {
                    set series [list $series]
                }
                foreach values $series {
                    lappend row [lindex $values end]
                }
            }
            return $row
        }

        # For each file: its number of bars and its screening values at the
        # newest bar.
        proc parallel::screen_files {files} {
            tickmetrics::TSIC instrument
            try {
                lmap file $files {
                    tickmetrics::bars::load instrument $file
                    list [instrument size] {*}[screen instrument]
                }
            } finally {
                rename instrument ""
            }
        }

        # A script's result; its error message is also left in the shared
        # variable failures(<this thread>).  (The result is passed on as it
        # is, so that a long one need not be parsed again on its way back.)
        proc parallel::answer {script} {
            if {[catch {uplevel #0 $script} result]} {
                tsv::set failures [thread::id] $result
            }
            return $result
        }
    }
}

# The names of the screening values, in the order of a row.
proc parallel::columns {} {
    variable screening
    set columns {}
    foreach {call parts} $screening {
        if {![llength $parts]} {
            lappend columns $call
        }
        foreach part $parts {
            lappend columns "$call $part"
        }
    }
    return $columns
}

proc parallel::cores {} {
    if {[catch {exec nproc} count]} {
        return 1
    }
    return $count
}

# Starts count threads; each runs the setup script (which brings the
# package) and then the worker's procedures.  The threads' ids.
proc parallel::start {count setup} {
    variable screening
    variable worker
    set threads {}
    try {
        for {set i 0} {$i < $count} {incr i} {
            set t [thread::create]
            lappend threads $t
            thread::send $t $setup
            thread::send $t $worker
            thread::send $t [list set ::parallel::screening $screening]
        }
    } on error {message options} {
        stop $threads
        return -options $options $message
    }
    return $threads
}

proc parallel::stop {threads} {
    foreach t $threads {
        thread::release $t
    }
}

# Runs the i-th script in the i-th thread, all at once, and waits for every
# one; their results, in order.  The first error of any is raised here.
proc parallel::each {threads scripts} {
    variable answers
    foreach t $threads script $scripts {
        thread::send -async $t [list parallel::answer $script] ::parallel::answers($t)
    }
    set results {}
    foreach t $threads {
        if {![info exists answers($t)]} {
            vwait ::parallel::answers($t)
        }
        lappend results $answers($t)
        unset answers($t)
    }
    set failures [lmap t $threads {
        if {![tsv::exists failures $t]} continue
        tsv::pop failures $t
    }]
    if {[llength $failures]} {
        error [lindex $failures 0]
    }
    return $results
}

# The items cut into count runs of nearly equal length, in order.
proc parallel::shares {items count} {
    set n [llength $items]
    set shares {}
    for {set i 0} {$i < $count} {incr i} {
        lappend shares [lrange $items [expr {$i * $n / $count}] [expr {($i + 1) * $n / $count - 1}]]
    }
    return $shares
}

# The rows of the files screened on count threads, in the files' order.
proc parallel::rows {files count} {
    variable here
    set threads [start $count {package require tickmetrics}]
    try {
        set scripts [lmap share [shares $files $count] {list parallel::screen_files $share}]
        return [concat {*}[each $threads $scripts]]
    } finally {
        stop $threads
    }
}

proc parallel::main {words} {
    variable here
    set usage "usage: tclsh parallel.tcl ?-threads T? ?FILE ...?"
    set count [cores]
    if {[lindex $words 0] eq "-threads"} {
        set count [lindex $words 1]
        if {![string is integer -strict $count] || $count < 1} {
            error "-threads \"$count\" is not a positive whole number\n$usage"
        }
        set words [lrange $words 2 end]
    }
    set files $words
    if {![llength $files]} {
        set files [list [file join $here data daily-sample.csv]]
    }
    set rows [rows $files [expr {min($count, [llength $files])}]]
    puts [csv::join [list instrument bars {*}[columns]]]
    foreach file $files row $rows {
        puts [csv::join [list [file tail $file] {*}$row]]
    }
}

if {![info exists ::parallel_embedded]} {
    package require csv
    if {[catch {parallel::main $argv} message]} {
        puts stderr "parallel.tcl: $message"
        exit 1
    }
}
