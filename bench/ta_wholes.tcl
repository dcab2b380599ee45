# The whole series of chosen functions of tickmetrics::ta, each with its
# defaults over a store of 100,000 bars, against the floor of as many new
# doubles, with the helpers and the rows' way of timing of tcl_bench.tcl
# (section (l)'s ta_whole): the quick measure of a few functions.
#
#   tclsh ta_wholes.tcl path/to/libtickmetrics.so path/to/libbenchfloor.so reps name ?name ...?
set names [lrange $argv 3 end]
set argv [lrange $argv 0 2]
set source [open [file join [file dirname [info script]] tcl_bench.tcl]]
set text [read $source]
close $source
# The helpers before section (a), and those of section (l) before its rows.
eval [string range $text 0 [string first "# --- (a)" $text]-1]
eval [string range $text [string first "# The functions on hand" $text] \
          [string first "puts \"\"\nputs \"(l)" $text]-1]
set h [store [make_bars 100000]]
set rows {}
foreach name $names {
    lappend rows $name {} [llength [dict get [tickmetrics::ta::info $name] outputs]]
}
ta_whole "" $h 100000 $rows 1.5
tickmetrics::delete_TSIC $h
exit [expr {$failures > 0}]
