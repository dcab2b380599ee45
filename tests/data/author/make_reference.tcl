# Reference values of the ta functions defined by their authors alone: each
# definition written out bar by bar and window by window, as the author
# states it (no sliding sums, no shared blocks), over the fixtures:
#
#   tclsh tests/data/author/make_reference.tcl
#
# It writes author.ref, one line per fixture and parameter set in the form
# of ../talib/*.ref.  Where a definition divides by zero the element is NaN.
# fixtures/shapes.csv is made by hand: a steady rise, a flat stretch without
# volume or range, a fall and a stretch of random moves; the others are
# ../talib/fixtures' (random, the daily sample, tiny, flat, volume_zero and
# extremes, prices near both ends of 32 bits).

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

# --- the operators, statistics and the further authors' definitions ---------

# NaN if any of the values is NaN, else the expression's value.
proc over {values expression} {
    foreach v $values {
        if {[isnan $v]} { return NaN }
    }
    uplevel 1 [list expr $expression]
}

# The simple average of the t values of x ending at each bar from `from` on.
proc sma {x from t} {
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {$from + $t - 1}]} {$i < $n} {incr i} {
        set w [window $x $i $t]
        lset out $i [over $w {[tcl::mathop::+ {*}$w] / double($t)}]
    }
    return $out
}

proc f_percentile {b p} {
    lassign $p t q
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        set v [lsort -real [window $x $i $t]]
        set r [expr {$q / 100.0 * ($t - 1)}]
        set k [expr {int(floor($r))}]
        set low [lindex $v $k]
        lset out $i [expr {$k + 1 < $t ? $low + ($r - $k) * ([lindex $v [expr {$k + 1}]] - $low)
                                        : $low}]
    }
    list $out
}

proc f_cumsum {b p} {
    set s 0.0
    list [lmap x [dict get $b close] {set s [expr {$s + $x}]}]
}

# Over the volumes: the bars since the newest one with volume.
proc f_barssince {b p} {
    set last -1
    set i 0
    list [lmap x [dict get $b volume] {
        if {$x != 0} { set last $i }
        incr i
        expr {$last < 0 ? "" : $i - 1 - $last}
    }]
}

# The close under the open: crossunder's second series is the open.
proc f_crossunder {b p} {
    dict with b {}
    set out [list {}]
    for {set i 1} {$i < [llength $close]} {incr i} {
        set j [expr {$i - 1}]
        lappend out [expr {[lindex $close $i] < [lindex $open $i]
                           && !([lindex $close $j] < [lindex $open $j]) ? 1 : 0}]
    }
    list $out
}

proc f_drawdown {b p} {
    set top -Inf
    set least 0.0
    set dd {}
    set most {}
    foreach x [dict get $b close] {
        set top [expr {max($top, $x)}]
        set d [div $x $top]
        if {![isnan $d]} {
            set d [expr {$d - 1.0}]
            set least [expr {min($least, $d)}]
        }
        lappend dd $d
        lappend most $least
    }
    list $dd $most
}

proc f_abs {b p} { list [lmap x [dict get $b close] {expr {abs($x)}}] }
proc f_round {b p} {
    list [lmap x [dict get $b close] {expr {$x < 0 ? -floor(-$x + 0.5) : floor($x + 0.5)}}]
}
proc f_trunc {b p} { list [lmap x [dict get $b close] {expr {$x < 0 ? ceil($x) : floor($x)}}] }

# Ehlers' symmetric weights of a series at bar i: a(i) + 2a(i-1) + 2a(i-2) + a(i-3).
proc weighted {a i} {
    set w [lrange $a [expr {$i - 3}] $i]
    if {[llength $w] < 4 || {} in $w} { return {} }
    lassign $w a3 a2 a1 a0
    over $w {$a0 + 2 * $a1 + 2 * $a2 + $a3}
}

proc f_rvi {b p} {
    set t [lindex $p 0]
    dict with b {}
    set n [llength $close]
    set body [lmap o $open c $close {expr {$c - $o}}]
    set range [lmap h $high l $low {expr {$h - $l}}]
    set wb [lmap i [lsearch -all $close *] {weighted $body $i}]
    set wr [lmap i [lsearch -all $close *] {weighted $range $i}]
    set rvi [lrepeat $n {}]
    for {set i [expr {$t + 2}]} {$i < $n} {incr i} {
        lset rvi $i [div [tcl::mathop::+ {*}[window $wb $i $t]] [tcl::mathop::+ {*}[window $wr $i $t]]]
    }
    set signal [lrepeat $n {}]
    for {set i [expr {$t + 5}]} {$i < $n} {incr i} {
        set w [weighted $rvi $i]
        lset signal $i [over [list $w] {$w / 6.0}]
    }
    list $rvi $signal
}

