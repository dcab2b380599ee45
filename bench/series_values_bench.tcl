# Whole series as series values (Tcl 9): each figure against a floor measured
# in the same run, with the ratios the package is held to.
#
#   tclsh9.0 series_values_bench.tcl path/to/libtcl9tickmetrics.so path/to/libbenchfloor.so ?reps?
#
# Every figure is the median over the repetitions; the scripts compared in one
# row run interleaved, one after the other in each repetition.
lassign $argv library floor_library reps
if {$reps eq ""} {
    set reps 7
}
load $library Tickmetrics
load $floor_library Benchfloor
source [file join [file dirname [info script]] .. tests series_texts.tcl]

proc median {values} {
    set sorted [lsort -real $values]
    return [expr {double([lindex $sorted [expr {[llength $sorted] / 2}]])}]
}

# Microseconds per run of each script, run count times in a row, in the
# caller's frame after the set-up script.
proc per_call {count scripts {setup {}}} {
    set times [lrepeat [llength $scripts] {}]
    for {set r 0} {$r < $::reps} {incr r} {
        set i 0
        foreach script $scripts {
            uplevel 1 $setup
            lset times $i [concat [lindex $times $i] [lindex [uplevel 1 [list time $script $count]] 0]]
            incr i
        }
    }
    lmap t $times {median $t}
}

set failures 0
set checks {}
proc target {what value limit {sense <=}} {
    set ok [expr [list $value $sense $limit]]
    if {!$ok} {
        incr ::failures
    }
    lappend ::checks [format "%-56s %6.3f %s %4.2f  %s" $what $value $sense $limit \
                          [expr {$ok ? "met" : "MISSED"}]]
}

proc store {bars} {
    set h [tickmetrics::new_TSIC]
    tickmetrics::TSIC_setlist $h $bars
    return $h
}

set bars [series_texts::walk 100000 5]

# --- (a) the screening set as whole series ----------------------------------

# The fourteen indicators of a screen as series commands and as their ta
# functions, with the number of lists each answers.
set screen {
    sma {c 25} 1  ema {c 25} 1  stdev {c 25} 1  bollingerband {25} 6  macd {12 26 9} 2
    rsi {14} 1  stc_sd {14 3 3} 1  williams_r {14} 1  cci {20} 1  ultimate_osi {7} 1
    mfi {14} 1  tr {} 1  momentum {10} 1  roc {10} 1
}
set screen_ta {
    sma {25} 1  ema {25} 1  stddev {25} 1  bbands {25} 3  macd {12 26 9} 3
    rsi {14} 1  stoch {} 2  willr {14} 1  cci {20} 1  ultosc {} 1
    mfi {14} 1  trange {} 1  mom {10} 1  roc {10} 1
}

puts "(a) the fourteen screening indicators as whole series over a 100,000-bar store;"
puts "    floor: a C command answering lists of as many new doubles; microseconds"
set h [store $bars]
foreach {kind names} [list series $screen ta $screen_ta] {
    set floors 0.0
    set wholes 0.0
    foreach {name words lists} $names {
        set floor "benchfloor::doubles 100000 $lists"
        set call "tickmetrics::${kind}::$name \$h $words"
        # A ta function's series is kept with its store from the second call
        # on: two calls before the count, and the first call, on a fresh
        # store, timed as well.
        uplevel #0 $call
        uplevel #0 $call
        lassign [per_call 1 [list $floor $call]] f whole
        set floors [expr {$floors + $f}]
        set wholes [expr {$wholes + $whole}]
        set line [format "    %-8s %-14s floor %7.0f  answer %7.0f  ratio %.3f" $kind $name $f \
                      $whole [expr {$whole / $f}]]
        target "${kind}::$name whole series / floor" [expr {$whole / $f}] 0.2
        if {$kind eq "ta"} {
            set fresh [store $bars]
            lassign [per_call 1 [list [string map {$h $fresh} $call]] {
                tickmetrics::delete_TSIC $fresh
                set fresh [store $::bars]
            }] first
            tickmetrics::delete_TSIC $fresh
            append line [format "  first %7.0f  ratio %.3f" $first [expr {$first / $f}]]
        }
        puts $line
    }
    target "the fourteen ${kind} whole series / their floors" [expr {$wholes / $floors}] 0.2
}

