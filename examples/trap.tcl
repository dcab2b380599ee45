# Reading errors with try/trap: each kind of error has its own error code,
# so a script can tell "not enough bars yet" from a programming mistake.
#
#   tclsh examples/trap.tcl ?FILE?          (default: the sample data)
package require tickmetrics

set file [expr {[llength $argv] ? [lindex $argv 0] : [file join [file dirname [info script]] data daily-sample.csv]}]
tickmetrics::TSIC history
tickmetrics::bars::load history $file

tickmetrics::TSIC series
# Bars arrive one by one; the 14-bar RSI first answers on the 14th bar.
for {set i 0} {$i < 80} {incr i} {
    series push_back [history at $i]
    series configure -pos 0
    try {
        puts "bar [series size]: RSI(14) [format %.2f [series rsi 14]]"
        break
    } trap {TICKMETRICS CALC} {} {
        puts "bar [series size]: not enough bars for RSI(14) yet"
    }
}

# Each mistake below is caught by the clause for its kind.
foreach script {
    {series ref c -1000}
    {series rsi fourteen}
    {series rsi}
    {series momentum close 10}
    {series average c 25}
    {tickmetrics::TSIC_size not-an-object}
} {
    try {
        eval $script
    } trap {TICKMETRICS LISTLENGTH} {message} {
        puts "no bar there:         $message"
    } trap {TCL VALUE NUMBER} {message} {
        puts "not a number:         $message"
    } trap {TICKMETRICS ARGS} {message} {
        puts "wrong argument count: $message"
    } trap {TICKMETRICS OVERLOAD} {message} {
        puts "no such variant:      $message"
    } trap {TICKMETRICS OBJECT} {message} {
        puts "no such method:       [string range $message 0 60]..."
    } trap {TICKMETRICS TYPE} {message} {
        puts "not an object:        $message"
    }
}
rename series ""
rename history ""
