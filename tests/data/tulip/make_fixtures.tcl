# Writes the fixtures of the Tulip reference values that the shared ones
# (../talib/fixtures) lack: tclsh make_fixtures.tcl fixtures
#
# daily: every bar of the sample daily file (../../../examples/data), prices
# in ticks of 1/10000.  minute: bars as a minute chart shows them, moves of a
# few ticks, flat bars, runs without volume and gaps between sessions.
set dir [lindex $argv 0]
proc write {name rows} {
    set f [open [file join $::dir $name.csv] w]
    puts $f open,high,low,close,volume
    foreach r $rows {puts $f [join $r ,]}
    close $f
}
set f [open [file join [file dirname [info script]] .. .. .. examples data daily-sample.csv]]
gets $f
set rows {}
while {[gets $f line] >= 0} {
    lassign [split $line ,] date o h l c v
    lappend rows [list {*}[lmap p [list $o $h $l $c] {expr {round($p * 10000)}}] $v]
}
close $f
write daily $rows

expr {srand(26)}
set rows {}
set c 1523400
for {set i 0} {$i < 2000} {incr i} {
    if {$i % 390 == 0 && $i > 0} {
        set c [expr {$c + (int(rand() * 41) - 20) * 100}]
    }
    set o $c
    if {rand() < 0.3} {
        lappend rows [list $o $o $o $o [expr {rand() < 0.5 ? 0 : int(rand() * 300)}]]
        continue
    }
    set c [expr {$o + (int(rand() * 7) - 3) * 100}]
    set h [expr {max($o, $c) + int(rand() * 3) * 100}]
    set l [expr {min($o, $c) - int(rand() * 3) * 100}]
    lappend rows [list $o $h $l $c [expr {rand() < 0.1 ? 0 : int(rand() * 5000)}]]
}
write minute $rows
