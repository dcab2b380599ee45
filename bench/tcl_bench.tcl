# The package's commands timed through Tcl against floors measured in the same
# run, with the ratios the package is held to.
#
#   tclsh tcl_bench.tcl path/to/libtickmetrics.so path/to/libbenchfloor.so ?reps?
#
# Every figure is the median over the repetitions; the scripts compared in one
# row run interleaved, one after the other in each repetition, so that a
# change in the machine's load falls on all of them alike.
lassign $argv library floor_library reps
if {$reps eq ""} {
    set reps 7
}
load $library Tickmetrics
load $floor_library Benchfloor

proc median {values} {
    set sorted [lsort -real $values]
    return [expr {double([lindex $sorted [expr {[llength $sorted] / 2}]])}]
}

# Microseconds per run of each script, each run count times in a row; the
# scripts run in the caller's frame, after the optional set-up script, as
# many times as the repetitions asked for (by default those of the run).
proc per_call {count scripts {setup {}} {repetitions {}}} {
    if {$repetitions eq ""} {
        set repetitions $::reps
    }
    set times [lrepeat [llength $scripts] {}]
    for {set r 0} {$r < $repetitions} {incr r} {
        set i 0
        foreach script $scripts {
            uplevel 1 $setup
            set us [lindex [uplevel 1 [list time $script $count]] 0]
            lset times $i [concat [lindex $times $i] $us]
            incr i
        }
    }
    set result {}
    foreach t $times {
        lappend result [median $t]
    }
    return $result
}

# A reproducible random walk of daily bars (prices in cents around 100.00),
# as a flat list of open high low close volume.
proc make_bars {n {seed 42}} {
    set state $seed
    set close 10000
    set list {}
    for {set i 0} {$i < $n} {incr i} {
        set state [expr {($state * 1103515245 + 12345) % 2147483648}]
        set open [expr {$close + $state % 101 - 50}]
        set state [expr {($state * 1103515245 + 12345) % 2147483648}]
        set close [expr {max(100, $open + $state % 201 - 100)}]
        set state [expr {($state * 1103515245 + 12345) % 2147483648}]
        set high [expr {max($open, $close) + $state % 60}]
        set low [expr {min($open, $close) - $state % 57}]
        lappend list $open $high $low $close [expr {100000 + $state % 900000}]
    }
    return $list
}

proc store {bars} {
    set h [tickmetrics::new_TSIC]
    tickmetrics::TSIC_setlist $h $bars
    return $h
}

set bars100k [make_bars 100000]
set bars5k [lrange $bars100k 0 24999]
set bar [lrange $bars100k 0 4]
# Every element converted to an integer once, as a loaded data file would be.
benchfloor::convert_list $bars100k

proc fmt {us} { format %.3f $us }
proc ratio {a b} { format %.2f [expr {$a / $b}] }

set failures 0
set checks {}
proc target {what value limit} {
    set ok [expr {$value <= $limit}]
    if {!$ok} {
        incr ::failures
    }
    lappend ::checks [format "%-48s %6.2f <= %4.2f  %s" $what $value $limit \
                          [expr {$ok ? "met" : "MISSED"}]]
}

# --- (a) and (b): every command, procedural and object style ---------------

# Operation, the words after the object, the object-style words where they are
# not the operation and the same words, the number of calls per repetition,
# and the store the calls run on: "read" the shared 5,000-bar store, "grow" a
# fresh 5,000-bar store, "shrink" a fresh store of 100,000 bars.
set rows {
    value {c} {} 20000 read
    ref {c -1} {} 20000 read
    size {} {} 20000 read
    at {0} {} 20000 read
    pos_get {} {cget -pos} 20000 read
    pos_set {0} {configure -pos 0} 20000 read
    sma {c 1} {} 20000 read
    sma {c 25} {} 20000 read
    ema {c 25} {} 20000 read
    stdev {c 25} {} 20000 read
    conv_sma {c 5 25} {} 20000 read
    conv_ema {c 5 25} {} 20000 read
    bollingerband {20} {} 20000 read
    bollingerband {c 20} {} 20000 read
    macd {12 26 9} {} 20000 read
    momentum {10} {} 20000 read
    momentum {c 10} {} 20000 read
    roc {10} {} 20000 read
    rsi {14} {} 20000 read
    psychological {12} {} 20000 read
    psychological {c 12} {} 20000 read
    rci {9} {} 20000 read
    rci {c 9} {} 20000 read
    stc_k {14} {} 20000 read
    stc_d {14 3} {} 20000 read
    stc_sd {14 3 3} {} 20000 read
    williams_r {14} {} 20000 read
    cci {20} {} 20000 read
    ultimate_osi {7} {} 20000 read
    tr {} {} 20000 read
    dmi {14 14} {} 20000 read
    hlband {20} {} 20000 read
    mfi {14} {} 20000 read
    vr1 {25} {} 20000 read
    vr2 {25} {} 20000 read
    wvr {25} {} 20000 read
    push_back {$bar} {} 10000 grow
    setlist {$bar} {} 10000 grow
    push_front {$bar} {} 1000 grow
    pop_back {} {} 10000 shrink
    pop_front {} {} 200 shrink
    clear {} {} 10000 grow
}

# Deletes the store of the last set-up unless it is the shared one.
proc release {} {
    global h
    if {[info exists h] && $h ne $::shared} {
        rename o {}
        tickmetrics::delete_TSIC $h
    }
    unset -nocomplain h
}

set shared [store $bars5k]
tickmetrics::TSIC shared_obj -this $shared