proc f_cg {b p} {
    set t [lindex $p 0]
    set x [dict get $b close]
    set n [llength $x]
    set out [lrepeat $n {}]
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        set num 0.0
        set den 0.0
        for {set j 0} {$j < $t} {incr j} {
            set v [lindex $x [expr {$i - $j}]]
            set num [expr {$num + ($j + 1) * $v}]
            set den [expr {$den + $v}]
        }
        set q [div $num $den]
        lset out $i [over [list $q] {-$q}]
    }
    list $out
}

# The range, highest high less lowest low, of bars [from, to].
proc span {high low from to} {
    expr {[tcl::mathfunc::max {*}[lrange $high $from $to]]
          - [tcl::mathfunc::min {*}[lrange $low $from $to]]}
}

proc f_frama {b p} {
    set t [lindex $p 0]
    dict with b {}
    set n [llength $close]
    set h [expr {$t / 2}]
    set out [lrepeat $n {}]
    set f {}
    for {set i [expr {$t - 1}]} {$i < $n} {incr i} {
        set c [lindex $close $i]
        if {$i == $t - 1} {
            set f $c
            lset out $i $f
            continue
        }
        set first [expr {$i - $t + 1}]
        set n1 [expr {[span $high $low $first [expr {$i - $h}]] / double($t - $h)}]
        set n2 [expr {[span $high $low [expr {$i - $h + 1}] $i] / double($h)}]
        set n3 [expr {[span $high $low $first $i] / double($t)}]
        if {$n3 == 0} {
            lset out $i NaN
            continue
        }
        if {$n1 + $n2 == 0} {
            set alpha 1.0
        } else {
            set d [expr {log(($n1 + $n2) / $n3) / log(2)}]
            set alpha [expr {min(1.0, max(0.01, exp(-4.6 * ($d - 1))))}]
        }
        set f [expr {$alpha * $c + (1 - $alpha) * $f}]
        lset out $i $f
    }
    list $out
}

proc f_cksp {b p} {
    lassign $p t m q
    dict with b {}
    set n [llength $close]
    set a [atr $high $low $close $t]
    set hs [lrepeat $n {}]
    set ls [lrepeat $n {}]
    for {set i $t} {$i < $n} {incr i} {
        lset hs $i [expr {[highest $high $i $t] - $m * [lindex $a $i]}]
        lset ls $i [expr {[lowest $low $i $t] + $m * [lindex $a $i]}]
    }
    set long [lrepeat $n {}]
    set short [lrepeat $n {}]
    for {set i [expr {$t + $q - 1}]} {$i < $n} {incr i} {
        lset long $i [highest $hs $i $q]
        lset short $i [lowest $ls $i $q]
    }
    list $long $short
}

proc f_mcgd {b p} {
    lassign $p t k
    set x [dict get $b close]
    set m [lindex $x 0]
    set out [list $m]
    foreach v [lrange $x 1 end] {
        if {$m == 0 || $v == 0} {
            lappend out NaN
            continue
        }
        set m [expr {$m + ($v - $m) / ($k * $t * ($v / $m) ** 4)}]
        lappend out $m
    }
    list $out
}

proc f_wavetrend {b p} {
    lassign $p n1 n2
    dict with b {}
    set ap [lmap h $high l $low c $close {expr {($h + $l + $c) / 3.0}}]
    set esa [ema $ap 0 $n1]
    set dev [lmap a $ap e $esa {expr {$e eq "" ? "" : abs($a - $e)}}]
    set d [ema $dev [expr {$n1 - 1}] $n1]
    set ci [lmap a $ap e $esa v $d {
        if {$v eq ""} continue
        div [expr {$a - $e}] [expr {0.015 * $v}]
    }]
    set ci [concat [lrepeat [expr {[llength $ap] - [llength $ci]}] {}] $ci]
    set wt1 [ema $ci [expr {2 * ($n1 - 1)}] $n2]
    list $wt1 [sma $wt1 [expr {2 * ($n1 - 1) + $n2 - 1}] 4]
}