# --- (b) foreach over a whole series ----------------------------------------

# A running sum, the highest and the lowest, and the crossings of the close
# over its average, over series values and over ordinary lists of the same
# doubles.
proc crossings {closes averages} {
    set sum 0.0
    set high -Inf
    set low Inf
    set crossings 0
    set above 0
    foreach c $closes a $averages {
        set sum [expr {$sum + $c}]
        if {$c > $high} {
            set high $c
        }
        if {$c < $low} {
            set low $c
        }
        if {($c > $a) != $above} {
            set above [expr {!$above}]
            incr crossings
        }
    }
    list $sum $high $low $crossings
}

puts ""
puts "(b) foreach over the closes and their average, 100,000 bars, expr in the body;"
puts "    against the same loop over ordinary lists of the same doubles; microseconds"
set closes [tickmetrics::series::value $h c]
set averages [tickmetrics::ta::sma $h 25 -nullvalue 0]
set closes_list [lmap x $closes {set x}]
set averages_list [lmap x $averages {set x}]
lassign [per_call 1 {{crossings $closes $averages} {crossings $closes_list $averages_list}}] lazy plain
if {[crossings $closes $averages] ne [crossings $closes_list $averages_list]} {
    puts "    the loops answered other values"
    incr failures
}
puts [format "    series values %.0f, ordinary lists %.0f, ratio %.3f" $lazy $plain \
          [expr {$lazy / $plain}]]
target "foreach over series values / over ordinary lists" [expr {$lazy / $plain}] 1.2

# --- (c) lindex -------------------------------------------------------------

puts ""
puts "(c) lindex of one element of a series value of 100,000 and of 1,000,000 bars,"
puts "    and of the ordinary list of 100,000; microseconds per call"
set big [store [lrepeat 1000000 1 2 0 1 5]]
set long [tickmetrics::series::value $big c]
lassign [per_call 10000 {{lindex $closes 50000} {lindex $long 500000} {lindex $closes_list 50000}}] \
    short long_us plain
puts [format "    100,000 bars %.3f, 1,000,000 bars %.3f, ordinary list %.3f" $short $long_us $plain]
target "lindex, 1,000,000 bars / 100,000 bars" [expr {$long_us / $short}] 1.5
unset long

# --- (d) bars::write --------------------------------------------------------

puts ""
puts "(d) bars::write of five whole series over 1,000,000 bars, against the same"
puts "    from ordinary lists of their elements; milliseconds"
tickmetrics::delete_TSIC $big
set big [store [series_texts::walk 1000000 3]]
set times {}
for {set i 0} {$i < 1000000} {incr i} {
    lappend times $i
}
set columns [lmap call {{sma 10} {ema 10} {rsi 14} {cci 20} {willr 14}} {
    tickmetrics::ta::[lindex $call 0] $big {*}[lrange $call 1 end]
}]
set lists [lmap c $columns {lmap x $c {set x}}]
set file [file join [pwd] series-values-bench.csv]
# The ordinary lists made again for each run: their elements' strings, once
# made, are kept with them.
lassign [per_call 1 [list {tickmetrics::bars::write $file $times $columns} \
                         {tickmetrics::bars::write $file $times $lists}] \
             {set lists [lmap c $columns {lmap x $c {set x}}]}] lazy plain
puts [format "    series values %.0f ms, ordinary lists %.0f ms, ratio %.3f" [expr {$lazy / 1e3}] \
          [expr {$plain / 1e3}] [expr {$lazy / $plain}]]
target "bars::write of series values / of ordinary lists" [expr {$lazy / $plain}] 0.5
file delete $file
unset columns lists times
tickmetrics::delete_TSIC $big
tickmetrics::delete_TSIC $h

puts ""
puts "Targets"
foreach line $checks {
    puts "    $line"
}
exit [expr {$failures > 0}]