puts "(a) per call through Tcl, microseconds; (b) floor: a C command that does nothing"
puts "    with the same words.  Reading commands run on a 5,000-bar store at its newest bar."
puts [format "%-26s %9s %9s %7s %9s %7s" command procedural floor ratio object ratio]
puts [format "%-26s %9s %9s %7s %9s %7s" "" "" "" "/floor" "" "/proc"]
set worst_object 0
foreach {op words object_words count kind} $rows {
    set procedural "tickmetrics::TSIC_$op \$h $words"
    set floor "benchfloor::nothing \$h $words"
    set object "\$o [expr {$object_words eq {} ? [concat $op $words] : $object_words}]"
    switch $kind {
        read {
            set setup {set h $::shared; set o shared_obj}
        }
        grow {
            set setup {
                release
                set h [store $::bars5k]
                tickmetrics::TSIC o -this $h
                set o o
            }
        }
        shrink {
            set setup {
                release
                set h [store $::bars100k]
                tickmetrics::TSIC o -this $h
                set o o
            }
        }
    }
    lassign [per_call $count [list $floor $procedural $object] $setup] f p o
    set label [string trim "$op $words"]
    puts [format "%-26s %9s %9s %7s %9s %7s" $label [fmt $p] [fmt $f] [ratio $p $f] \
              [fmt $o] [ratio $o $p]]
    if {$label in {"value c" "sma c 1"}} {
        target "procedural $label / do-nothing command" [expr {$p / $f}] 2.0
        target "object $label / procedural" [expr {$o / $p}] 1.25
    }
    if {$kind eq "read" && $o / $p > $worst_object} {
        set worst_object [expr {$o / $p}]
        set worst_label $label
    }
}
release
lassign [per_call 2000 {
    {benchfloor::nothing [benchfloor::nothing]}
    {tickmetrics::delete_TSIC [tickmetrics::new_TSIC]}
}] f p
puts [format "%-26s %9s %9s %7s" "new_TSIC + delete_TSIC" [fmt $p] [fmt $f] [ratio $p $f]]
puts "    worst object/procedural ratio of a reading command: [format %.2f $worst_object] ($worst_label)"

# --- (c) setlist of 100,000 bars ------------------------------------------

puts ""
puts "(c) setlist of 100,000 bars into a new store, milliseconds; floor: a C command"
puts "    that only walks the same list converting each element with Tcl_GetIntFromObj"
set times_setlist {}
set times_convert {}
for {set r 0} {$r < $reps} {incr r} {
    set h [tickmetrics::new_TSIC]
    lappend times_setlist [lindex [time {tickmetrics::TSIC_setlist $h $bars100k} 1] 0]
    tickmetrics::delete_TSIC $h
    lappend times_convert [lindex [time {benchfloor::convert_list $bars100k} 1] 0]
}
set s [median $times_setlist]
set c [median $times_convert]
puts [format "    setlist %.2f ms, conversion only %.2f ms, ratio %s" \
          [expr {$s / 1000.0}] [expr {$c / 1000.0}] [ratio $s $c]]
target "setlist 100,000 bars / conversion only" [expr {$s / $c}] 1.5

# --- (d) backtest walks ---------------------------------------------------

# pos from the oldest bar the indicator can be computed at up to the newest,
# asking at every bar; each walk on a new store holding the 100,000 bars.
proc define_walk {name first ask} {
    proc walk_$name {h} [string map [list @FIRST@ $first @ASK@ $ask] {
        for {set p @FIRST@} {$p <= 0} {incr p} {
            tickmetrics::TSIC_pos_set $h $p
            @ASK@
        }
    }]
}
set n 100000
define_walk sma [expr {25 - $n}] {tickmetrics::TSIC_sma $h c 25}
define_walk ema [expr {25 - $n}] {tickmetrics::TSIC_ema $h c 25}
define_walk macd [expr {26 + 9 - 1 - $n}] {tickmetrics::TSIC_macd $h 12 26 9}
define_walk conv_ema [expr {25 - $n}] {tickmetrics::TSIC_conv_ema $h c 5 25}

puts ""
puts "(d) backtest walks over a 100,000-bar store, pos from the oldest possible bar to 0,"
puts "    one indicator asked at every bar, milliseconds per walk"
set walks {sma {c 25} ema {c 25} macd {12 26 9} conv_ema {c 5 25}}
foreach {name words} $walks {
    set times {}
    for {set r 0} {$r < $reps} {incr r} {
        set h [store $bars100k]
        lappend times [lindex [time {walk_$name $h} 1] 0]
        tickmetrics::delete_TSIC $h
    }
    set walk($name) [median $times]
}
foreach {name words} $walks {
    puts [format "    %-18s %9.1f ms  %5s x the sma walk" "$name $words" \
              [expr {$walk($name) / 1000.0}] [ratio $walk($name) $walk(sma)]]
    if {$name ne "sma"} {
        target "$name walk / sma walk" [expr {$walk($name) / $walk(sma)}] 3.0
    }
}

# --- (e) streaming ----------------------------------------------------------

