# Screening many instruments on every core, in either of two pools: threads
# (tcl-thread), each with the package loaded into an interpreter of its own,
# or worker processes, each a tclsh of its own running this script with
# -worker.  Either way each member screens its share of the instruments on an
# object of its own and sends back plain values: objects never leave their
# thread or process; lists of numbers do.  Processes get their scripts and
# send back their results over pipes, each message its length in characters
# on a line and then the message.
#
#   tclsh examples/parallel.tcl ?-threads T | -processes T? ?FILE ...?
#                                                 (default: the sample data)
#
# Prints one CSV row per file, in the order given: the file, its number of
# bars and the fourteen screening values at the newest bar (the Bollinger
# bands' six and MACD's two values in columns of their own), price-valued
# results in price units (the package's ticks divided by the file's scale).
# A value that cannot be computed
# (too few bars) is left empty.  T defaults to the machine's cores on
# threads, and no more threads or processes than files.  A file that cannot
# be read fails the run with an error that names it.
#
# Sourced with ::parallel_embedded set, it only defines the procedures below
# (the benchmark screens its own instruments with them).
package require Tcl 8.6-
namespace eval parallel {
    variable script [file normalize [info script]]
    variable here [file dirname $script]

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

        # The methods of the screening whose values are prices, in ticks.
        set parallel::prices {sma ema stdev bollingerband macd tr momentum}

        # A row of screening values with its prices in price units: ticks
        # divided by the scale.
        proc parallel::in_price_units {row scale} {
            set i 0
            foreach {call parts} $::parallel::screening {
                set price [expr {[lindex $call 0] in $::parallel::prices}]
                foreach part [expr {[llength $parts] ? $parts : [list ""]}] {
                    set v [lindex $row $i]
                    if {$price && $v ne ""} {
                        lset row $i [expr {$v / double($scale)}]
                    }
                    incr i
                }
            }
            return $row
        }

        # For each file: its number of bars and its screening values at the
        # newest bar, prices in price units.
        proc parallel::screen_files {files} {
            tickmetrics::TSIC instrument
            try {
                lmap file $files {
                    tickmetrics::bars::load instrument $file
                    list [instrument size] {*}[in_price_units [screen instrument] \
                                                   [tickmetrics::bars::scale instrument]]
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
    package require Thread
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

# Starts count worker processes; each runs the setup script (which brings
# the package).  The processes' pipes.
proc parallel::spawn {count setup} {
    variable script
    set workers {}
    try {
        for {set i 0} {$i < $count} {incr i} {
            set pipe [open |[list [info nameofexecutable] $script -worker] r+]
            fconfigure $pipe -translation lf -encoding utf-8 -buffering full
            lappend workers $pipe
        }
        ask $workers [lrepeat $count $setup]
    } on error {message options} {
        shut $workers
        return -options $options $message
    }
    return $workers
}

# Closing a worker's pipe ends its input: it finishes and exits.
proc parallel::shut {workers} {
    foreach pipe $workers {
        catch {close $pipe}
    }
}

proc parallel::send {pipe message} {
    puts -nonewline $pipe "[string length $message]\n$message"
    flush $pipe
}

# The next message from a pipe, or "" at its end (no message is empty).
proc parallel::receive {pipe} {
    if {[gets $pipe length] < 0} {
        return ""
    }
    return [read $pipe $length]
}

# Sends the i-th script to the i-th worker process, all at once, and waits
# for every one; their results, in order.  The first error of any is raised
# here.
proc parallel::ask {workers scripts} {
    foreach pipe $workers script $scripts {
        send $pipe $script
    }
    set results {}
    set failures {}
    foreach pipe $workers {
        set reply [receive $pipe]
        if {$reply eq ""} {
            catch {close $pipe} message
            set reply [list 1 "a worker process ended: $message"]
        }
        lassign $reply code result
        if {$code == 1} {
            lappend failures $result
        }
        lappend results $result
    }
    if {[llength $failures]} {
        error [lindex $failures 0]
    }
    return $results
}

# What a worker process does: it answers each script it reads with the
# script's completion code and result.
proc parallel::serve {} {
    variable worker
    namespace eval :: $worker
    fconfigure stdin -translation lf -encoding utf-8
    fconfigure stdout -translation lf -encoding utf-8 -buffering full
    while {[gets stdin length] >= 0} {
        set code [catch {uplevel #0 [read stdin $length]} result]
        send stdout [list $code $result]
    }
}

# The rows of the files screened in count threads or processes (kind), in
# the files' order.
proc parallel::rows {files count {kind threads}} {
    variable here
    set setup {package require tickmetrics}
    lassign [dict get {
        threads {start each stop} processes {spawn ask shut}
    } $kind] start each stop
    set pool [$start $count $setup]
    try {
        set scripts [lmap share [shares $files $count] {list parallel::screen_files $share}]
        return [concat {*}[$each $pool $scripts]]
    } finally {
        $stop $pool
    }
}

proc parallel::main {words} {
    variable here
    set usage "usage: tclsh parallel.tcl ?-threads T | -processes T? ?FILE ...?"
    set count [cores]
    set kind threads
    set option [lindex $words 0]
    if {$option in {-threads -processes}} {
        set kind [string range $option 1 end]
        set count [lindex $words 1]
        if {![string is integer -strict $count] || $count < 1} {
            error "$option \"$count\" is not a positive whole number\n$usage"
        }
        set words [lrange $words 2 end]
    }
    set files $words
    if {![llength $files]} {
        set files [list [file join $here data daily-sample.csv]]
    }
    set rows [rows $files [expr {min($count, [llength $files])}] $kind]
    puts [csv::join [list instrument bars {*}[columns]]]
    foreach file $files row $rows {
        puts [csv::join [list [file tail $file] {*}$row]]
    }
}

if {![info exists ::parallel_embedded]} {
    if {[lindex $argv 0] eq "-worker"} {
        parallel::serve
        exit
    }
    package require csv
    if {[catch {parallel::main $argv} message]} {
        puts stderr "parallel.tcl: $message"
        exit 1
    }
}
