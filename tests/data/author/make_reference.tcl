# Reference values of the ta functions defined by their authors alone: each
# definition written out bar by bar and window by window, as the author
# states it (no sliding sums, no shared blocks), over the fixtures:
#
#   tclsh tests/data/author/make_reference.tcl
#
# It writes author.ref, one line per fixture and parameter set in the form
# of ../talib/*.ref.  Where a definition divides by zero the element is NaN.
# fixtures/shapes.csv is made by hand: a steady rise, a flat stretch without
# volume or range, a fall and a stretch of random moves.

set here [file dirname [file normalize [info script]]]

proc fixture {name} {
    global here
    set file [file join $here fixtures $name.csv]
    if {![file exists $file]} {
        set file [file join $here .. talib fixtures $name.csv]
    }
    set f [open $file]
    set lines [lrange [split [string trim [read $f]] \n] 1 end]
    close $f
    set columns {}
    foreach line $lines {
        foreach name {open high low close volume} value [split $line ,] {
            dict lappend columns $name [expr {double($value)}]
        }
    }
    return $columns
}

set nan NaN
proc div {a b} {
    if {$b == 0 || $a ne [expr {$a}] || [string is double -strict $a] == 0} {
        return NaN
    }
    return [expr {$a / $b}]
}
# NaN where the test holds, else the expression's value (expr answers no
# NaN of its own).
proc guard {bad expression} {
    if {[uplevel 1 [list expr $bad]]} {
        return NaN
    }
    uplevel 1 [list expr $expression]
}
proc isnan {x} { return [expr {$x eq "NaN"}] }
proc window {x i t} { lrange $x [expr {$i - $t + 1}] $i }
proc highest {x i t} { tcl::mathfunc::max {*}[window $x $i $t] }
proc lowest {x i t} { tcl::mathfunc::min {*}[window $x $i $t] }
proc mean {values} { expr {[tcl::mathop::+ {*}$values] / double([llength $values])} }
proc true_range {h l c i} {
    set p [lindex $c [expr {$i - 1}]]
    set hi [lindex $h $i]
    set lo [lindex $l $i]
    expr {max($hi - $lo, abs($hi - $p), abs($lo - $p))}
}

# The exponential average of period t of x from bar `from`, seeded with the
# mean of its first t values; a list of n with "" before its first bar and
# NaN where x is NaN (the average going on from its value before).
proc ema {x from t} {
    set n [llength $x]
    set out [lrepeat $n {}]
    set k [expr {2.0 / ($t + 1)}]
    set seen {}
    set e {}
    for {set i $from} {$i < $n} {incr i} {
        set v [lindex $x $i]
        if {[isnan $v]} {
            if {$i >= $from + $t - 1} { lset out $i NaN }
            continue
        }
        if {[llength $seen] < $t} {
            lappend seen $v
            if {[llength $seen] == $t} {
                set e [mean $seen]
            }
        } else {
            set e [expr {$e + $k * ($v - $e)}]
        }
        if {$i >= $from + $t - 1} { lset out $i [guard {$e eq ""} {$e}] }
    }
    return $out
}

# Wilder's RSI of period t: from bar t, the means of the first t gains and
# losses, then (previous (t - 1) + new) / t; NaN where neither moved.
proc rsi {x t} {
    set n [llength $x]
    set out [lrepeat $n {}]
    set up 0.0
    set down 0.0
    for {set i 1} {$i < $n} {incr i} {
        set d [expr {[lindex $x $i] - [lindex $x [expr {$i - 1}]]}]
        set g [expr {$d > 0 ? $d : 0.0}]
        set s [expr {$d < 0 ? -$d : 0.0}]
        if {$i <= $t} {
            set up [expr {$up + $g}]
            set down [expr {$down + $s}]
            if {$i < $t} continue
            set up [expr {$up / $t}]
            set down [expr {$down / $t}]
        } else {
            set up [expr {($up * ($t - 1) + $g) / $t}]
            set down [expr {($down * ($t - 1) + $s) / $t}]
        }
        lset out $i [div [expr {100.0 * $up}] [expr {$up + $down}]]
    }
    return $out
}