# Each stream appends the bars one at a time to a store already holding the
# 100,000 bars and asks once after each; rows are a name, the words shown and
# the ask.  The first row is the one the others are held to, at 3 times.
proc streams {label rows} {
    foreach {name words ask} $rows {
        proc stream_$name {h bars} [string map [list @ASK@ $ask] {
            foreach {o hi lo c v} $bars {
                tickmetrics::TSIC_push_back $h [list $o $hi $lo $c $v]
                @ASK@
            }
        }]
        set times {}
        for {set r 0} {$r < $::reps} {incr r} {
            set h [store $::bars100k]
            lappend times [expr {[lindex [time {stream_$name $h $::stream_bars} 1] 0] / 20000.0}]
            tickmetrics::delete_TSIC $h
        }
        set us($name) [median $times]
    }
    set base [lindex $rows 0]
    foreach {name words ask} $rows {
        puts [format "    %-18s %9.3f us  %5s x the %s stream" $words $us($name) \
                  [ratio $us($name) $us($base)] $base]
        if {$name ne $base} {
            target "$label$name stream / $base stream" [expr {$us($name) / $us($base)}] 3.0
        }
    }
}

puts ""
puts "(e) streaming: push_back one bar, then ask at the newest bar, on a store already"
puts "    holding 100,000 bars; microseconds per bar"
set stream_bars [make_bars 20000 7]
streams "" {
    sma {sma c 25} {tickmetrics::TSIC_sma $h c 25}
    ema {ema c 25} {tickmetrics::TSIC_ema $h c 25}
    macd {macd 12 26 9} {tickmetrics::TSIC_macd $h 12 26 9}
}

# --- (f) whole series ------------------------------------------------------

# The fourteen indicators of a screen, with the number of lists each answers.
set screen {
    sma {c 25} 1  ema {c 25} 1  stdev {c 25} 1  bollingerband {25} 6  macd {12 26 9} 2
    rsi {14} 1  stc_sd {14 3 3} 1  williams_r {14} 1  cci {20} 1  ultimate_osi {7} 1
    mfi {14} 1  tr {} 1  momentum {10} 1  roc {10} 1
}
set series_script {}
set floor_script {}
set walk_script {}
foreach {name words lists} $screen {
    append series_script "tickmetrics::series::$name \$h $words\n"
    append floor_script "benchfloor::doubles 100000 $lists\n"
    append walk_script "walk \$h \[list tickmetrics::TSIC_$name \$h $words\]\n"
}
# What a script did before the series commands: pos moved to every bar, the
# point command asked there, and its answers gathered into a list.
proc walk {h call} {
    set values {}
    for {set p -99999} {$p <= 0} {incr p} {
        tickmetrics::TSIC_pos_set $h $p
        try {
            lappend values [{*}$call]
        } trap {TICKMETRICS CALC} {} {
            lappend values ""
        }
    }
    return $values
}

puts ""
puts "(f) the fourteen screening indicators as whole series over a 100,000-bar store,"
puts "    milliseconds; floor: a C command answering lists of as many new doubles;"
puts "    walk: pos moved to every bar and the fourteen point commands asked there"
set h [store $bars100k]
lassign [per_call 1 [list $floor_script $series_script]] f whole
set times {}
for {set r 0} {$r < 3} {incr r} {
    lappend times [lindex [time $walk_script 1] 0]
}
set walked [median $times]
tickmetrics::delete_TSIC $h
puts [format "    series %.1f ms, floor %.1f ms, ratio %s; walk %.1f ms, %s x the series" \
          [expr {$whole / 1000.0}] [expr {$f / 1000.0}] [ratio $whole $f] \
          [expr {$walked / 1000.0}] [ratio $walked $whole]]
target "fourteen whole series / floor" [expr {$whole / $f}] 2.0
target "fourteen whole series / pos walk" [expr {$whole / $walked}] 0.1

# --- (g) streaming with -at -------------------------------------------------

puts ""
puts "(g) streaming with the series commands: push_back one bar, then -at 0, on a store"
puts "    already holding 100,000 bars; microseconds per bar"
streams "series " {
    sma {sma c 25} {tickmetrics::series::sma $h c 25 -at 0}
    ema {ema c 25} {tickmetrics::series::ema $h c 25 -at 0}
    macd {macd 12 26 9} {tickmetrics::series::macd $h 12 26 9 -at 0}
}

# --- (h) screening on every core --------------------------------------------

# examples/parallel.tcl's pools and screening, on instruments held in the
# pool's threads or worker processes before the clock starts: instrument i is
# the 5,000 bars from bar i on of one random walk.  Before each repetition
# every object is emptied and refilled (so that no kept average carries
# over); the clock then runs from sending the first member its work to the
# last member's answer, the values of all the instruments.  Of each kind one
# pool has one member, the other T = min(8, the machine's cores); the T-member
# screening must take at most 1/(0.75 T) of the one-member time, and answer
# the same values.
set ::parallel_embedded 1
source [file join [file dirname [info script]] .. examples parallel.tcl]

set instruments 2000
set length 5000
set threads [expr {min(8, [parallel::cores])}]

# Each workload: a name, the kind of pool, the command each member runs on
# each object, whether the target holds it, and its repetitions (the whole
# series take seconds).  The floor makes as many new doubles as the whole
# series answer, and nothing else: Tcl's allocator moves the objects that a
# thread frees beyond a small cache through one lock shared by all threads,
# so this shows how far making that many values can scale at all in threads.
# Processes share no allocator.
set workloads [list \
    "at the newest bar" threads parallel::screen 1 $reps \
    "as whole series" threads parallel::screen_series 1 3 \
    "floor of the series" threads floor_series 0 1 \
    "as whole series" processes parallel::screen_series 1 1]

# How a pool of each kind starts, runs the i-th script in its i-th member,
# all at once, and stops; and what one and several members are called.
set kinds {
    threads {parallel::start parallel::each parallel::stop thread threads}
    processes {parallel::spawn parallel::ask parallel::shut process processes}
}

