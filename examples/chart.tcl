# A Tk chart of the last K bars of a daily CSV file: candlesticks with the
# 20-bar Bollinger bands (2 standard deviations) and the 25-bar moving
# average, volume bars below, and a panel with RSI(14) and the stochastics
# %K(14) and %D(14,3).
#
#   tclsh examples/chart.tcl FILE ?-last K? ?-o out.ps?
#
# -last  how many bars to show (default 120)
# -o     write the chart as PostScript to that file and exit; without it the
#        chart stays in its window
# Tk needs a display; for -o without a screen, run it under xvfb-run.
package require Tcl 8.6-
source [file join [file dirname [info script]] bars.tcl]
package require tickmetrics

namespace eval chart {
    variable width 1000
    variable height 680
    variable left 70
    variable right 20
    # Top and bottom of the three panels.
    variable panels {price {20 400} volume {420 500} oscillators {530 640}}
}

# The values of an indicator at each bar from first to last (series
# indices), "" where it cannot be computed; index picks one output of an
# indicator of several.
proc chart::series {object count first last call {index ""}} {
    set values [tickmetrics::series::[lindex $call 0] $object {*}[lrange $call 1 end] \
                    -from [expr {$first - ($count - 1)}] -to [expr {$last - ($count - 1)}]]
    return [expr {$index eq "" ? $values : [lindex $values $index]}]
}

# A number to draw: not empty, NaN or infinite.
proc chart::finite {v} {
    expr {[string is double -strict $v] && [string tolower [string trimleft $v -]] ni {nan inf}}
}

proc chart::x {i} {
    variable step
    variable left
    expr {$left + ($i + 0.5) * $step}
}

proc chart::y {panel value low high} {
    variable panels
    lassign [dict get $panels $panel] top bottom
    expr {$bottom - ($value - $low) / double($high - $low) * ($bottom - $top)}
}

# A line through the defined values; a gap ("") breaks it.
proc chart::line {c panel values low high tags colour {dash ""}} {
    set points {}
    set i 0
    foreach v [concat $values [list ""]] {
        if {![finite $v]} {
            if {[llength $points] >= 4} {
                $c create line $points -fill $colour -width 1.5 -dash $dash -tags $tags
            }
            set points {}
        } else {
            lappend points [x $i] [y $panel $v $low $high]
        }
        incr i
    }
}

proc chart::frame {c panel label low high format} {
    variable panels
    variable left
    variable width
    variable right
    lassign [dict get $panels $panel] top bottom
    $c create rectangle $left $top [expr {$width - $right}] $bottom -outline grey50 -tags frame
    $c create text [expr {$left + 6}] [expr {$top + 4}] -text $label -anchor nw \
        -font {Helvetica 9} -tags legend
    foreach v [list $low $high] anchor {sw nw} {
        $c create text [expr {$left - 4}] [y $panel $v $low $high] -text [format $format $v] \
            -anchor [string map {sw se nw ne} $anchor] -font {Helvetica 8} -tags axis
    }
}