proc atr {h l c t} {
    set n [llength $c]
    set out [lrepeat $n {}]
    set a 0.0
    for {set i 1} {$i < $n} {incr i} {
        set r [true_range $h $l $c $i]
        if {$i < $t} {
            set a [expr {$a + $r}]
        } elseif {$i == $t} {
            set a [expr {($a + $r) / $t}]
            lset out $i $a
        } else {
            set a [expr {($a * ($t - 1) + $r) / $t}]
            lset out $i $a
        }
    }
    return $out
}

# Each function: proc f {bars params} answering a list of output columns of n.
proc f_supertrend {b p} {
    lassign $p t m
    dict with b {}
    set n [llength $close]
    set a [atr $high $low $close $t]
    set line [lrepeat $n {}]
    set dir [lrepeat $n {}]
    set up 0
    for {set i $t} {$i < $n} {incr i} {
        set mid [expr {([lindex $high $i] + [lindex $low $i]) / 2.0}]
        set bu [expr {$mid + $m * [lindex $a $i]}]
        set bl [expr {$mid - $m * [lindex $a $i]}]
        set before [lindex $close [expr {$i - 1}]]
        if {$i == $t} {
            set fu $bu
            set fl $bl
        } else {
            if {!($bu < $fu || $before > $fu)} { set bu $fu }
            if {!($bl > $fl || $before < $fl)} { set bl $fl }
            set fu $bu
            set fl $bl
        }
        set x [lindex $close $i]
        if {$up} {
            if {$x < $fl} { set up 0 }
        } elseif {$x > $fu} {
            set up 1
        }
        lset line $i [expr {$up ? $fl : $fu}]
        lset dir $i [expr {$up ? 1 : -1}]
    }
    list $line $dir
}

proc f_tsi {b p} {
    lassign $p r s g
    set x [dict get $b close]
    set n [llength $x]
    set d [list 0.0]
    set a [list 0.0]
    for {set i 1} {$i < $n} {incr i} {
        lappend d [expr {[lindex $x $i] - [lindex $x [expr {$i - 1}]]}]
        lappend a [expr {abs([lindex $d end])}]
    }
    set num [ema [ema $d 1 $r] $r $s]
    set den [ema [ema $a 1 $r] $r $s]
    set line [lrepeat $n {}]
    for {set i [expr {$r + $s - 1}]} {$i < $n} {incr i} {
        lset line $i [div [expr {100.0 * [lindex $num $i]}] [lindex $den $i]]
    }
    list $line [ema $line [expr {$r + $s - 1}] $g]
}

proc f_vortex {b p} {
    set t [lindex $p 0]
    dict with b {}
    set n [llength $close]
    set plus [lrepeat $n {}]
    set minus [lrepeat $n {}]
    for {set i $t} {$i < $n} {incr i} {
        set vp 0.0; set vm 0.0; set tr 0.0
        for {set j [expr {$i - $t + 1}]} {$j <= $i} {incr j} {
            set vp [expr {$vp + abs([lindex $high $j] - [lindex $low [expr {$j - 1}]])}]
            set vm [expr {$vm + abs([lindex $low $j] - [lindex $high [expr {$j - 1}]])}]
            set tr [expr {$tr + [true_range $high $low $close $j]}]
        }
        lset plus $i [div $vp $tr]
        lset minus $i [div $vm $tr]
    }
    list $plus $minus
}

proc f_kdj {b p} {
    lassign $p t m1 m2
    dict with b {}
    set n [llength $close]
    set k [lrepeat $n {}]; set d $k; set j $k
    set kk 50.0; set dd 50.0
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        set hh [highest $high $i $t]
        set ll [lowest $low $i $t]
        set rsv [div [expr {100.0 * ([lindex $close $i] - $ll)}] [expr {$hh - $ll}]]
        if {[isnan $rsv]} {
            lset k $i NaN; lset d $i NaN; lset j $i NaN
            continue
        }
        set kk [expr {(($m1 - 1) * $kk + $rsv) / $m1}]
        set dd [expr {(($m2 - 1) * $dd + $kk) / $m2}]
        lset k $i $kk; lset d $i $dd; lset j $i [expr {3 * $kk - 2 * $dd}]
    }
    list $k $d $j
}

