# Reads a memcheck log and fails when a report has a frame in the package.
#   tclsh leaks_filter.tcl log library-file-name
# Each report is a run of lines "==pid== ..." up to the next blank one.
lassign $argv log ours
set f [open $log]
set reports {}
set current {}
foreach line [split [read $f] \n] {
    regsub {^==\d+== ?} $line {} line
    if {$line eq ""} {
        if {[llength $current]} {lappend reports $current}
        set current {}
    } else {
        lappend current $line
    }
}
close $f
set bad 0
set foreign 0
foreach report $reports {
    set head [lindex $report 0]
    if {![regexp {lost in loss record|Invalid|uninitialised|Mismatched|overlap|Conditional|Syscall param} $head]} continue
    if {[lsearch -glob $report "*$ours*"] >= 0} {
        puts [join $report \n]\n
        incr bad
    } else {
        incr foreign
    }
}
puts "memcheck: $bad reports in $ours, $foreign elsewhere (Tcl's own)"
exit [expr {$bad != 0}]
