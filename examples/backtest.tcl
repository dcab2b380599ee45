# A backtest over the whole history: the close and its 25-bar average at
# every bar, each had in one call, and a simple rule that trades on what each
# bar shows: long while the close is above its 25-bar average, flat below it.
#
#   tclsh examples/backtest.tcl ?FILE?      (default: the sample data)
package require tickmetrics

set file [expr {[llength $argv] ? [lindex $argv 0] : [file join [file dirname [info script]] data daily-sample.csv]}]
set h [tickmetrics::new_TSIC]
set dates [tickmetrics::bars::load $h $file]
set n [tickmetrics::TSIC_size $h]

set closes [tickmetrics::series::value $h c]
# SMA(25) needs 24 bars before its first value: the rule starts there.
set averages [tickmetrics::series::sma $h c 25 -from [expr {-($n - 1) + 24}]]

set trades 0
set gain 0
set entry ""
foreach close [lrange $closes 24 end] average $averages {
    set above [expr {$close > $average}]
    if {$above && $entry eq ""} {
        set entry $close
    } elseif {!$above && $entry ne ""} {
        incr gain [expr {$close - $entry}]
        incr trades
        set entry ""
    }
}
if {$entry ne ""} {
    incr gain [expr {[lindex $closes end] - $entry}]
    incr trades
}
tickmetrics::delete_TSIC $h

puts "[file tail $file], [lindex $dates 24] to [lindex $dates end]:"
puts [format "  %d round trips, gain %.4f per share (buy and hold: %.4f)" $trades \
          [expr {$gain / 10000.0}] [expr {([lindex $closes end] - [lindex $closes 24]) / 10000.0}]]
