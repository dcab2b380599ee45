# A Tk chart of the last K bars of a CSV file: candlesticks with the 20-bar
# Bollinger bands (2 standard deviations) and the 25-bar moving average,
# volume bars below, and a panel with RSI(14) and the stochastics %K(14) and
# %D(14,3); markers, named in a legend, show the bars where an engulfing, a
# hammer, a shooting star or a morning or evening star ends (under the bar
# when bullish, over it when bearish).  The title names the file, the
# timeframe and the last close, which the price axis labels too.
#
#   tclsh examples/chart.tcl FILE ?-last K? ?-scale N? ?-by SPAN?
#                                 ?-definitions talib|own?
#                                 ?-overlay bands|supertrend|ichimoku? ?-o out.ps|out.png?
#
# -last         how many bars to show (default 120)
# -scale        ticks per price unit (default 10000: prices with up to 4 decimals)
# -by           chart the bars grouped by SPAN instead: week, month, 1h, ... as
#               tickmetrics::bars::resample takes it; a last group whose span
#               the file has not reached the end of is marked unfinished
# -definitions  talib (the default): TA-Lib's RSI, stochastics and Bollinger
#               bands (tickmetrics::ta); own: the package's own indicators
#               of those names (tickmetrics::series: RSI from each bar's body,
#               bands of the sample deviation)
# -overlay      what the price panel draws besides the 25-bar average: the
#               Bollinger bands of the definitions (the default), TA-Lib's
#               Supertrend(10, 3) (green below the prices while the trend is
#               up, red above them while it is down), or the Ichimoku lines
#               (9, 26, 52) with the two spans drawn 26 bars ahead of the bar
#               they are computed at, as Ichimoku charts draw them
# -o            write the chart to that file and exit: PostScript, or PNG when
#               the name ends in .png (needs the Img package, Debian's
#               libtk-img); without it the chart stays in its window
# Tk needs a display; for -o without a screen, run it under xvfb-run.
package require Tcl 8.6-
package require tickmetrics

namespace eval chart {
    variable width 1000
    variable height 700
    variable left 72
    variable right 64
    # Top and bottom of the three panels' frames; each legend stands in the
    # gap above its frame, the patterns' legend above the price legend, the
    # title's two lines above everything.
    variable panels {price {80 410} volume {440 515} oscillators {545 655}}
    # The share of the price range kept clear above and below the prices.
    variable margin 0.04
    variable font {Helvetica 9}
    variable small {Helvetica 8}
}

# The values of an indicator at each bar from first to last (series
# indices), "" where it cannot be computed: the command of namespace ns
# (series or ta) called with the words of call; index picks one output of an
# indicator of several.
proc chart::series {ns object count first last call {index ""}} {
    set values [tickmetrics::${ns}::[lindex $call 0] $object {*}[lrange $call 1 end] \
                    -from [expr {$first - ($count - 1)}] -to [expr {$last - ($count - 1)}] \
                    -nullvalue "" -nanvalue ""]
    return [expr {$index eq "" ? $values : [lindex $values $index]}]
}

# The lines the chart draws under each set of definitions: for each, the
# namespace, the call and the output, and its legend.  TA-Lib's answer in
# price units, the package's own (tickmetrics::series) in ticks.
namespace eval chart {
    variable studies {
        talib {
            name "TA-Lib's definitions"
            upper {ta {bbands 20 2 2} 0} lower {ta {bbands 20 2 2} 2} average {ta {sma 25} ""}
            rsi {ta {rsi 14} ""} stc_k {ta {stochf 14 3} 0} stc_d {ta {stochf 14 3} 1}
            bands "Bollinger bands (20, 2 sd)" rsi_legend "RSI(14)"
            k_legend "%K(14)" d_legend "%D(14,3)"
        }
        own {
            name "the package's own definitions"
            upper {series {bollingerband 20} 2} lower {series {bollingerband 20} 3}
            average {series {sma c 25} ""}
            rsi {series {rsi 14} ""} stc_k {series {stc_k 14} ""} stc_d {series {stc_d 14 3} ""}
            bands "Bollinger bands (20, 2 sample sd)" rsi_legend "RSI(14) of bodies"
            k_legend "%K(14)" d_legend "%D(14,3)"
        }
    }
    # The patterns marked: each with its marker's shape, the signs it
    # answers (1 bullish, -1 bearish) and its name in the legend.
    variable patterns {
        cdlengulfing    triangle {1 -1} engulfing
        cdlhammer       circle   1      hammer
        cdlshootingstar circle   -1     "shooting star"
        cdlmorningstar  diamond  1      "morning star"
        cdleveningstar  diamond  -1     "evening star"
    }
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
    format %.*f $decimals $value
}

