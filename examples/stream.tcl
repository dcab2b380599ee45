# Streaming: bars arrive one at a time.  push_back appends a bar; while the
# newest bar is still open its values change, and pop_back + push_back
# replaces it.  With pos 0 (set by setlist) every indicator follows the
# newest bar.
#
#   tclsh examples/stream.tcl ?FILE?        (default: the sample data)
package require tickmetrics

set file [expr {[llength $argv] ? [lindex $argv 0] : [file join [file dirname [info script]] data daily-sample.csv]}]
tickmetrics::TSIC live
set dates [tickmetrics::bars::load live $file]

# The history is the file but its last five bars, which then arrive "live".
set arriving {}
for {set i [expr {[live size] - 5}]} {$i < [llength $dates]} {incr i} {
    lappend arriving [live at $i]
}
foreach bar $arriving {live pop_back}
foreach date [lrange $dates end-4 end] bar $arriving {
    lassign $bar open high low close volume
    # The bar opens: for now its high, low and close are the open.
    live push_back [list $open $open $open $open 0]
    set early [live rsi 14]
    # Midday: revise the open bar.
    live pop_back
    live push_back [list $open $high $open [expr {($open + $close) / 2}] [expr {$volume / 2}]]
    set midday [live rsi 14]
    # The close: the final values replace it once more.
    live pop_back
    live push_back [list $open $high $low $close $volume]
    puts [format "%s  RSI(14) at the open %6.2f, midday %6.2f, close %6.2f  (%d bars)" \
              $date $early $midday [live rsi 14] [live size]]
}
rename live ""