set pool_procs {
    proc keep {walk ids length} {
        set ::walk $walk
        set ::ids $ids
        set ::length $length
        set ::objects [lmap id $ids {tickmetrics::TSIC instrument$id}]
    }
    proc refill {} {
        foreach object $::objects id $::ids {
            $object clear
            $object setlist [lrange $::walk [expr {5 * $id}] [expr {5 * ($id + $::length) - 1}]]
        }
    }
    proc floor_series {object} {
        foreach lists {1 1 1 6 2 1 1 1 1 1 1 1 1 1} {
            benchfloor::doubles $::length $lists
        }
    }
    proc run {command} {
        lmap object $::objects {$command $object}
    }
}

# A pool of count members of a kind holding every instrument between them.
proc pool {kind count} {
    global pool_procs instruments length library kinds
    lassign [dict get $kinds $kind] start each
    set members [$start $count [list apply {{library floor} {
        load $library Tickmetrics
        load $floor Benchfloor
    }} [file normalize $library] [file normalize $::floor_library]]]
    set walk [make_bars [expr {$instruments + $length - 1}] 11]
    set ids {}
    for {set i 0} {$i < $instruments} {incr i} {
        lappend ids $i
    }
    $each $members [lrepeat $count $pool_procs]
    $each $members [lmap share [parallel::shares $ids $count] {list keep $walk $share $length}]
    return [list $kind $members]
}

proc stop {pool} {
    lassign $pool kind members
    [lindex [dict get $::kinds $kind] 2] $members
}

# Microseconds for the pool to run the command on every instrument, and the
# answers in the instruments' order.
proc screening {pool command} {
    lassign $pool kind members
    set each [lindex [dict get $::kinds $kind] 1]
    $each $members [lrepeat [llength $members] refill]
    set start [clock microseconds]
    set answers [$each $members [lrepeat [llength $members] [list run $command]]]
    set us [expr {[clock microseconds] - $start}]
    return [list $us [concat {*}$answers]]
}

puts ""
puts "(h) screening 2,000 instruments of 5,000 bars each (examples/parallel.tcl) on 1 and on"
puts "    T = min(8, [parallel::cores] cores) = $threads threads or worker processes, the bars"
puts "    already in them; milliseconds for all the instruments"
set pools {}
foreach {name kind command held repetitions} $workloads {
    if {[lindex $pools 0 0] ne $kind} {
        foreach p $pools {
            stop $p
        }
        set pools [list [pool $kind 1] [pool $kind $threads]]
    }
    lassign $pools one many
    lassign [lrange [dict get $kinds $kind] 3 4] single plural
    set times_one {}
    set times_many {}
    for {set r 0} {$r < $repetitions} {incr r} {
        lassign [screening $one $command] us answers_one
        lappend times_one $us
        lassign [screening $many $command] us answers_many
        lappend times_many $us
        if {$answers_many ne $answers_one} {
            puts "    $name: $threads $plural answered other values than one $single"
            incr failures
        }
    }
    set a [median $times_one]
    set b [median $times_many]
    puts [format "    %-22s 1 %-7s %8.1f ms, %d %-9s %7.1f ms, speed-up %.2f" $name $single \
              [expr {$a / 1000.0}] $threads $plural [expr {$b / 1000.0}] [expr {$a / $b}]]
    if {$held} {
        target "$name: $threads $plural / 1 $single" [expr {$b / $a}] \
            [expr {1.0 / (0.75 * $threads)}]
    }
}
foreach p $pools {
    stop $p
}

# --- (i) the further indicators as whole series ----------------------------

# The sixteen further indicators, with the number of lists each answers; the
# recurrences among them are held to the floor of as many new doubles per
# list (what sma's whole series cost when every answer made a Tcl value a
# bar).  Asked again, a whole series is read from what the store keeps; after
# a rewrite (the oldest bar taken off and put back) it is computed afresh.
set further {
    wma {c 25} 1 0  vwma {c 25} 1 0  dema {c 25} 1 1  tema {c 25} 1 1  trix {c 15 9} 2 1
    cmo {c 14} 1 0  atr {14} 1 1  keltner {20 2} 3 1  supertrend {10 3} 2 1  sar {0.02 0.2} 1 1
    aroon {25} 3 0  obv {} 1 1  ad {} 1 1  cmf {20} 1 0  stochrsi {14 14} 1 0
    ichimoku {9 26 52} 4 0
}
puts ""
puts "(i) the further indicators as whole series over a 100,000-bar store, milliseconds,"
puts "    asked again and computed afresh, per list against the floor of as many new doubles"
set h [store $bars100k]
set scripts [list "tickmetrics::series::sma \$h c 25"]
set floors [list {benchfloor::doubles 100000 1}]
foreach {name words lists recurrence} $further {
    lappend scripts "tickmetrics::series::$name \$h $words"
    lappend floors "benchfloor::doubles 100000 $lists"
}
set again [per_call 1 [concat $floors $scripts]]
set afresh [per_call 1 $scripts {
    tickmetrics::TSIC_pop_front $h
    tickmetrics::TSIC_push_front $h [lrange $bars100k 0 4]
}]
set count [llength $scripts]
foreach {name words lists recurrence} [concat {sma {c 25} 1 0} $further] \
        f [lrange $again 0 $count-1] us [lrange $again $count end] fresh $afresh {
    set per_list [expr {$us / $f}]
    puts [format "    %-22s again %6.2f ms  %5.2f x floor; afresh %6.2f ms  %5.2f x floor" \
              "$name $words" [expr {$us / 1000.0}] $per_list [expr {$fresh / 1000.0}] \
              [expr {$fresh / $f}]]
    if {$recurrence} {
        target "series::$name per list / floor" $per_list 3.0
    }
}
tickmetrics::delete_TSIC $h