proc f_coppock {b p} {
    lassign $p l s w
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    set from [expr {max($l, $s)}]
    set roc {}
    for {set i 0} {$i < $n} {incr i} {
        if {$i < $from} { lappend roc {}; continue }
        set a [expr {100.0 * ([div [lindex $x $i] [lindex $x [expr {$i - $l}]]] - 1)}]
        set c [expr {100.0 * ([div [lindex $x $i] [lindex $x [expr {$i - $s}]]] - 1)}]
        lappend roc [expr {$a + $c}]
    }
    for {set i [expr {$from + $w - 1}]} {$i < $n} {incr i} {
        set sum 0.0
        for {set k 1} {$k <= $w} {incr k} {
            set sum [expr {$sum + $k * [lindex $roc [expr {$i - $w + $k}]]}]
        }
        lset out $i [expr {$sum / ($w * ($w + 1) / 2.0)}]
    }
    list $out
}

proc f_chop {b p} {
    set t [lindex $p 0]
    dict with b {}
    set n [llength $close]
    set out [lrepeat $n {}]
    for {set i $t} {$i < $n} {incr i} {
        set tr 0.0
        for {set j [expr {$i - $t + 1}]} {$j <= $i} {incr j} {
            set tr [expr {$tr + [true_range $high $low $close $j]}]
        }
        set q [div $tr [expr {[highest $high $i $t] - [lowest $low $i $t]}]]
        lset out $i [guard {[isnan $q]} {100 * log10($q) / log10($t)}]
    }
    list $out
}

# The place of x in the range of its t bars, as Schaff smooths it: a window
# without range keeps the place before (0 before any), v += f (place - v).
proc schaff {x from t f} {
    set n [llength $x]
    set out [lrepeat $n {}]
    set frac 0.0
    for {set i [expr {$from + $t - 1}]} {$i < $n} {incr i} {
        set hh [highest $x $i $t]
        set ll [lowest $x $i $t]
        if {$hh - $ll > 0} {
            set frac [expr {100.0 * ([lindex $x $i] - $ll) / ($hh - $ll)}]
        }
        set v [expr {$i == $from + $t - 1 ? $frac : $v + $f * ($frac - $v)}]
        lset out $i $v
    }
    return $out
}

proc f_stc {b p} {
    lassign $p fast slow t f
    set x [dict get $b close]
    set line [expr {max($fast, $slow) - 1}]
    set ef [ema $x 0 $fast]
    set es [ema $x 0 $slow]
    set macd {}
    foreach a $ef s $es {
        lappend macd [expr {$a eq "" || $s eq "" ? "" : $a - $s}]
    }
    list [schaff [schaff $macd $line $t $f] [expr {$line + $t - 1}] $t $f]
}

proc f_crsi {b p} {
    lassign $p r s t
    set x [dict get $b close]
    set n [llength $x]
    set streak [list 0.0]
    for {set i 1} {$i < $n} {incr i} {
        set a [lindex $x $i]
        set z [lindex $x [expr {$i - 1}]]
        set k [lindex $streak end]
        lappend streak [expr {$a > $z ? max($k, 0) + 1.0 : $a < $z ? min($k, 0) - 1.0 : 0.0}]
    }
    set r1 [rsi $x $r]
    set r2 [rsi $streak $s]
    set out [lrepeat $n {}]
    for {set i [expr {max($r, $s, $t + 1)}]} {$i < $n} {incr i} {
        set now [expr {[div [lindex $x $i] [lindex $x [expr {$i - 1}]]] - 1}]
        set below 0
        for {set j [expr {$i - $t}]} {$j < $i} {incr j} {
            set then [expr {[div [lindex $x $j] [lindex $x [expr {$j - 1}]]] - 1}]
            if {$then < $now} { incr below }
        }
        set a [lindex $r1 $i]
        set c [lindex $r2 $i]
        lset out $i [guard {[isnan $a] || [isnan $c]} {($a + $c + 100.0 * $below / $t) / 3.0}]
    }
    list $out
}

