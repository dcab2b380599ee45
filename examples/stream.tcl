# Streaming: bars arrive one at a time.  push_back appends a bar; while the
# newest bar is still open its values change, and pop_back + push_back
# replaces it.  With pos 0 (set by setlist) every indicator follows the
# newest bar.
#
#   tclsh examples/stream.tcl ?FILE?        (default: the sample data)
source [file join [file dirname [info script]] bars.tcl]
package require tickmetrics

set file [expr {[llength $argv] ? [lindex $argv 0] : [file join [file dirname [info script]] data daily-sample.csv]}]
set data [bars::read $file]
set bars [dict get $data bars]
set dates [dict get $data dates]

# History up to five bars before the end; the last five are "live".
tickmetrics::TSIC live
live setlist [lrange $bars 0 end-25]
foreach date [lrange $dates end-4 end] {open high low close volume} [lrange $bars end-24 end] {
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