# --- (j) streaming the further recurrences ----------------------------------

puts ""
puts "(j) streaming the further recurrences: push_back one bar, then -at 0, on a store"
puts "    already holding 100,000 bars; microseconds per bar"
streams "series " {
    sma {sma c 25} {tickmetrics::series::sma $h c 25 -at 0}
    atr {atr 14} {tickmetrics::series::atr $h 14 -at 0}
    keltner {keltner 20 2} {tickmetrics::series::keltner $h 20 2 -at 0}
    supertrend {supertrend 10 3} {tickmetrics::series::supertrend $h 10 3 -at 0}
    sar {sar 0.02 0.2} {tickmetrics::series::sar $h 0.02 0.2 -at 0}
    obv {obv} {tickmetrics::series::obv $h -at 0}
    ad {ad} {tickmetrics::series::ad $h -at 0}
    dema {dema c 25} {tickmetrics::series::dema $h c 25 -at 0}
    tema {tema c 25} {tickmetrics::series::tema $h c 25 -at 0}
    trix {trix c 15 9} {tickmetrics::series::trix $h c 15 9 -at 0}
}

# --- (k) windowed whole series at long windows --------------------------------

# The windowed series commands that slide their windows, each over 1,000,000
# bars with the windows of 20 bars and of 200 (every window of the command
# that is slid grows): the long windows may cost at most 1.3 times the short
# ones, rci's ranks 3 times.  cmf's flow, a double sum over the window, is
# added up afresh at each bar: shown, not held.  Each is timed over two calls
# in a row: of two lists of a million values one after the other, the second
# is made in memory the first has freed, and costs less.
set slid {
    sma {c 20} {c 200} 1.3  wma {c 20} {c 200} 1.3  vwma {c 20} {c 200} 1.3
    psychological {20} {200} 1.3  rci {20} {200} 3.0  stc_k {20} {200} 1.3
    stc_d {20 20} {200 200} 1.3  stc_sd {20 20 3} {200 200 3} 1.3
    williams_r {20} {200} 1.3  ultimate_osi {20} {200} 1.3  hlband {20} {200} 1.3
    vr1 {20} {200} 1.3  vr2 {20} {200} 1.3  wvr {20} {200} 1.3  aroon {20} {200} 1.3
    ichimoku {20 20 20} {200 200 200} 1.3  stochrsi {20 20} {200 200} 1.3  cmf {20} {200} 0
}
puts ""
puts "(k) windowed whole series over 1,000,000 bars with windows of 20 and of 200 bars,"
puts "    milliseconds"
set h [store [make_bars 1000000 13]]
set window_reps [expr {min($reps, 3)}]
foreach {name short long limit} $slid {
    lassign [per_call 2 [list "tickmetrics::series::$name \$h $short" \
                             "tickmetrics::series::$name \$h $long"] {} $window_reps] a b
    puts [format "    %-14s %-10s %8.1f ms  %-12s %8.1f ms  %5.2f x" $name $short \
              [expr {$a / 1000.0}] $long [expr {$b / 1000.0}] [expr {$b / $a}]]
    if {$limit > 0} {
        target "series::$name $long / $short, 1,000,000 bars" [expr {$b / $a}] $limit
    }
}
tickmetrics::delete_TSIC $h

# --- (l) TA-Lib's functions in tickmetrics::ta ------------------------------

# The functions on hand: a row names one that is not yet, and is skipped.
proc ta_have {name} { expr {$name in [tickmetrics::ta::info]} }

# Each function of a window of store h with the parameters of a short and
# of a long window (name short long ...), timed over count calls in a row,
# the median of the repetitions; the store's kept series are made stale
# before each run.  The long against the short is held to 1.3.
proc period_ratios {h count repetitions cases} {
    foreach {name short long} $cases {
        if {![ta_have $name]} continue
        lassign [per_call $count [list "tickmetrics::ta::$name \$h $short" \
                                      "tickmetrics::ta::$name \$h $long"] {
            set oldest [tickmetrics::TSIC_at $h 0]
            tickmetrics::TSIC_pop_front $h
            tickmetrics::TSIC_push_front $h $oldest
        } $repetitions] a b
        puts [format "    %-14s %-10s %8.1f ms  %-12s %8.1f ms  %5.2f x" $name $short \
                  [expr {$a / 1000.0}] $long [expr {$b / 1000.0}] [expr {$b / $a}]]
        target "ta::$name $long / $short, 1,000,000 bars" [expr {$b / $a}] 1.3
    }
}

# Whole series of rows {name words lists} over store h against the floor of
# as many new doubles, each row and all together held to `limit`.
proc ta_whole {label h n rows limit} {
    set scripts {}
    set floors {}
    set shown {}
    foreach {name words lists} $rows {
        if {![ta_have $name]} {
            puts [format "    %-22s not in tickmetrics::ta yet" "$name $words"]
            continue
        }
        lappend scripts "tickmetrics::ta::$name \$h $words"
        lappend floors "benchfloor::doubles $n $lists"
        lappend shown "$name $words"
    }
    if {![llength $scripts]} return
    # The oldest bar taken off and put back before each run: the store's
    # kept series are stale (a recurrence would go on over a bar put back
    # at the newest end), so that every run computes its whole series.
    set times [per_call 1 [concat $floors $scripts] {
        set oldest [tickmetrics::TSIC_at $h 0]
        tickmetrics::TSIC_pop_front $h
        tickmetrics::TSIC_push_front $h $oldest
    }]
    set k [llength $scripts]
    set floor_total 0.0
    set total 0.0
    foreach what $shown f [lrange $times 0 $k-1] us [lrange $times $k end] {
        puts [format "    %-22s %8.1f ms, floor %7.1f ms, ratio %s" $what \
                  [expr {$us / 1000.0}] [expr {$f / 1000.0}] [ratio $us $f]]
        target "ta::$what$label / floor" [expr {$us / $f}] $limit
        set floor_total [expr {$floor_total + $f}]
        set total [expr {$total + $us}]
    }
    target "ta::[llength $shown] together$label / floor" [expr {$total / $floor_total}] $limit
}