# The text of a volume label in one unit for the whole axis (the unit of
# its top, high): 0 0.5M 1M 1.5M.
proc chart::volume_label {value high} {
    foreach {unit size} {B 1e9 M 1e6 K 1e3 "" 1} {
        if {$high >= $size} {
            break
        }
    }
    set text [format %.3f [expr {$value / $size}]]
    set text [string trimright [string trimright $text 0] .]
    return [expr {$text eq "0" ? "0" : "$text$unit"}]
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
proc chart::panel {c panel legend low high step {labels label}} {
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
        set text [expr {$labels eq "label" ? [label $v $step] : [volume_label $v $high]}]
        $c create text [expr {$left - 5}] $yv -text $text -anchor e -font $small \
            -tags [list axis axis_$panel]
    }
    $c create rectangle $left $top [expr {$width - $right}] $bottom -outline grey50 -tags frame
}

# The axis of values from low to high with a margin clear of the frame,
# fitted to them: {low high step}, the step the smallest of 1, 2, 2.5 or 5
# times a power of ten that puts 5 to `most` labels inside, or else 4 (one
# of them always does: each step is at most twice the one before).
proc chart::padded {low high most} {
    variable margin
    if {$high <= $low} {
        set high [expr {$low + 1.0}]
    }
    set clear [expr {($high - $low) * $margin}]
    set low [expr {$low - $clear}]
    set high [expr {$high + $clear}]
    set power [expr {10.0 ** floor(log10(($high - $low) / $most))}]
    foreach fewest {5 4} {
        foreach step [lmap factor {1 2 2.5 5 10 20 25 50} {expr {$factor * $power}}] {
            set inside [expr {floor($high / $step) - ceil($low / $step) + 1}]
            if {$inside >= $fewest && $inside <= $most} {
                return [list $low $high $step]
            }
        }
    }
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

# A price as text: the decimals of the scale's tick (the scale a power of
# ten), no trailing zeros past the second.
proc chart::price {value scale} {
    set digits [expr {[regexp {^10*$} $scale] ? [string length $scale] - 1 : 4}]
    set text [format %.*f $digits $value]
    if {$digits > 2} {
        set cut [expr {[string length $text] - $digits + 2}]
        set text [string range $text 0 $cut-1][string trimright [string range $text $cut end] 0]
    }
    return $text
}

# The clock format of a time in the forms bars::load answers.
proc chart::form {time} {
    dict get {10 %Y-%m-%d 16 {%Y-%m-%d %H:%M} 19 {%Y-%m-%d %H:%M:%S}} [string length $time]
}

# Seconds of such a time.
proc chart::seconds {time} {
    clock scan $time -format [form $time] -gmt 1
}

# The usual distance between bars, in seconds: the most frequent one among
# the newest 500 times.
proc chart::spacing {times} {
    set seconds [lmap time [lrange $times end-500 end] {seconds $time}]
    set counts [dict create]
    foreach a [lrange $seconds 0 end-1] b [lrange $seconds 1 end] {
        dict incr counts [expr {$b - $a}]
    }
    set best 0
    set most 0
    dict for {distance n} $counts {
        if {$n > $most} {
            set best $distance
            set most $n
        }
    }
    return $best
}

# The name of a distance between bars: daily, weekly, 1h, 5min, ...
proc chart::period {seconds} {
    set days [expr {$seconds / 86400.0}]
    foreach {least most name} {1 1 daily 5 8 weekly 28 31 monthly 89 92 quarterly 365 366 yearly} {
        if {$days >= $least && $days <= $most} {
            return $name
        }
    }
    if {$seconds >= 86400} {
        return "[expr {round($days)}]-day"
    }
    foreach {size unit} {3600 h 60 min 1 s} {
        if {$seconds >= $size && $seconds % $size == 0} {
            return "[expr {$seconds / $size}]$unit"
        }
    }
    return "${seconds}s"
}

# The timeframe of the bars charted: that of the file's bars, or of its
# groups by span.
proc chart::timeframe {times by} {
    set file [period [spacing $times]]
    if {$by eq ""} {
        return $file
    }
    if {[string is integer -strict $by]} {
        return "$by-bar groups of $file bars"
    }
    set names {day daily week weekly month monthly quarter quarterly year yearly}
    expr {[dict exists $names $by] ? [dict get $names $by] : $by}
}

# The time the file's next bar would have, in seconds: the last time plus
# the usual spacing, but at the first time of day of the days before when
# they had no bar at that time of day (the session is over), and past the
# weekend when the file has no bar on one.
proc chart::next_time {times} {
    set recent [lmap time [lrange $times end-500 end] {seconds $time}]
    set spacing [spacing $times]
    set next [expr {[lindex $recent end] + $spacing}]
    set today [expr {[lindex $recent end] / 86400 * 86400}]
    set before [lmap s $recent {expr {$s < $today ? $s % 86400 : [break]}}]
    if {$spacing < 86400 && [llength $before]} {
        set clock [lsort -integer -unique $before]
        if {$next % 86400 ni $clock} {
            set day [expr {$next / 86400 + ($next % 86400 > [lindex $clock 0])}]
            set next [expr {$day * 86400 + [lindex $clock 0]}]
        }
    }
    set weekdays [lsort -unique [lmap s $recent {clock format $s -format %u -gmt 1}]]
    if {[lindex $weekdays end] <= 5} {
        while {[clock format $next -format %u -gmt 1] > 5} {
            incr next 86400
        }
    }
    return $next
}

# Whether the last group of the bars of times by span is unfinished: shorter
# than N bars, or a span that the file's next bar would still fall in.
proc chart::unfinished {times by} {
    if {[string is integer -strict $by]} {
        return [expr {[llength $times] % $by != 0}]
    }
    set last [lindex $times end]
    set next [clock format [next_time $times] -format [form $last] -gmt 1]
    set probe [tickmetrics::TSIC]
    try {
        $probe setlist {1 1 1 1 1  1 1 1 1 1}
        set groups [tickmetrics::bars::resample $probe $probe [list $last $next] -by $by]
    } finally {
        rename $probe ""
    }
    expr {[llength $groups] == 1}
}

# The lines over the prices besides the average, each as the values at
# the bars shown, its tags, its colour and its dash; then the legend's
# pairs of a colour and a text.
proc chart::overlay {object count first last overlay study upper lower} {
    switch -- $overlay {
        bands {
            return [list [list $upper {band upper} "royal blue" "" \
                              $lower {band lower} "royal blue" ""] \
                        [list "royal blue" [dict get $study bands]]]
        }
        supertrend {
            lassign [series ta $object $count $first $last {supertrend 10 3}] line direction
            set up [lmap v $line d $direction {expr {$d == 1 ? $v : ""}}]
            set down [lmap v $line d $direction {expr {$d == -1 ? $v : ""}}]
            return [list [list $up {supertrend supertrend_up} "forest green" "" \
                              $down {supertrend supertrend_down} firebrick ""] \
                        [list "forest green" "Supertrend(10, 3) up" firebrick "down"]]
        }
        ichimoku {
            lassign [series ta $object $count $first $last {ichimoku 9 26 52}] conversion base
            # A span is drawn 26 bars ahead: at bar i, the span of bar
            # i - 26 (none before the first bar plus 26).
            set ahead 26
            set from [expr {max(0, $first - $ahead)}]
            set spans {{} {}}
            if {$from <= $last - $ahead} {
                lassign [series ta $object $count $from [expr {$last - $ahead}] \
                             {ichimoku 9 26 52}] - - spana spanb
                set lead [lrepeat [expr {$from + $ahead - $first}] ""]
                set spans [list [concat $lead $spana] [concat $lead $spanb]]
            }
            lassign $spans spana spanb
            return [list [list $conversion {ichimoku conversion} "royal blue" "" \
                              $base {ichimoku base} firebrick "" \
                              $spana {ichimoku spana} "forest green" {4 2} \
                              $spanb {ichimoku spanb} "dark red" {4 2}] \
                        [list "royal blue" "conversion (9)" firebrick "base (26)" \
                             "forest green" "span A" "dark red" "span B (52), 26 ahead"]]
        }
    }
}

# Draws the chart of the bars first .. last of the object on canvas c; dates
# are the bars' times, scale the ticks per price unit, definitions talib or
# own (the package's), overlay what the price panel draws besides the
# average, about a dict of the file's name, its timeframe, the bars asked
# for and whether the last bar is an unfinished group.
proc chart::draw {c object dates scale first last definitions overlay about} {
    variable width
    variable left
    variable right
    variable step
    variable panels
    variable font
    variable small
    variable studies
    set count [llength $dates]
    set ticks [expr {double($scale)}]
    set shown [expr {$last - $first + 1}]
    set step [expr {($width - $left - $right) / double($shown)}]
    set study [dict get $studies $definitions]

    foreach name {upper lower average rsi stc_k stc_d} {
        lassign [dict get $study $name] ns call index
        set $name [series $ns $object $count $first $last $call $index]
        if {$ns eq "series" && $name in {upper lower average}} {
            set $name [lmap v [set $name] {expr {[finite $v] ? $v / $ticks : ""}}]
        }
    }
    set ohlcv {}
    for {set i $first} {$i <= $last} {incr i} {
        lappend ohlcv [$object at $i]
    }
    set prices [lmap bar $ohlcv {lmap v [lrange $bar 0 3] {expr {$v / $ticks}}}]
    set volumes [lmap bar $ohlcv {lindex $bar 4}]
    lassign [lindex $prices end] lastopen - - lastclose

    title $c $about [lindex $dates $first] [lindex $dates $last] $shown \
        [price $lastclose $scale] [dict get $study name]
    lassign [overlay $object $count $first $last $overlay $study $upper $lower] lines legend
    set drawn [lmap {values - - -} $lines {set values}]
    lassign [padded {*}[range {*}$prices {*}$drawn $average] 8] low high pricestep
    panel $c price [list \
        "forest green" "candles (close above open green, below red)" \
        {*}$legend "dark orange" "25-bar average"] \
        $low $high $pricestep
    pattern_legend $c
    # Volumes from 0; the oscillators from 0 to 100, a margin on both sides.
    lassign [axis 0 [expr {[lindex [range $volumes 1] 1] * 1.04}] 4] vlow vhigh vstep
    panel $c volume volume $vlow $vhigh $vstep volume_label
    set olow -5
    set ohigh 105
    panel $c oscillators [list purple [dict get $study rsi_legend] \
        "royal blue" [dict get $study k_legend] firebrick [dict get $study d_legend]] \
        $olow $ohigh 50
    # The oscillators' guide lines, each labelled at the right: the outer
    # ones' labels outside the pair, so that the close pairs stay legible.
    foreach {level anchor} {20 nw 30 sw 70 nw 80 sw} {
        set yl [y oscillators $level $olow $ohigh]
        $c create line $left $yl [expr {$width - $right}] $yl -fill grey70 -dash {2 2} \
            -tags guide
        $c create text [expr {$width - $right + 4}] $yl -text $level -anchor $anchor \
            -font $small -fill grey40 -tags [list guide_label guide$level]
    }
    if {[dict get $about unfinished]} {
        unfinished_mark $c [expr {$shown - 1}]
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
    foreach {values tags colour dash} $lines {
        line $c price $values $low $high $tags $colour $dash
    }
    line $c price $average $low $high {average} "dark orange"
    line $c oscillators $rsi $olow $ohigh {rsi} purple
    line $c oscillators $stc_k $olow $ohigh {stc_k} "royal blue"
    line $c oscillators $stc_d $olow $ohigh {stc_d} firebrick {4 2}
    last_price $c $lastclose [price $lastclose $scale] \
        [expr {$lastclose >= $lastopen ? "forest green" : "firebrick"}] $low $high

    # Dates under the oscillator panel, about one per 90 pixels.
    set every [expr {max(1, int(ceil(90 / $step)))}]
    set base [expr {[lindex [dict get $panels oscillators] 1] + 6}]
    for {set i 0} {$i < $shown} {incr i $every} {
        $c create line [x $i] [expr {$base - 6}] [x $i] [expr {$base - 2}] -fill grey50 -tags tick
        $c create text [x $i] $base -text [lindex $dates [expr {$first + $i}]] -anchor n \
            -font $small -tags date
    }
}

# The title: the file, the timeframe and the last close in bold; under it
# the bars shown (and, when the file has fewer than -last asks, that it
# shows them all) and the definitions drawn.
proc chart::title {c about from to shown close definitions} {
    variable left
    set text "[dict get $about file], [dict get $about timeframe]: last close $close\
              on [dict get $about lasttime]"
    if {[dict get $about unfinished]} {
        append text " (unfinished, shaded)"
    }
    $c create text $left 8 -anchor nw -font {Helvetica 11 bold} -tags title -text $text
    set bars "$shown bars"
    if {$shown < [dict get $about asked]} {
        set bars "all $shown bars (-last [dict get $about asked])"
    }
    $c create text $left 26 -anchor nw -font {Helvetica 9} -tags title \
        -text "$bars, $from to $to; $definitions"
}

# The marker of a pattern at x (y the bar's low, or its high when bearish;
# sign 1 bullish, -1 bearish): its shape under the low or over the high.
proc chart::marker {c shape x y sign colour tags} {
    set y0 [expr {$y + 3 * $sign}]
    set y1 [expr {$y0 + 6 * $sign}]
    set ym [expr {($y0 + $y1) / 2.0}]
    switch $shape {
        triangle {
            $c create polygon $x $y0 [expr {$x - 3}] $y1 [expr {$x + 3}] $y1 -fill $colour \
                -outline $colour -tags $tags
        }
        circle {
            $c create oval [expr {$x - 3}] [expr {$ym - 3}] [expr {$x + 3}] [expr {$ym + 3}] \
                -fill $colour -outline $colour -tags $tags
        }
        diamond {
            $c create polygon $x $y0 [expr {$x - 3}] $ym $x $y1 [expr {$x + 3}] $ym \
                -fill $colour -outline $colour -tags $tags
        }
    }
}

# The legend of the patterns' markers, above the price legend.
proc chart::pattern_legend {c} {
    variable panels
    variable left
    variable font
    variable patterns
    set y [expr {[lindex [dict get $panels price] 0] - 22}]
    set x [expr {$left + 2}]
    set item [$c create text $x $y -text "patterns, under the bar bullish, over it bearish:" \
                  -anchor sw -font $font -tags [list legend pattern_legend]]
    set x [expr {[lindex [$c bbox $item] 2] + 10}]
    foreach {- shape signs text} $patterns {
        foreach sign $signs {
            set colour [expr {$sign > 0 ? "forest green" : "firebrick"}]
            marker $c $shape [expr {$x + 3}] [expr {$y - 6 - 6 * $sign}] $sign $colour \
                [list legend swatch]
            set x [expr {$x + 9}]
        }
        set item [$c create text [expr {$x + 2}] $y -text $text -anchor sw -font $font \
                      -tags [list legend pattern_legend]]
        set x [expr {[lindex [$c bbox $item] 2] + 14}]
    }
}

# The last close labelled at the price axis's right end, a dotted line at
# its height across the panel.
proc chart::last_price {c value text colour low high} {
    variable left
    variable width
    variable right
    variable small
    set y [y price $value $low $high]
    set x [expr {$width - $right}]
    $c create line $left $y $x $y -fill $colour -dash {1 3} -tags last_price_line
    set item [$c create text [expr {$x + 5}] $y -text $text -anchor w -font $small \
                  -fill white -tags [list last_price last_price_text]]
    lassign [$c bbox $item] - y1 x2 y2
    $c lower [$c create rectangle [expr {$x + 1}] $y1 [expr {$x2 + 2}] $y2 -fill $colour \
                  -outline $colour -tags last_price] $item
}

# The column of bar i, an unfinished group, shaded in the price and volume
# panels.
proc chart::unfinished_mark {c i} {
    variable panels
    variable step
    foreach panel {price volume} {
        lassign [dict get $panels $panel] top bottom
        $c create rectangle [expr {[x $i] - $step / 2.0}] [expr {$top + 1}] \
            [expr {[x $i] + $step / 2.0}] [expr {$bottom - 1}] -fill grey88 -outline "" \
            -tags unfinished
    }
}

# The candlestick patterns of a turn found at each bar shown, each with its
# marker: under the low of a bullish one, over the high of a bearish one.
proc chart::marks {c object count first last prices low high} {
    variable patterns
    foreach {name shape - -} $patterns {
        set found [tickmetrics::ta::$name $object -from [expr {$first - ($count - 1)}] \
                       -to [expr {$last - ($count - 1)}]]
        set i 0
        foreach value $found bar $prices {
            if {$value ne "" && $value != 0} {
                lassign $bar o h l cl
                if {$value > 0} {
                    marker $c $shape [x $i] [y price $l $low $high] 1 "forest green" \
                        [list pattern $name bar$i]
                } else {
                    marker $c $shape [x $i] [y price $h $low $high] -1 firebrick \
                        [list pattern $name bar$i]
                }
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
        # Scaled to fit the width of a letter or A4 page; the fonts named as
        # PostScript names them, not as the X server's fonts are called, at
        # the size in pixels they take on the screen.
        foreach item [$c find withtag all] {
            if {[$c type $item] eq "text"} {
                set font [$c itemcget $item -font]
                set fonts($font) [list [expr {"bold" in $font ? "Helvetica-Bold" : "Helvetica"}] \
                                      [expr {[lindex $font 1] * [tk scaling]}]]
            }
        }
        $c postscript -file $file -width $width -height $height -pagewidth 7.5i -fontmap fonts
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
    variable studies
    set usage "usage: tclsh chart.tcl FILE ?-last K? ?-scale N? ?-by SPAN?\
               ?-definitions talib|own? ?-overlay bands|supertrend|ichimoku?\
               ?-o out.ps|out.png?"
    if {![llength $words] || [llength $words] % 2 == 0} {
        error $usage
    }
    set options [dict create -last 120 -scale 10000 -by "" -definitions talib \
                     -overlay bands -o ""]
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
    set definitions [dict get $options -definitions]
    if {![dict exists $studies $definitions]} {
        error "-definitions \"$definitions\" is neither talib nor own"
    }
    set overlay [dict get $options -overlay]
    if {$overlay ni {bands supertrend ichimoku}} {
        error "-overlay \"$overlay\" is not bands, supertrend or ichimoku"
    }
    set by [dict get $options -by]
    set object [tickmetrics::TSIC ::chart::bars]
    set dates [tickmetrics::bars::load $object $file -scale [dict get $options -scale]]
    if {![llength $dates]} {
        error "no bars in $file"
    }
    set about [dict create file [file tail $file] timeframe [timeframe $dates $by] \
                   asked $last unfinished 0 lasttime [lindex $dates end]]
    if {$by ne ""} {
        dict set about unfinished [unfinished $dates $by]
        set object [tickmetrics::TSIC ::chart::groups]
        set dates [tickmetrics::bars::resample ::chart::bars $object $dates -by $by]
    }
    package require Tk
    wm title . "tickmetrics: [file tail $file]"
    set c [canvas .chart -width $width -height $height -background white -highlightthickness 0]
    pack $c
    set count [llength $dates]
    draw $c $object $dates [dict get $options -scale] [expr {max(0, $count - $last)}] \
        [expr {$count - 1}] $definitions $overlay $about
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
