# A Tk chart of the last K bars of a daily CSV file: candlesticks with the
# 20-bar Bollinger bands (2 standard deviations) and the 25-bar moving
# average, volume bars below, and a panel with RSI(14) and the stochastics
# %K(14) and %D(14,3); small triangles mark the bars where an engulfing, a
# hammer, a shooting star or a morning or evening star ends (under the bar
# when bullish, over it when bearish).
#
#   tclsh examples/chart.tcl FILE ?-last K? ?-scale N? ?-by SPAN? ?-o out.ps|out.png?
#
# -last   how many bars to show (default 120)
# -scale  ticks per price unit (default 10000: prices with up to 4 decimals)
# -by     chart the bars grouped by SPAN instead: week, month, 1h, ... as
#         tickmetrics::bars::resample takes it
# -o      write the chart to that file and exit: PostScript, or PNG when the
#         name ends in .png (needs the Img package, Debian's libtk-img);
#         without it the chart stays in its window
# Tk needs a display; for -o without a screen, run it under xvfb-run.
package require Tcl 8.6-
package require tickmetrics

namespace eval chart {
    variable width 1000
    variable height 700
    variable left 72
    variable right 44
    # Top and bottom of the three panels' frames; each legend stands in the
    # gap above its frame, the title above everything.
    variable panels {price {50 410} volume {440 515} oscillators {545 655}}
    # The share of the price range kept clear above and below the prices.
    variable margin 0.04
    variable font {Helvetica 9}
    variable small {Helvetica 8}
}

# The values of an indicator at each bar from first to last (series
# indices), "" where it cannot be computed; index picks one output of an
# indicator of several.
proc chart::series {object count first last call {index ""}} {
    set values [tickmetrics::series::[lindex $call 0] $object {*}[lrange $call 1 end] \
                    -from [expr {$first - ($count - 1)}] -to [expr {$last - ($count - 1)}] \
                    -nanvalue ""]
    return [expr {$index eq "" ? $values : [lindex $values $index]}]
}

# A number to draw: not empty, NaN or infinite.
proc chart::finite {v} {
    expr {[string is double -strict $v] && [string tolower [string trimleft $v -]] ni {nan inf}}
}

# Round axis labels over low .. high: the smallest step of 1, 2, 2.5 or 5
# times a power of ten that needs at most `most` labels once the axis is
# widened to whole steps (with `most` 8, that leaves at least 5).  Answers
# {low high step}, the axis widened.
proc chart::axis {low high most} {
    if {$high <= $low} {
        set high [expr {$low + 1.0}]
    }
    set power [expr {10.0 ** floor(log10(($high - $low) / $most))}]
    while 1 {
        foreach factor {1 2 2.5 5} {
            set step [expr {$factor * $power}]
            set first [expr {floor(double($low) / $step)}]
            set last [expr {ceil(double($high) / $step)}]
            if {$last - $first + 1 <= $most} {
                return [list [expr {$first * $step}] [expr {$last * $step}] $step]
            }
        }
        set power [expr {$power * 10}]
    }
}

# The text of a label: as many decimals as the step needs.
proc chart::label {value step} {
    set decimals 0
    while {abs($step * 10 ** $decimals - round($step * 10 ** $decimals)) > 1e-9} {
        incr decimals
    }
    if {abs($value) >= 1e6 && $decimals == 0} {
        return [format %gM [expr {$value / 1e6}]]
    }
    format %.*f $decimals $value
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
    # The element past the last one reads as "", a gap that ends the line.
    set count [llength $values]
    for {set i 0} {$i <= $count} {incr i} {
        set v [lindex $values $i]
        if {![finite $v]} {
            if {[llength $points] >= 4} {
                $c create line $points -fill $colour -width 1.5 -dash $dash -tags $tags
            }
            set points {}
        } else {
            lappend points [x $i] [y $panel $v $low $high]
        }
    }
}