puts ""
puts "(l) TA-Lib's functions in tickmetrics::ta as whole series, milliseconds; floor:"
puts "    a C command answering lists of as many new doubles"
puts "    the fourteen of a screen over 100,000 bars"
set h [store $bars100k]
ta_whole "" $h 100000 {
    sma {25} 1  ema {25} 1  stddev {25} 1  bbands {25} 3  macd {12 26 9} 3  rsi {14} 1
    stoch {14 3 sma 3 sma} 2  willr {14} 1  cci {20} 1  ultosc {7 14 28} 1  mfi {14} 1
    trange {} 1  mom {10} 1  rocr100 {10} 1
} 1.5
puts "    the functions defined by their authors over 100,000 bars"
ta_whole "" $h 100000 {
    percentile {20 50} 1  cumsum {} 1  crossunder {$h} 1  barssince {} 1  drawdown {} 2
    abs {} 1  round {} 1  trunc {} 1  rvi {10} 2  cg {10} 1  frama {16} 1  cksp {10 1 9} 2
    mcgd {10 0.6} 1  wavetrend {10 21} 2  sqzmom {20 2.0 20 1.5} 2  qqe {14 5 4.236} 2
    lrsi {0.5} 1  fractal {2} 2  tdseq {} 2
} 1.5
tickmetrics::delete_TSIC $h
puts "    those beyond TA-Lib's classic set from technicalindicators and their authors,"
puts "    over 100,000 bars"
set h [store $bars100k]
ta_whole "" $h 100000 {
    ha {} 4  efi {} 1  ichimoku {} 4  ce {} 2  supertrend {} 2  tsi {} 2  vortex {} 2
    kdj {} 3  coppock {} 1  chop {} 1  stc {} 1  crsi {} 1  ulcer {} 1  zscore {} 1
    pvt {} 1  pvo {} 3  ac {} 1  adr {} 1  rvol {} 1  er {} 1  eri {} 2  percentb {} 1
    bbw {} 1
} 1.5
tickmetrics::delete_TSIC $h
puts "    period 200 over 1,000,000 bars"
set h [store [make_bars 1000000 11]]
ta_whole " 1M" $h 1000000 {
    sma {200} 1  ema {200} 1  stddev {200} 1  max {200} 1  willr {200} 1  rsi {200} 1
} 1.5
tickmetrics::delete_TSIC $h

puts "    the author-defined functions of a window, period 200 against period 20"
puts "    over 1,000,000 bars"
set h [store [make_bars 1000000 11]]
period_ratios $h 1 3 {
    percentile {20} {200}  cg {20} {200}  frama {20} {200}  rvi {20} {200}
    cksp {20 1 20} {200 1 200}  sqzmom {20 2 20 1.5} {200 2 200 1.5}
}
tickmetrics::delete_TSIC $h

# Each stream appends bars one at a time to a store of 100,000 bars and asks
# -at 0 after each, once the function has been asked twice (nothing kept,
# then its whole series kept); the others are held to 3 times the stream of
# sma.
proc ta_streams {rows} {
    set bars [make_bars 200 9]
    set us {}
    set shown {}
    foreach {name words} $rows {
        if {![ta_have $name]} continue
        set times {}
        for {set r 0} {$r < $::reps} {incr r} {
            set h [store $::bars100k]
            tickmetrics::ta::$name $h {*}$words -at 0
            tickmetrics::ta::$name $h {*}$words -at 0
            set t [time {
                foreach {o hi lo c v} $bars {
                    tickmetrics::TSIC_push_back $h [list $o $hi $lo $c $v]
                    tickmetrics::ta::$name $h {*}$words -at 0
                }
            }]
            lappend times [expr {[lindex $t 0] / 200.0}]
            tickmetrics::delete_TSIC $h
        }
        lappend us [median $times]
        lappend shown "$name $words"
    }
    set base [lindex $us 0]
    foreach what $shown t $us {
        puts [format "    %-22s %9.1f us  %5s x the sma stream" $what $t [ratio $t $base]]
        if {$what ne [lindex $shown 0]} {
            target "ta::$what stream / ta::sma stream" [expr {$t / $base}] 3.0
        }
    }
}

