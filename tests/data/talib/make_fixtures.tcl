# Writes the shared fixtures of the ta reference values: tclsh make_fixtures.tcl fixtures
set dir [lindex $argv 0]
proc write {name rows} {
    set f [open [file join $::dir $name.csv] w]
    puts $f open,high,low,close,volume
    foreach r $rows {puts $f [join $r ,]}
    close $f
}
proc bar {o c spread vol} {
    set h [expr {max($o, $c) + $spread}]
    set l [expr {min($o, $c) - $spread}]
    list $o $h $l $c $vol
}
# flat: a moving stretch, a perfectly flat one (volume zero in part of it),
# moves again, a second flat stretch at another level, and a last move.
expr {srand(11)}
set rows {}
set c 100000
for {set i 0} {$i < 25} {incr i} {
    set o $c; set c [expr {$c + int(rand() * 401) - 200}]
    lappend rows [bar $o $c [expr {int(rand() * 100)}] [expr {1000 + int(rand() * 5000)}]]
}
for {set i 0} {$i < 40} {incr i} {
    lappend rows [list $c $c $c $c [expr {$i < 20 ? 0 : 3000}]]
}
for {set i 0} {$i < 20} {incr i} {
    set o $c; set c [expr {$c + int(rand() * 401) - 200}]
    lappend rows [bar $o $c [expr {int(rand() * 100)}] [expr {1000 + int(rand() * 5000)}]]
}
set c [expr {$c + 700}]
for {set i 0} {$i < 30} {incr i} {lappend rows [list $c $c $c $c 2500]}
for {set i 0} {$i < 15} {incr i} {
    set o $c; set c [expr {$c + int(rand() * 401) - 200}]
    lappend rows [bar $o $c 0 [expr {int(rand() * 5000)}]]
}
write flat $rows
write tiny {{100 110 95 105 1000} {105 108 100 101 0} {101 115 101 114 2500}}
# extremes: prices near the top of the 32-bit range, then near its bottom,
# volumes near 2^31 (and zero).
expr {srand(12)}
set rows {}
set top 2147483647
for {set i 0} {$i < 60} {incr i} {
    set h [expr {$top - int(rand() * 3000)}]
    set l [expr {$h - int(rand() * 5000)}]
    set o [expr {$l + int(rand() * ($h - $l + 1))}]
    set c [expr {$l + int(rand() * ($h - $l + 1))}]
    set v [expr {$i % 13 == 5 ? 0 : 2147483647 - int(rand() * 100000)}]
    if {$i % 10 == 0} {set h $top}
    lappend rows [list $o $h $l $c $v]
}
for {set i 0} {$i < 60} {incr i} {
    set l [expr {-2147483648 + int(rand() * 3000)}]
    set h [expr {$l + int(rand() * 5000)}]
    set o [expr {$l + int(rand() * ($h - $l + 1))}]
    set c [expr {$l + int(rand() * ($h - $l + 1))}]
    set v [expr {2147483647 - int(rand() * 100000)}]
    if {$i % 10 == 0} {set l -2147483648}
    lappend rows [list $o $h $l $c $v]
}
write extremes $rows
# random: a random walk of 500 bars with gaps between bars.
expr {srand(13)}
set rows {}
set c 50000
for {set i 0} {$i < 500} {incr i} {
    set o [expr {$c + int(rand() * 301) - 150}]
    set c [expr {$o + int(rand() * 801) - 400}]
    lappend rows [bar $o $c [expr {int(rand() * 300)}] [expr {int(rand() * 100000)}]]
}
write random $rows
