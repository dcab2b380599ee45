# Reading daily bars from a CSV file, for the examples.
#
#   source [file join [file dirname [info script]] bars.tcl]
#   set data [bars::read FILE ?SCALE?]
#
# The file needs a header line naming the columns Date, Open, High, Low,
# Close and Volume (in any case and any order; other columns are ignored).
# Rows may run oldest first or newest first; dates are ISO (2004-08-19) or
# day-month-year (19-Aug-04, 19-Aug-2004).  Prices are turned into integer
# ticks: price x SCALE (default 10000) must be a whole number.  Volumes are
# whole numbers.  Every value must fit a 32-bit signed integer.
#
# The result is a dict:
#   dates  the bars' dates in ISO form, oldest first
#   bars   the flat list open high low close volume ... that setlist takes
#   scale  the scale used
# A malformed file raises one error, code {BARS FORMAT}, whose message names
# the file and the line.
package require Tcl 8.6-
package require csv

namespace eval bars {
    variable columns {date open high low close volume}
    variable months {jan feb mar apr may jun jul aug sep oct nov dec}
}

proc bars::Fail {where message} {
    return -code error -errorcode {BARS FORMAT} "$where: $message"
}

# The date in ISO form, or an error.  Two-digit years follow Tcl's clock:
# 38-99 are 1938-1999, 00-37 are 2000-2037.
proc bars::date {text} {
    variable months
    # Tcl's regexp is slow at capturing, so the text is checked whole and
    # then split.
    if {[regexp {^[0-9]{4}[-/][0-9]{1,2}[-/][0-9]{1,2}$} $text]} {
        lassign [split $text -/] y m d
    } elseif {[regexp {^[0-9]{1,2}[- ][A-Za-z]{3}[- ][0-9]{2}([0-9]{2})?$} $text]} {
        lassign [split $text "- "] d mon y
        set m [expr {[lsearch -exact $months [string tolower $mon]] + 1}]
        if {$m == 0} {
            error "\"$text\" is not a date: no month \"$mon\""
        }
        if {[string length $y] == 2} {
            set y [expr {[scan $y %d] < 38 ? 2000 + [scan $y %d] : 1900 + [scan $y %d]}]
        }
    } else {
        error "\"$text\" is not a date (expected 2004-08-19 or 19-Aug-04)"
    }
    scan "$y $m $d" "%d %d %d" y m d
    set days [lindex {31 28 31 30 31 30 31 31 30 31 30 31} [expr {$m - 1}]]
    if {$m == 2 && ($y % 4 == 0 && ($y % 100 != 0 || $y % 400 == 0))} {
        set days 29
    }
    if {$m < 1 || $m > 12 || $d < 1 || $d > $days} {
        error "\"$text\" is not a date: no such day"
    }
    return [format %04d-%02d-%02d $y $m $d]
}

# The exact value of a decimal number times the scale, or an error.
proc bars::ticks {name text scale} {
    if {![regexp {^[+-]?[0-9]*([.][0-9]*)?$} $text] || ![regexp {[0-9]} $text]} {
        error "$name \"$text\" is not a number"
    }
    set sign [string index $text 0]
    lassign [split [string trimleft $text +-] .] whole fraction
    # Leading zeros would read as octal, so they go first.
    set digits [string trimleft "$whole$fraction" 0]
    if {[string length $digits] > 30} {
        error "$name \"$text\" is out of range"
    }
    set unit [expr {10 ** [string length $fraction]}]
    set scaled [expr {($digits eq "" ? 0 : $digits) * $scale}]
    if {$scaled % $unit != 0} {
        if {$scale == 1} {
            error "$name \"$text\" is not a whole number"
        }
        error "$name \"$text\" is not a whole number of ticks at scale $scale"
    }
    set value [expr {$scaled / $unit}]
    if {$sign eq "-"} {
        set value [expr {-$value}]
    }
    if {$value < -2147483648 || $value > 2147483647} {
        if {$scale == 1} {
            error "$name \"$text\" is out of range: it does not fit 32 bits"
        }
        error "$name \"$text\" is out of range: $value ticks do not fit 32 bits"
    }
    return $value
}

proc bars::read {file {scale 10000}} {
    variable columns
    if {![string is integer -strict $scale] || $scale < 1 || $scale > 1000000000} {
        error "scale \"$scale\" is not a whole number from 1 to 1000000000"
    }
    set name [file tail $file]
    set in [open $file]
    try {
        fconfigure $in -encoding utf-8
        set lineno 0
        set header {}
        while {[gets $in line] >= 0} {
            incr lineno
            if {[string trim $line] ne ""} {
                set header [csv::split [string trimleft $line \uFEFF]]
                break
            }
        }
        if {$header eq ""} {
            Fail $name "no header line"
        }
        set names [lmap h $header {string tolower [string trim $h]}]
        set index {}
        foreach column $columns {
            set i [lsearch -exact $names $column]
            if {$i < 0} {
                Fail "$name line $lineno" "no [string totitle $column] column in the header \"$line\""
            }
            dict set index $column $i
        }
        set width [llength $header]

        set rows {}
        set previous ""
        set order ""
        while {[gets $in line] >= 0} {
            incr lineno
            if {[string trim $line] eq ""} continue
            set where "$name line $lineno"
            set fields [csv::split $line]
            if {[llength $fields] != $width} {
                Fail $where "[llength $fields] columns where the header has $width"
            }
            set values {}
            try {
                set date [date [string trim [lindex $fields [dict get $index date]]]]
                foreach column {open high low close} {
                    set text [string trim [lindex $fields [dict get $index $column]]]
                    lappend values [ticks [string totitle $column] $text $scale]
                }
                set text [string trim [lindex $fields [dict get $index volume]]]
                lappend values [ticks Volume [regsub {\.0*$} $text ""] 1]
            } on error message {
                Fail $where $message
            }
            if {$previous ne ""} {
                set step [lindex {descending "" ascending} [expr {[string compare $date $previous] + 1}]]
                if {$order eq ""} {
                    set order $step
                }
                if {$step eq "" || $step ne $order} {
                    Fail $where "date $date after $previous: dates are neither ascending nor descending"
                }
            }
            set previous $date
            lappend rows [list $date $values]
        }
    } finally {
        close $in
    }
    if {![llength $rows]} {
        Fail $name "no bars after the header"
    }
    if {$order eq "descending"} {
        set rows [lreverse $rows]
    }
    set dates {}
    set bars {}
    foreach row $rows {
        lassign $row date values
        lappend dates $date
        lappend bars {*}$values
    }
    return [dict create dates $dates bars $bars scale $scale]
}