# The frame of a panel from axis value low to high, its legend above it (a
# text, or pairs of a colour and a text, each with a swatch), and a label
# with a light grid line at each multiple of step.
proc chart::panel {c panel legend low high step} {
    variable panels
    variable left
    variable width
    variable right
    variable font
    variable small
    lassign [dict get $panels $panel] top bottom
    set x [expr {$left + 2}]
    set y [expr {$top - 4}]
    foreach {colour text} [expr {[llength $legend] == 1 ? [list "" $legend] : $legend}] {
        if {$colour ne ""} {
            $c create line $x [expr {$y - 6}] [expr {$x + 18}] [expr {$y - 6}] -fill $colour \
                -width 2 -tags [list legend swatch]
            set x [expr {$x + 22}]
        }
        set item [$c create text $x $y -text $text -anchor sw -font $font -tags legend]
        set x [expr {[lindex [$c bbox $item] 2] + 14}]
    }
    for {set n [expr {ceil(double($low) / $step)}]} {$n * $step <= $high} {set n [expr {$n + 1}]} {
        set v [expr {$n * $step + 0.0}]
        set yv [y $panel $v $low $high]
        $c create line $left $yv [expr {$width - $right}] $yv -fill grey90 \
            -tags [list grid grid_$panel]
        $c create text [expr {$left - 5}] $yv -text [label $v $step] -anchor e -font $small \
            -tags [list axis axis_$panel]
    }
    $c create rectangle $left $top [expr {$width - $right}] $bottom -outline grey50 -tags frame
}

# The axis of values from low to high with a margin clear of the frame:
# {low high step}.
proc chart::padded {low high most} {
    variable margin
    set clear [expr {($high - $low) * $margin}]
    axis [expr {$low - $clear}] [expr {$high + $clear}] $most
}

# The low and high of the defined values of the lists, each read element by
# element (a whole series is never made into a list of its elements).
proc chart::range {args} {
    set low Inf
    set high -Inf
    foreach values $args {
        foreach v $values {
            if {[finite $v]} {
                set low [expr {min($low, $v)}]
                set high [expr {max($high, $v)}]
            }
        }
    }
    list $low $high
}

# Draws the chart of the bars first .. last of the object on canvas c; dates
# are the bars' times, scale the ticks per price unit.
proc chart::draw {c object dates scale first last} {
    variable width
    variable left
    variable right
    variable step
    variable panels
    variable font
    variable small
    set count [llength $dates]
    set scale [expr {double($scale)}]
    set shown [expr {$last - $first + 1}]
    set step [expr {($width - $left - $right) / double($shown)}]

    set upper [series $object $count $first $last {bollingerband 20} 2]
    set lower [series $object $count $first $last {bollingerband 20} 3]
    set average [series $object $count $first $last {sma c 25}]
    set rsi [series $object $count $first $last {rsi 14}]
    set k [series $object $count $first $last {stc_k 14}]
    set d [series $object $count $first $last {stc_d 14 3}]
    set ohlcv {}
    for {set i $first} {$i <= $last} {incr i} {
        lappend ohlcv [$object at $i]
    }

    # Prices in price units from here on.
    set prices [lmap bar $ohlcv {lmap v [lrange $bar 0 3] {expr {$v / $scale}}}]
    foreach name {upper lower average} {
        set $name [lmap v [set $name] {expr {[finite $v] ? $v / $scale : ""}}]
    }
    set volumes [lmap bar $ohlcv {lindex $bar 4}]

    $c create text $left 8 -anchor nw -font {Helvetica 11 bold} -tags title \
        -text "[lindex $dates $first] to [lindex $dates $last]"
    lassign [padded {*}[range {*}$prices $upper $lower $average] 8] low high pricestep
    panel $c price {
        "forest green" "candles (close above open green, below red)"
        "royal blue" "Bollinger bands (20, 2 sd)" "dark orange" "25-bar average"
    } $low $high $pricestep
    # Volumes from 0; the oscillators from 0 to 100, a margin on both sides.
    lassign [axis 0 [expr {[lindex [range $volumes 1] 1] * 1.04}] 4] vlow vhigh vstep
    panel $c volume volume $vlow $vhigh $vstep
    set olow -5
    set ohigh 105
    panel $c oscillators {purple "RSI(14)" "royal blue" "%K(14)" firebrick "%D(14,3)"} \
        $olow $ohigh 50
    # The oscillators' guide lines, each labelled at the right.
    foreach level {20 30 70 80} {
        set yl [y oscillators $level $olow $ohigh]
        $c create line $left $yl [expr {$width - $right}] $yl -fill grey70 -dash {2 2} \
            -tags guide
        $c create text [expr {$width - $right + 4}] $yl -text $level -anchor w -font $small \
            -fill grey40 -tags [list guide_label guide$level]
    }

    set half [expr {max(1.0, $step * 0.35)}]
    set i 0
    foreach bar $prices v $volumes {
        lassign $bar o h l cl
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
        $c create rectangle [expr {$xc - $half}] [y volume $v $vlow $vhigh] \
            [expr {$xc + $half}] [y volume 0 $vlow $vhigh] -fill grey60 -outline grey40 \
            -tags [list volume bar$i]
        incr i
    }
    marks $c $object $count $first $last $prices $low $high
    line $c price $upper $low $high {band upper} "royal blue"
    line $c price $lower $low $high {band lower} "royal blue"
    line $c price $average $low $high {average} "dark orange"
    line $c oscillators $rsi $olow $ohigh {rsi} purple
    line $c oscillators $k $olow $ohigh {stc_k} "royal blue"
    line $c oscillators $d $olow $ohigh {stc_d} firebrick {4 2}

    # Dates under the oscillator panel, about one per 90 pixels.
    set every [expr {max(1, int(ceil(90 / $step)))}]
    set base [expr {[lindex [dict get $panels oscillators] 1] + 6}]
    for {set i 0} {$i < $shown} {incr i $every} {
        $c create line [x $i] [expr {$base - 6}] [x $i] [expr {$base - 2}] -fill grey50 -tags tick
        $c create text [x $i] $base -text [lindex $dates [expr {$first + $i}]] -anchor n \
            -font $small -tags date
    }
}