# A walk over the bars with -at reads the series the store keeps: one
# computation of the whole series, then each bar costs about one call, held
# to six calls of the do-nothing command with the same words (which cost
# about what one whole series did when it made a Tcl value a bar).
puts ""
puts "    a walk with -at over 10,000 bars of a 100,000-bar store against the same"
puts "    walk of the do-nothing command and the whole series once, milliseconds"
set h [store $bars100k]
foreach {name words} {sma {25} rsi {14} bbands {25}} {
    if {![ta_have $name]} continue
    lassign [per_call 1 [list "tickmetrics::ta::$name \$h $words" {
        for {set p -9999} {$p <= 0} {incr p} {
            tickmetrics::ta::$name $h {*}$words -at $p
        }
    } {
        for {set p -9999} {$p <= 0} {incr p} {
            benchfloor::nothing $h {*}$words -at $p
        }
    }] {
        tickmetrics::TSIC_push_front $h [lrange $bars100k 0 4]
    } 3] whole walked nothing
    puts [format "    %-22s walk %8.1f ms, do-nothing walk %7.1f ms, whole series %7.1f ms" \
              "$name $words" [expr {$walked / 1000.0}] [expr {$nothing / 1000.0}] \
              [expr {$whole / 1000.0}]]
    target "ta::$name walk of 10,000 bars / do-nothing walk" [expr {$walked / $nothing}] 6.0
}
tickmetrics::delete_TSIC $h

puts ""
puts "    streaming: push_back one bar, then -at 0, on a store already holding"
puts "    100,000 bars; microseconds per bar"
ta_streams {
    sma {25}  ema {25}  kama {30}  t3 {5}  mama {}  rsi {14}  atr {14}  natr {14}
    adx {14}  macd {12 26 9}  ppo {}  apo {}  trix {30}  sar {}  sarext {}
    ad {}  adosc {}  obv {}  stochrsi {}  ht_dcperiod {}  ht_sine {}
    ht_trendmode {}  ma {30 7}  cumsum {}  drawdown {}  mcgd {}  lrsi {}  frama {}  cksp {}
    wavetrend {}  qqe {}  tdseq {}  percentile {}  fractal {}  pivots {}  rvi {}  cg {}
    sqzmom {}
}

# The candlestick patterns: each whole series over 100,000 bars against the
# floor of a list of as many new integers, and the sixty-one together over
# the sample's 1,000 bars.
puts ""
puts "    the candlestick patterns as whole series over 100,000 bars, milliseconds;"
puts "    floor: a C command answering a list of as many new integers"
set patterns [lsearch -all -inline [tickmetrics::ta::info] cdl*]
set h [store $bars100k]
set times [per_call 1 [concat [list {benchfloor::integers 100000}] \
                           [lmap p $patterns {list tickmetrics::ta::$p $h}]] {
    set newest [tickmetrics::TSIC_at $h [expr {[tickmetrics::TSIC_size $h] - 1}]]
    tickmetrics::TSIC_pop_back $h
    tickmetrics::TSIC_push_back $h $newest
}]
set f [lindex $times 0]
set worst 0.0
foreach p $patterns us [lrange $times 1 end] {
    if {$us > $worst} {
        set worst $us
        set slowest $p
    }
}
puts [format "    slowest %s %.1f ms, floor %.1f ms, ratio %s" $slowest \
          [expr {$worst / 1000.0}] [expr {$f / 1000.0}] [ratio $worst $f]]
target "ta::cdl* slowest whole series / floor" [expr {$worst / $f}] 1.5
tickmetrics::delete_TSIC $h
set h [store [lrange $bars100k 0 4999]]
lassign [per_call 1 [list [join [lmap p $patterns {list tickmetrics::ta::$p $h}] \n]] {
    tickmetrics::TSIC_pop_back $h
    tickmetrics::TSIC_push_back $h [lrange $bars100k 0 4]
}] all
puts [format "    the sixty-one over 1,000 bars %.1f ms" [expr {$all / 1000.0}]]
target "ta::cdl* sixty-one over 1,000 bars, seconds" [expr {$all / 1e6}] 0.25
tickmetrics::delete_TSIC $h
puts ""
puts "    pattern streams: push_back one bar, then -at 0, on a store already holding"
puts "    100,000 bars; microseconds per bar"
ta_streams {sma {25}  cdldoji {}  cdlengulfing {}  cdlmorningstar {}  cdlhikkake {}}

# --- (m) the functions beyond TA-Lib's classic set ---------------------------

puts ""
puts "(m) the functions beyond TA-Lib's classic set, as whole series, milliseconds;"
puts "    floor: a C command answering lists of as many new doubles"
puts "    each over 100,000 bars"
set h [store $bars100k]
# The functions of two and three outputs come last: each run frees the answer of
# the run before, and its floor's run the floor's before.  sma, first, is
# the classic set's measure in the same run.
ta_whole "" $h 100000 {
    sma {25} 1  ao {} 1  cvi {10} 1  dpo {20} 1  emv {} 1  fosc {14} 1  hma {9} 1  kvo {34 55} 1
    marketfi {} 1  massi {25} 1  nvi {} 1  pvi {} 1  qstick {14} 1  stderr {14} 1  vhf {28} 1
    vidya {2 5 0.2} 1  hvol {20} 1  vosc {5 10} 1  vwma {20} 1  wad {} 1  rma {14} 1
    zlema {20} 1  decay {5} 1  edecay {5} 1  lag {1} 1  alma {9} 1  cti {20} 1  clv {} 1
    cmf {20} 1  median {20} 1  percentrank {20} 1  rogerssatchell {10} 1  vwap {10} 1
    hv {10} 1  hv {10 260 -calc yangzhang} 1
    fisher {10} 2  msw {5} 2  kst {} 2  smi {} 2  zigzag {} 2  donchian {20} 3  kc {20} 3
} 1.5
# The crossings read two series, as lists: the closes and the opens.
set closes [tickmetrics::ta::lag $h 0]
set opens [tickmetrics::ta::lag $h 0 -price o]
foreach name {crossover crossany} {
    if {![ta_have $name]} continue
    lassign [per_call 1 [list {benchfloor::doubles 100000 1} \
                             "tickmetrics::ta::$name \$closes \$opens"]] f us
    puts [format "    %-22s %8.1f ms, floor %7.1f ms, ratio %s" $name \
              [expr {$us / 1000.0}] [expr {$f / 1000.0}] [ratio $us $f]]
    target "ta::$name / floor" [expr {$us / $f}] 1.5
}
tickmetrics::delete_TSIC $h