# The value at the bar of the least-squares line over the t values ending there.
proc line_at {w} {
    set t [llength $w]
    set sx 0.0; set sy 0.0; set sxx 0.0; set sxy 0.0
    set j 0
    foreach y $w {
        set sx [expr {$sx + $j}]
        set sy [expr {$sy + $y}]
        set sxx [expr {$sxx + $j * $j}]
        set sxy [expr {$sxy + $j * $y}]
        incr j
    }
    set slope [expr {($t * $sxy - $sx * $sy) / ($t * $sxx - $sx * $sx)}]
    expr {($sy - $slope * $sx) / $t + $slope * ($t - 1)}
}

proc f_sqzmom {b p} {
    lassign $p bb m k f
    dict with b {}
    set n [llength $close]
    set tr [list {}]
    for {set i 1} {$i < $n} {incr i} { lappend tr [true_range $high $low $close $i] }
    set y [lrepeat $n {}]
    for {set i [expr {$k - 1}]} {$i < $n} {incr i} {
        set mid [expr {([highest $high $i $k] + [lowest $low $i $k]) / 2.0}]
        set avg [mean [window $close $i $k]]
        lset y $i [expr {[lindex $close $i] - ($mid + $avg) / 2.0}]
    }
    set start [expr {max($bb - 1, $k, 2 * $k - 2)}]
    set momentum [lrepeat $n {}]
    set squeeze [lrepeat $n {}]
    for {set i $start} {$i < $n} {incr i} {
        lset momentum $i [line_at [window $y $i $k]]
        lassign [bands $close $i $bb $m] bu bm bl
        set kmid [mean [window $close $i $k]]
        set kr [expr {$f * [mean [window $tr $i $k]]}]
        lset squeeze $i [expr {$bu < $kmid + $kr && $bl > $kmid - $kr ? 1 : 0}]
    }
    list $momentum $squeeze
}

proc f_qqe {b p} {
    lassign $p t s f
    set x [dict get $b close]
    set n [llength $x]
    set r [ema [rsi $x $t] $t $s]
    set w [expr {2 * $t - 1}]
    set moves [lrepeat $n {}]
    for {set i [expr {$t + $s}]} {$i < $n} {incr i} {
        set a [lindex $r $i]
        set z [lindex $r [expr {$i - 1}]]
        lset moves $i [over [list $a $z] {abs($a - $z)}]
    }
    set dar [ema [ema $moves [expr {$t + $s}] $w] [expr {$t + $s + $w - 1}] $w]
    set first [expr {$t + $s + 2 * $w - 2}]
    set line [lrepeat $n {}]
    set signal [lrepeat $n {}]
    for {set i $first} {$i < $n} {incr i} {
        set v [lindex $r $i]
        set dv [expr {$f * [lindex $dar $i]}]
        set lb [expr {$v - $dv}]
        set sb [expr {$v + $dv}]
        if {$i == $first} {
            set trend 1
        } else {
            set v0 [lindex $r [expr {$i - 1}]]
            if {$v0 > $long && $v > $long} { set lb [expr {max($long, $lb)}] }
            if {$v0 < $short && $v < $short} { set sb [expr {min($short, $sb)}] }
            if {$v > $short} {
                set trend 1
            } elseif {$v < $long} {
                set trend -1
            }
        }
        set long $lb
        set short $sb
        lset line $i $v
        lset signal $i [expr {$trend == 1 ? $long : $short}]
    }
    list $line $signal
}

proc f_lrsi {b p} {
    set g [lindex $p 0]
    set x [dict get $b close]
    set l0 [set l1 [set l2 [set l3 [lindex $x 0]]]]
    set out [list {}]
    foreach v [lrange $x 1 end] {
        set n0 [expr {(1 - $g) * $v + $g * $l0}]
        set n1 [expr {-$g * $n0 + $l0 + $g * $l1}]
        set n2 [expr {-$g * $n1 + $l1 + $g * $l2}]
        set n3 [expr {-$g * $n2 + $l2 + $g * $l3}]
        lassign [list $n0 $n1 $n2 $n3] l0 l1 l2 l3
        set cu 0.0
        set cd 0.0
        foreach {a z} [list $l0 $l1 $l1 $l2 $l2 $l3] {
            if {$a - $z >= 0} {
                set cu [expr {$cu + ($a - $z)}]
            } else {
                set cd [expr {$cd + ($z - $a)}]
            }
        }
        lappend out [div $cu [expr {$cu + $cd}]]
    }
    list $out
}

