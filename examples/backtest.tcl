# A backtest walk over pos: the evaluation point moves from the oldest bar
# that has a 25-bar average to the newest, one bar at a time, and a simple
# rule trades on what each bar shows: long while the close is above its
# 25-bar average, flat below it.
#
#   tclsh examples/backtest.tcl ?FILE?      (default: the sample data)
source [file join [file dirname [info script]] bars.tcl]
package require tickmetrics

set file [expr {[llength $argv] ? [lindex $argv 0] : [file join [file dirname [info script]] data daily-sample.csv]}]
set data [bars::read $file]
set dates [dict get $data dates]

set h [tickmetrics::new_TSIC]
tickmetrics::TSIC_setlist $h [dict get $data bars]
set n [tickmetrics::TSIC_size $h]

set trades 0
set gain 0
set entry ""
# pos 0 is the newest bar, -(n - 1) the oldest; SMA(25) needs 24 bars before.
for {set pos [expr {-($n - 1) + 24}]} {$pos <= 0} {incr pos} {
    tickmetrics::TSIC_pos_set $h $pos
    set close [tickmetrics::TSIC_value $h c]
    set above [expr {$close > [tickmetrics::TSIC_sma $h c 25]}]
    if {$above && $entry eq ""} {
        set entry $close
    } elseif {!$above && $entry ne ""} {
        incr gain [expr {$close - $entry}]
        incr trades
        set entry ""
    }
}
if {$entry ne ""} {
    incr gain [expr {[tickmetrics::TSIC_value $h c] - $entry}]
    incr trades
}
tickmetrics::delete_TSIC $h

puts "[file tail $file], [lindex $dates 24] to [lindex $dates end]:"
set closes [lmap {o h l c v} [dict get $data bars] {set c}]
puts [format "  %d round trips, gain %.4f per share (buy and hold: %.4f)" $trades \
          [expr {$gain / 10000.0}] [expr {([lindex $closes end] - [lindex $closes 24]) / 10000.0}]]