# Each function of a window over 1,000,000 bars with a period of 20 and of
# 200, timed over two calls in a row as in (k); the store's kept series are
# made stale before each run.  alma is left out: its Gaussian weights do not
# slide, each window costs its t bars.
puts "    windows of 20 and of 200 bars over 1,000,000 bars"
set h [store [make_bars 1000000 17]]
period_ratios $h 2 [expr {min($reps, 3)}] {
    cvi 20 200  dpo 20 200  fisher 20 200  fosc 20 200  hma 20 200  massi 20 200  msw 20 200
    qstick 20 200  stderr 20 200  vhf 20 200  vidya {2 20 0.2} {2 200 0.2}  hvol 20 200
    vosc {5 20} {5 200}  vwma 20 200  rma 20 200  zlema 20 200  lag 20 200  cti 20 200
    donchian 20 200  cmf 20 200  median 20 200  percentrank 20 200  rogerssatchell 20 200
    vwap 20 200  hv 20 200  kc 20 200  smi 20 200
}
tickmetrics::delete_TSIC $h
puts ""
puts "    streaming: push_back one bar, then -at 0, on a store already holding"
puts "    100,000 bars; microseconds per bar"
ta_streams {
    sma {25}  ao {}  cvi {10}  dpo {20}  emv {}  fisher {10}  fosc {14}  hma {9}
    kvo {34 55}  marketfi {}  massi {25}  msw {5}  nvi {}  pvi {}  qstick {14}  stderr {14}
    vhf {28}  vidya {2 5 0.2}  hvol {20}  vosc {5 10}  vwma {20}  wad {}  rma {14}  zlema {20}
    decay {5}  edecay {5}  lag {1}  alma {9}  cti {20}  clv {}  cmf {20}  donchian {20}
    median {20}  percentrank {20}  rogerssatchell {10}  vwap {10}  hv {10}  kc {20}  kst {}
    smi {}  zigzag {}
}

# --- (n) every function's stream, whatever the store's length -------------

# Every function of tickmetrics::ta with its defaults (a function of two
# series reads the store twice) streamed on one store of n bars: push_back
# one bar then -at 0, and the newest bar revised (pop_back, push_back) then
# -at 0, each the median per bar over the repetitions of 100 bars, against
# the stream of series::sma c 25 -at 0 on the same store.  The 100 bars are
# taken off again after each run, so that the store keeps its length.
proc every_stream {n limit} {
    set h [store [make_bars $n 21]]
    set bars [make_bars 100 22]
    set script {
        foreach {o hi lo c v} $bars {
            tickmetrics::TSIC_push_back $h [list $o $hi $lo $c $v]
            @ASK@
        }
    }
    set revise {
        foreach {o hi lo c v} $bars {
            tickmetrics::TSIC_pop_back $h
            tickmetrics::TSIC_push_back $h [list $o $hi $lo $c $v]
            @ASK@
        }
    }
    set drop {
        for {set i 0} {$i < 100} {incr i} {
            tickmetrics::TSIC_pop_back $h
        }
    }
    set calls [list series::sma {tickmetrics::series::sma $h c 25 -at 0}]
    foreach f [tickmetrics::ta::info] {
        set sources [expr {"real2" in [dict get [tickmetrics::ta::info $f] inputs] ? 2 : 1}]
        lappend calls $f "tickmetrics::ta::$f [join [lrepeat $sources {$h}]] -at 0"
    }
    set worst 0.0
    set worst_revised 0.0
    foreach {name ask} $calls {
        # The first two calls: nothing kept, then the whole series kept.
        eval $ask
        eval $ask
        set pushed {}
        set revised {}
        for {set r 0} {$r < $::reps} {incr r} {
            lappend pushed [lindex [time [string map [list @ASK@ $ask] $script] 1] 0]
            lappend revised [lindex [time [string map [list @ASK@ $ask] $revise] 1] 0]
            eval $drop
        }
        set us [expr {[median $pushed] / 100.0}]
        set us_revised [expr {[median $revised] / 100.0}]
        if {$name eq "series::sma"} {
            set base $us
            continue
        }
        if {$us / $base > $worst} {
            set worst [expr {$us / $base}]
            set slowest $name
        }
        if {$us_revised / $base > $worst_revised} {
            set worst_revised [expr {$us_revised / $base}]
            set slowest_revised $name
        }
    }
    tickmetrics::delete_TSIC $h
    puts [format "    %7d bars: series::sma %.2f us a bar; slowest stream %s %.2f x, revised %s %.2f x" \
              $n $base $slowest $worst $slowest_revised $worst_revised]
    target "ta::* slowest stream / series::sma's, [expr {$n / 1000}]k bars" $worst $limit
    target "ta::* slowest revised / series::sma's, [expr {$n / 1000}]k bars" $worst_revised $limit
}

puts ""
puts "(n) every function of tickmetrics::ta streamed with -at 0 on a store of 20,000 and"
puts "    of 200,000 bars, against series::sma's stream on the same store"
every_stream 20000 2.0
every_stream 200000 3.0

puts ""
puts "Targets"
foreach line $checks {
    puts "    $line"
}
exit [expr {$failures > 0}]
