# Screening many instruments at their newest bar.
#
#   tclsh examples/screen.tcl ?FILE ...?     (default: the sample data)
#
# One object is refilled for each instrument: tickmetrics::bars::load
# replaces its bars with the file's and puts pos on the newest bar.  (One
# object per instrument, `tickmetrics::TSIC $name`, works as well when they
# must stay.)
package require tickmetrics

set files [expr {[llength $argv] ? $argv : [list [file join [file dirname [info script]] data daily-sample.csv]]}]

tickmetrics::TSIC screen
puts [format "%-22s %10s %8s %8s %8s  %s" instrument close RSI(14) %K(14) ADX(14) signal]
foreach file $files {
    tickmetrics::bars::load screen $file
    set close [expr {[screen value c] / 10000.0}]
    set rsi [screen rsi 14]
    set k [screen stc_k 14]
    set adx [lindex [screen dmi 14 14] 3]
    set signal [expr {$rsi < 30 && $k < 20 ? "oversold" : $rsi > 70 && $k > 80 ? "overbought" : "-"}]
    puts [format "%-22s %10.4f %8.2f %8.2f %8.2f  %s" [file tail $file] $close $rsi $k $adx $signal]
}
rename screen ""
