# The package's RSI beside TA-Lib's: tickmetrics::series::rsi builds its
# index from each bar's close minus its open, tickmetrics::ta::rsi is
# Wilder's, from each close minus the one before, smoothed as TA-Lib smooths
# it.  A screen's "RSI below 30" fires on different days with each; this
# shows the newest bars side by side and the days where the two disagree.
#
#   tclsh examples/rsi.tcl ?FILE? ?PERIOD?   (default: the sample data, 14)
package require tickmetrics

set file [expr {[llength $argv] ? [lindex $argv 0] : [file join [file dirname [info script]] data daily-sample.csv]}]
set period [expr {[llength $argv] > 1 ? [lindex $argv 1] : 14}]
set h [tickmetrics::new_TSIC]
set dates [tickmetrics::bars::load $h $file]
set closes [tickmetrics::series::value $h c]
set package [tickmetrics::series::rsi $h $period]
set talib [tickmetrics::ta::rsi $h $period]
tickmetrics::delete_TSIC $h

proc shown {value} { expr {$value eq "" ? "-" : [format %.2f $value]} }

puts [format "%-10s %10s %10s %10s" date close "rsi $period" "ta::rsi"]
set n [llength $closes]
for {set i [expr {max(0, $n - 5)}]} {$i < $n} {incr i} {
    puts [format "%-10s %10.4f %10s %10s" [lindex $dates $i] \
              [expr {[lindex $closes $i] / 10000.0}] \
              [shown [lindex $package $i]] [shown [lindex $talib $i]]]
}
# The days where one says oversold and the other does not.
set only_package 0
set only_talib 0
foreach a $package b $talib {
    if {$a eq "" || $b eq ""} continue
    incr only_package [expr {$a < 30 && $b >= 30}]
    incr only_talib [expr {$b < 30 && $a >= 30}]
}
puts "below 30 by the package's rsi only: $only_package days; by ta::rsi only: $only_talib days"