proc f_ulcer {b p} {
    set t [lindex $p 0]
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {2 * ($t - 1)}]} {$i < $n} {incr i} {
        set sum 0.0
        for {set j [expr {$i - $t + 1}]} {$j <= $i} {incr j} {
            set hh [highest $x $j $t]
            set r [div [expr {100.0 * ([lindex $x $j] - $hh)}] $hh]
            set sum [guard {[isnan $r]} {$sum + $r * $r}]
            if {[isnan $sum]} break
        }
        lset out $i [guard {[isnan $sum]} {sqrt($sum / $t)}]
    }
    list $out
}

proc f_zscore {b p} {
    set t [lindex $p 0]
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        set w [window $x $i $t]
        set m [mean $w]
        set v 0.0
        foreach e $w { set v [expr {$v + ($e - $m) ** 2}] }
        lset out $i [div [expr {[lindex $x $i] - $m}] [expr {sqrt($v / $t)}]]
    }
    list $out
}

proc f_pvt {b p} {
    dict with b {}
    set n [llength $close]
    set out [list 0.0]
    set s 0.0
    for {set i 1} {$i < $n} {incr i} {
        set z [lindex $close [expr {$i - 1}]]
        set q [div [expr {[lindex $close $i] - $z}] $z]
        if {[isnan $q]} { lappend out NaN; continue }
        set s [expr {$s + [lindex $volume $i] * $q}]
        lappend out $s
    }
    list $out
}

proc f_pvo {b p} {
    lassign $p fast slow g
    set v [dict get $b volume]
    set n [llength $v]
    set line [expr {max($fast, $slow) - 1}]
    set ef [ema $v 0 $fast]
    set es [ema $v 0 $slow]
    set pvo [lrepeat $n {}]
    for {set i $line} {$i < $n} {incr i} {
        set s [lindex $es $i]
        lset pvo $i [div [expr {100.0 * ([lindex $ef $i] - $s)}] $s]
    }
    set signal [ema $pvo $line $g]
    set hist [lrepeat $n {}]
    for {set i [expr {$line + $g - 1}]} {$i < $n} {incr i} {
        set a [lindex $pvo $i]
        set c [lindex $signal $i]
        lset hist $i [guard {[isnan $a] || [isnan $c]} {$a - $c}]
    }
    list $pvo $signal $hist
}

proc median_sma {b i t} {
    set sum 0.0
    for {set j [expr {$i - $t + 1}]} {$j <= $i} {incr j} {
        set sum [expr {$sum + ([lindex [dict get $b high] $j] + [lindex [dict get $b low] $j]) / 2.0}]
    }
    expr {$sum / $t}
}

proc f_ac {b p} {
    lassign $p fast slow t
    set n [llength [dict get $b close]]
    set ao [lrepeat $n {}]
    set from [expr {max($fast, $slow) - 1}]
    for {set i $from} {$i < $n} {incr i} {
        lset ao $i [expr {[median_sma $b $i $fast] - [median_sma $b $i $slow]}]
    }
    set out [lrepeat $n {}]
    for {set i [expr {$from + $t - 1}]} {$i < $n} {incr i} {
        lset out $i [expr {[lindex $ao $i] - [mean [window $ao $i $t]]}]
    }
    list $out
}

proc f_adr {b p} {
    set t [lindex $p 0]
    dict with b {}
    set n [llength $close]
    set out [lrepeat $n {}]
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        set r {}
        foreach a [window $high $i $t] z [window $low $i $t] { lappend r [expr {$a - $z}] }
        lset out $i [mean $r]
    }
    list $out
}

proc f_rvol {b p} {
    set t [lindex $p 0]
    set v [dict get $b volume]
    set n [llength $v]
    set out [lrepeat $n {}]
    for {set i $t} {$i < $n} {incr i} {
        lset out $i [div [lindex $v $i] [mean [window $v [expr {$i - 1}] $t]]]
    }
    list $out
}