# The candlestick patterns of a turn found at each bar shown: a small
# triangle under the low of a bullish one, over the high of a bearish one.
proc chart::marks {c object count first last prices low high} {
    foreach name {cdlengulfing cdlhammer cdlshootingstar cdlmorningstar cdleveningstar} {
        set found [tickmetrics::ta::$name $object -from [expr {$first - ($count - 1)}] \
                       -to [expr {$last - ($count - 1)}]]
        set i 0
        foreach value $found bar $prices {
            if {$value ne "" && $value != 0} {
                lassign $bar o h l cl
                set xc [x $i]
                if {$value > 0} {
                    set y0 [expr {[y price $l $low $high] + 3}]
                    set y1 [expr {$y0 + 5}]
                    set colour "forest green"
                } else {
                    set y0 [expr {[y price $h $low $high] - 3}]
                    set y1 [expr {$y0 - 5}]
                    set colour firebrick
                }
                $c create polygon $xc $y0 [expr {$xc - 3}] $y1 [expr {$xc + 3}] $y1 \
                    -fill $colour -tags [list pattern $name bar$i]
            }
            incr i
        }
    }
}

# Writes the canvas to a file: PNG by the Img package, else PostScript.
proc chart::write {c file} {
    variable width
    variable height
    update
    if {[string tolower [file extension $file]] ne ".png"} {
        # Scaled to fit the width of a letter or A4 page.
        $c postscript -file $file -width $width -height $height -pagewidth 7.5i
        return
    }
    if {[catch {package require img::window}]} {
        error "-o $file needs the Img package (Debian's libtk-img)"
    }
    set image [image create photo -format window -data $c]
    try {
        $image write $file -format png
    } finally {
        image delete $image
    }
}

# Runs the chart for the command-line words; returns the canvas.
proc chart::main {words} {
    variable width
    variable height
    set usage "usage: tclsh chart.tcl FILE ?-last K? ?-scale N? ?-by SPAN? ?-o out.ps|out.png?"
    if {![llength $words] || [llength $words] % 2 == 0} {
        error $usage
    }
    set options [dict create -last 120 -scale 10000 -by "" -o ""]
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
    set object [tickmetrics::TSIC ::chart::bars]
    set dates [tickmetrics::bars::load $object $file -scale [dict get $options -scale]]
    if {[dict get $options -by] ne ""} {
        set object [tickmetrics::TSIC ::chart::groups]
        set dates [tickmetrics::bars::resample ::chart::bars $object $dates \
                       -by [dict get $options -by]]
    }
    if {![llength $dates]} {
        error "no bars in $file"
    }
    package require Tk
    wm title . "tickmetrics: [file tail $file]"
    set c [canvas .chart -width $width -height $height -background white -highlightthickness 0]
    pack $c
    set count [llength $dates]
    draw $c $object $dates [dict get $options -scale] [expr {max(0, $count - $last)}] \
        [expr {$count - 1}]
    if {[dict get $options -o] ne ""} {
        write $c [dict get $options -o]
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