proc f_fractal {b p} {
    set t [lindex $p 0]
    dict with b {}
    set n [llength $close]
    set up [lrepeat $n {}]
    set down [lrepeat $n {}]
    for {set i [expr {2 * $t}]} {$i < $n} {incr i} {
        set c [expr {$i - $t}]
        set hc [lindex $high $c]
        set lc [lindex $low $c]
        set isup 1
        set isdown 1
        for {set j [expr {$c - $t}]} {$j <= $i} {incr j} {
            if {$j == $c} continue
            if {!($hc > [lindex $high $j])} { set isup 0 }
            if {!($lc < [lindex $low $j])} { set isdown 0 }
        }
        if {$isup} { lset up $i $hc }
        if {$isdown} { lset down $i $lc }
    }
    list $up $down
}

# p is the method.
proc f_pivots {b p} {
    set method $p
    dict with b {}
    set n [llength $close]
    set columns [lrepeat 7 [list {}]]
    for {set i 1} {$i < $n} {incr i} {
        set k [expr {$i - 1}]
        set o [lindex $open $k]; set h [lindex $high $k]; set l [lindex $low $k]
        set c [lindex $close $k]
        set r [expr {$h - $l}]
        set pp [expr {($h + $l + $c) / 3.0}]
        switch $method {
            classic {
                set levels [list $pp [expr {2 * $pp - $l}] [expr {$pp + $r}] \
                            [expr {$h + 2 * ($pp - $l)}] [expr {2 * $pp - $h}] [expr {$pp - $r}] \
                            [expr {$l - 2 * ($h - $pp)}]]
            }
            woodie {
                set pp [expr {($h + $l + 2 * $c) / 4.0}]
                set levels [list $pp [expr {2 * $pp - $l}] [expr {$pp + $r}] \
                            [expr {$h + 2 * ($pp - $l)}] [expr {2 * $pp - $h}] [expr {$pp - $r}] \
                            [expr {$l - 2 * ($h - $pp)}]]
            }
            fibonacci {
                set levels [list $pp [expr {$pp + 0.382 * $r}] [expr {$pp + 0.618 * $r}] \
                            [expr {$pp + $r}] [expr {$pp - 0.382 * $r}] [expr {$pp - 0.618 * $r}] \
                            [expr {$pp - $r}]]
            }
            camarilla {
                set levels [list $pp [expr {$c + 1.1 * $r / 12}] [expr {$c + 1.1 * $r / 6}] \
                            [expr {$c + 1.1 * $r / 4}] [expr {$c - 1.1 * $r / 12}] \
                            [expr {$c - 1.1 * $r / 6}] [expr {$c - 1.1 * $r / 4}]]
            }
            demark {
                set x [expr {$c > $o ? 2 * $h + $l + $c : $c < $o ? $h + 2 * $l + $c
                             : $h + $l + 2 * $c}]
                set levels [list [expr {$x / 4.0}] [expr {$x / 2.0 - $l}] {} {} \
                            [expr {$x / 2.0 - $h}] {} {}]
            }
        }
        set columns [lmap col $columns v $levels {linsert $col end $v}]
    }
    return $columns
}

proc f_tdseq {b p} {
    dict with b {}
    set n [llength $close]
    set setup [lrepeat $n {}]
    set countdown [lrepeat $n {}]
    set run 0          ;# the setup's count, positive for a buy, negative for a sell
    set side 0         ;# the countdown's side, 0 when none runs
    set count 0
    set eighth {}
    for {set i 4} {$i < $n} {incr i} {
        set c [lindex $close $i]
        set before [lindex $close [expr {$i - 4}]]
        if {$c < $before} {
            set run [expr {$run > 0 && $run < 9 ? $run + 1 : 1}]
        } elseif {$c > $before} {
            set run [expr {$run < 0 && $run > -9 ? $run - 1 : -1}]
        } else {
            set run 0
        }
        lset setup $i $run
        if {abs($run) == 9} {
            set side [expr {$run > 0 ? 1 : -1}]
            set count 0
            set eighth {}
        }
        set counted 0
        if {$side != 0 && $i >= 2} {
            set k [expr {$i - 2}]
            if {$side == 1} {
                set qualifies [expr {$c <= [lindex $low $k]}]
                set last [expr {$eighth eq "" || [lindex $low $i] <= $eighth}]
            } else {
                set qualifies [expr {$c >= [lindex $high $k]}]
                set last [expr {$eighth eq "" || [lindex $high $i] >= $eighth}]
            }
            if {$qualifies && ($count < 12 || $last)} {
                incr count
                if {$count == 8} { set eighth $c }
                set counted [expr {$side * $count}]
                if {$count == 13} {
                    set side 0
                }
            }
        }
        lset countdown $i $counted
    }
    list $setup $countdown
}