# Draws the chart of the bars first .. last of the data on canvas c.
proc chart::draw {c data first last} {
    variable width
    variable left
    variable right
    variable step
    variable panels
    set dates [dict get $data dates]
    set count [llength $dates]
    set scale [expr {double([dict get $data scale])}]
    set shown [expr {$last - $first + 1}]
    set step [expr {($width - $left - $right) / double($shown)}]

    tickmetrics::TSIC bars
    bars setlist [dict get $data bars]
    set upper [series bars $count $first $last {bollingerband 20} 2]
    set lower [series bars $count $first $last {bollingerband 20} 3]
    set average [series bars $count $first $last {sma c 25}]
    set rsi [series bars $count $first $last {rsi 14}]
    set k [series bars $count $first $last {stc_k 14}]
    set d [series bars $count $first $last {stc_d 14 3}]
    set ohlcv {}
    for {set i $first} {$i <= $last} {incr i} {
        lappend ohlcv [bars at $i]
    }
    rename bars ""

    # Price range over the candles and the bands.
    set low Inf
    set high -Inf
    foreach bar $ohlcv {
        lassign $bar o h l
        set low [expr {min($low, $l)}]
        set high [expr {max($high, $h)}]
    }
    foreach v [concat $upper $lower $average] {
        if {[finite $v]} {
            set low [expr {min($low, $v)}]
            set high [expr {max($high, $v)}]
        }
    }
    if {$high == $low} {
        set high [expr {$high + 1}]
    }
    set maxvolume 1
    foreach bar $ohlcv {
        set maxvolume [expr {max($maxvolume, [lindex $bar 4])}]
    }

    frame $c price "[lindex $dates $first] to [lindex $dates $last]:\
        candles, Bollinger bands (20, 2 sd) in blue, 25-bar average in orange" \
        [expr {$low / $scale}] [expr {$high / $scale}] %.2f
    frame $c volume "volume" 0 $maxvolume %.0f
    frame $c oscillators "RSI(14) purple, %K(14) blue, %D(14,3) red" 0 100 %.0f
    foreach level {20 30 70 80} {
        set yl [y oscillators $level 0 100]
        $c create line $left $yl [expr {$width - $right}] $yl -fill grey80 -dash {2 2} -tags grid
    }

    set half [expr {max(1.0, $step * 0.35)}]
    set i 0
    foreach bar $ohlcv {
        lassign $bar o h l cl v
        set xc [x $i]
        set colour [expr {$cl >= $o ? "forest green" : "firebrick"}]
        $c create line $xc [y price $h $low $high] $xc [y price $l $low $high] -fill $colour \
            -tags [list wick bar$i]
        set top [y price [expr {max($o, $cl)}] $low $high]
        set bottom [y price [expr {min($o, $cl)}] $low $high]
        if {$bottom - $top < 1} {
            set bottom [expr {$top + 1}]
        }
        $c create rectangle [expr {$xc - $half}] $top [expr {$xc + $half}] $bottom \
            -fill $colour -outline $colour -tags [list candle bar$i]
        $c create rectangle [expr {$xc - $half}] [y volume $v 0 $maxvolume] \
            [expr {$xc + $half}] [y volume 0 0 $maxvolume] -fill grey60 -outline grey40 \
            -tags [list volume bar$i]
        incr i
    }
    line $c price $upper $low $high {band upper} "royal blue"
    line $c price $lower $low $high {band lower} "royal blue"
    line $c price $average $low $high {average} "dark orange"
    line $c oscillators $rsi 0 100 {rsi} purple
    line $c oscillators $k 0 100 {stc_k} "royal blue"
    line $c oscillators $d 0 100 {stc_d} firebrick {4 2}

    # Dates under the oscillator panel, about one per 90 pixels.
    set every [expr {max(1, int(ceil(90 / $step)))}]
    set base [expr {[lindex [dict get $panels oscillators] 1] + 6}]
    for {set i 0} {$i < $shown} {incr i $every} {
        $c create line [x $i] [expr {$base - 6}] [x $i] [expr {$base - 2}] -fill grey50 -tags tick
        $c create text [x $i] $base -text [lindex $dates [expr {$first + $i}]] -anchor n \
            -font {Helvetica 8} -tags date
    }
}

# Runs the chart for the command-line words; returns the canvas.
proc chart::main {words} {
    variable width
    variable height
    set usage "usage: tclsh chart.tcl FILE ?-last K? ?-o out.ps?"
    if {![llength $words] || [llength $words] % 2 == 0} {
        error $usage
    }
    set options [dict create -last 120 -o ""]
    foreach {option value} [lassign $words file] {
        if {![dict exists $options $option]} {
            error "unknown option \"$option\"\n$usage"
        }
        dict set options $option $value
    }
    set last [dict get $options -last]
    if {![string is integer -strict $last] || $last < 1} {
        error "-last \"$last\" is not a positive whole number"
    }
    set data [bars::read $file]
    package require Tk
    wm title . "tickmetrics: [file tail $file]"
    set c [canvas .chart -width $width -height $height -background white -highlightthickness 0]
    pack $c
    set count [llength [dict get $data dates]]
    draw $c $data [expr {max(0, $count - $last)}] [expr {$count - 1}]
    if {[dict get $options -o] ne ""} {
        update idletasks
        # Scaled to fit the width of a letter or A4 page.
        $c postscript -file [dict get $options -o] -width $width -height $height -pagewidth 7.5i
    }
    return $c
}

if {![info exists ::chart_embedded]} {
    if {[catch {chart::main $argv} message]} {
        puts stderr "chart.tcl: $message"
        exit 1
    }
    if {[lsearch -exact $argv -o] >= 0} {
        exit 0
    }
}