proc f_er {b p} {
    set t [lindex $p 0]
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i $t} {$i < $n} {incr i} {
        set path 0.0
        for {set j [expr {$i - $t + 1}]} {$j <= $i} {incr j} {
            set path [expr {$path + abs([lindex $x $j] - [lindex $x [expr {$j - 1}]])}]
        }
        lset out $i [div [expr {abs([lindex $x $i] - [lindex $x [expr {$i - $t}]])}] $path]
    }
    list $out
}

proc f_eri {b p} {
    dict with b {}
    set e [ema $close 0 [lindex $p 0]]
    set bull {}
    set bear {}
    foreach a $e hi $high lo $low {
        lappend bull [expr {$a eq "" ? "" : $hi - $a}]
        lappend bear [expr {$a eq "" ? "" : $lo - $a}]
    }
    list $bull $bear
}

# The Bollinger bands over an SMA of t bars, k population deviations wide.
proc bands {x i t k} {
    set w [window $x $i $t]
    set m [mean $w]
    set v 0.0
    foreach e $w { set v [expr {$v + ($e - $m) ** 2}] }
    set d [expr {$k * sqrt($v / $t)}]
    list [expr {$m + $d}] $m [expr {$m - $d}]
}

proc f_percentb {b p} {
    lassign $p t k
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        lassign [bands $x $i $t $k] u m l
        lset out $i [div [expr {[lindex $x $i] - $l}] [expr {$u - $l}]]
    }
    list $out
}

proc f_bbw {b p} {
    lassign $p t k
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        lassign [bands $x $i $t $k] u m l
        lset out $i [div [expr {$u - $l}] $m]
    }
    list $out
}

set fixtures {shapes random sample}
set cases {
    supertrend {{10 3.0} {3 1.5} {20 0.5}}
    tsi {{25 13 13} {5 3 4} {2 2 2}}
    vortex {{14} {2} {30}}
    kdj {{9 3 3} {5 2 4} {1 3 3}}
    coppock {{14 11 10} {3 5 2} {1 1 1}}
    chop {{14} {2} {30}}
    stc {{23 50 10 0.5} {5 8 3 0.25} {3 3 2 1.0}}
    crsi {{3 2 100} {5 3 10} {1 1 1}}
    ulcer {{14} {2} {30}}
    zscore {{20} {2} {40}}
    pvt {{}}
    pvo {{12 26 9} {3 5 2} {1 1 1}}
    ac {{5 34 5} {2 4 3} {10 3 1}}
    adr {{14} {1} {30}}
    rvol {{20} {1} {5}}
    er {{10} {1} {30}}
    eri {{13} {1} {30}}
    percentb {{20 2.0} {2 1.0} {30 3.0}}
    bbw {{20 2.0} {2 1.0} {30 3.0}}
}
set names {
    supertrend {line direction} tsi {tsi signal} vortex {plus minus} kdj {k d j}
    pvo {pvo signal hist} eri {bull bear}
}

set out [open [file join $here author.ref] w]
set count 0
foreach input $fixtures {
    set bars [fixture $input]
    set n [llength [dict get $bars close]]
    foreach {function sets} $cases {
        foreach params $sets {
            set columns [f_$function $bars $params]
            set outputs {}
            set begin $n
            # The outputs start together: at the first bar where all are
            # defined, as MACD's do.
            set begin 0
            foreach c $columns {
                set first [lsearch -not -exact $c {}]
                set begin [expr {$first < 0 ? $n : max($begin, $first)}]
            }
            set k 0
            set labels [expr {[dict exists $names $function] ? [dict get $names $function] : "real"}]
            foreach label $labels c $columns {
                lappend outputs $label [lrange $c $begin end]
            }
            puts $out [list function $function input $input price close real2 {} \
                           params $params shift 0 moves {} begin $begin outputs $outputs]
            incr count
        }
    }
}
close $out
puts "author.ref: $count cases"