set fixtures {shapes random sample tiny flat volume_zero extremes}
set cases {
    supertrend {{10 3.0} {3 1.5} {20 0.5}}
    tsi {{25 13 13} {5 3 4} {2 2 2}}
    vortex {{14} {2} {30}}
    kdj {{9 3 3} {5 2 4} {1 3 3}}
    coppock {{14 11 10} {3 5 2} {1 1 1}}
    chop {{14} {2} {30}}
    stc {{23 50 10 0.5} {5 8 3 0.25} {3 3 2 1.0}}
    crsi {{3 2 100} {5 3 10} {1 1 1} {3 2 300}}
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
    percentile {{20 50.0} {7 30.0} {1 50.0} {13 100.0} {4 0.0}}
    cumsum {{}} barssince {{}} crossunder {{}} drawdown {{}} abs {{}} round {{}} trunc {{}}
    rvi {{10} {1} {4}}
    cg {{10} {2} {25}}
    frama {{16} {2} {7}}
    cksp {{10 1.0 9} {1 2.0 1} {4 0.5 3}}
    mcgd {{10 0.6} {1 1.0} {3 1.5}}
    wavetrend {{10 21} {1 1} {3 2}}
    sqzmom {{20 2.0 20 1.5} {7 2.0 3 1.5} {2 1.0 9 0.0}}
    qqe {{14 5 4.236} {2 1 1.0} {3 2 1.5}}
    lrsi {{0.5} {0.0} {0.8}}
    fractal {{2} {1} {4}}
    tdseq {{}}
}
# pivots by each method, given as its option.
set methods {classic woodie fibonacci camarilla demark}
# The price read as the real input where it is not the close.
set prices {barssince volume}
# Where the outputs answer nothing at bars on from the function's first
# (fractals between the fractals, DeMark's levels he leaves out), its first
# bar by its parameters.
set firsts {fractal {expr {2 * [lindex $params 0]}} pivots {expr 1}}
set names {
    supertrend {line direction} tsi {tsi signal} vortex {plus minus} kdj {k d j}
    pvo {pvo signal hist} eri {bull bear}
    drawdown {drawdown maxdrawdown} rvi {rvi signal} cksp {long short} wavetrend {wt1 wt2}
    sqzmom {momentum squeeze} qqe {line signal} fractal {up down}
    pivots {pp r1 r2 r3 s1 s2 s3} tdseq {setup countdown} barssince integer crossunder integer
}

set out [open [file join $here author.ref] w]
set count 0
foreach input $fixtures {
    set bars [fixture $input]
    set n [llength [dict get $bars close]]
    foreach {function sets} [concat $cases [list pivots $methods]] {
        foreach params $sets {
            set options {}
            if {$function eq "pivots"} {
                set options [list -method $params]
            }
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
            if {[dict exists $firsts $function]} {
                set begin [eval [dict get $firsts $function]]
            }
            set k 0
            set labels [expr {[dict exists $names $function] ? [dict get $names $function] : "real"}]
            foreach label $labels c $columns {
                lappend outputs $label [lrange $c $begin end]
            }
            set price [expr {[dict exists $prices $function] ? [dict get $prices $function]
                                                               : "close"}]
            if {$options ne ""} {
                set params {}
            }
            puts $out [list function $function input $input price $price real2 {} \
                           params $params shift 0 moves {} {*}[expr {$options eq "" ? {}
                                                                       : [list options $options]}] \
                           begin $begin outputs $outputs]
            incr count
        }
    }
}
close $out
puts "author.ref: $count cases"
