# Every indicator at one bar of a daily CSV file, or over its last K bars:
# first the package's own indicators, then TA-Lib's standard ones.
#
#   tclsh examples/report.tcl FILE ?-scale N? ?-at DATE? ?-last K?
#
# FILE is a CSV file with a header naming its columns: Date (or Time,
# Datetime, Timestamp), Open, High, Low, Close, Volume in any case and order,
# rows oldest or newest first, as tickmetrics::bars::load reads it.
# -scale  ticks per price unit (default 10000: prices with up to 4 decimals)
# -at     the bar to report (default the newest), e.g. 2006-06-30 or 30-Jun-06,
#         or a time as the file gives it (2020-01-02 09:30)
# -last   print the K bars up to that bar as rows, one column per value
#
# Price-valued results (averages, bands, MACD, momentum, true range, the
# high-low band) are shown in price units, the rest as the package gives them.
# The package's own indicators (tickmetrics::series) answer in ticks, which
# the report divides by the scale; TA-Lib's (tickmetrics::ta) answer in price
# units.  Each section's heading says whose definitions it shows.
# The report of one bar ends with the candlestick patterns found at it.
# A value that cannot be computed (too few bars) shows as "-".
# On a malformed file or bad options: one error on stderr and exit status 1.
package require Tcl 8.6-
package require tickmetrics

# Label, method and its arguments, what the result is (a price, a ratio, or
# a count shown as it is; a list of kinds gives one for each value), and the
# names of the values of a list result.
set indicators {
    {SMA(25)          {sma c 25}         price {}}
    {EMA(25)          {ema c 25}         price {}}
    {StdDev(25)       {stdev c 25}       price {}}
    {ConvSMA(5,25)    {conv_sma c 5 25}  ratio {}}
    {ConvEMA(5,25)    {conv_ema c 5 25}  ratio {}}
    {BB(20)           {bollingerband 20} price {+1sd -1sd +2sd -2sd +3sd -3sd}}
    {MACD(12,26,9)    {macd 12 26 9}     price {macd signal}}
    {Momentum(10)     {momentum 10}      price {}}
    {ROC(10)          {roc 10}           ratio {}}
    {RSI(14)          {rsi 14}           ratio {}}
    {Psychological(12) {psychological 12} ratio {}}
    {RCI(9)           {rci 9}            ratio {}}
    {%K(14)           {stc_k 14}         ratio {}}
    {%D(14,3)         {stc_d 14 3}       ratio {}}
    {Slow%D(14,3,3)   {stc_sd 14 3 3}    ratio {}}
    {Williams%R(14)   {williams_r 14}    ratio {}}
    {CCI(20)          {cci 20}           ratio {}}
    {Ultimate(7)      {ultimate_osi 7}   ratio {}}
    {TrueRange        {tr}               price {}}
    {DMI(14,14)       {dmi 14 14}        ratio {+DI -DI DX ADX}}
    {HLBand(20)       {hlband 20}        price {high low mid}}
    {MFI(14)          {mfi 14}           ratio {}}
    {VR1(25)          {vr1 25}           ratio {}}
    {VR2(25)          {vr2 25}           ratio {}}
    {WVR(25)          {wvr 25}           ratio {}}
    {WMA(25)          {wma c 25}         price {}}
    {VWMA(25)         {vwma c 25}        price {}}
    {DEMA(25)         {dema c 25}        price {}}
    {TEMA(25)         {tema c 25}        price {}}
    {TRIX(15,9)       {trix c 15 9}      ratio {trix signal}}
    {CMO(14)          {cmo c 14}         ratio {}}
    {ATR(14)          {atr 14}           price {}}
    {Keltner(20,2)    {keltner 20 2}     price {upper middle lower}}
    {Supertrend(10,3) {supertrend 10 3}  {price count} {line trend}}
    {SAR(0.02,0.2)    {sar 0.02 0.2}     price {}}
    {Aroon(25)        {aroon 25}         ratio {up down osc}}
    {OBV              {obv}              count {}}
    {A/D              {ad}               ratio {}}
    {CMF(20)          {cmf 20}           ratio {}}
    {StochRSI(14,14)  {stochrsi 14 14}   ratio {}}
    {Ichimoku(9,26,52) {ichimoku 9 26 52} price {conversion base spanA spanB}}
}

# TA-Lib's standard indicators, as the table above: the TA-Lib function and
# its arguments.
set standard {
    {RSI(14)          {rsi 14}                ratio {}}
    {MACD(12,26,9)    {macd 12 26 9}          price {macd signal hist}}
    {BBANDS(20,2)     {bbands 20 2 2}         price {upper middle lower}}
    {ADX(14)          {adx 14}                ratio {}}
    {PLUS_DI(14)      {plus_di 14}            ratio {}}
    {MINUS_DI(14)     {minus_di 14}           ratio {}}
    {ATR(14)          {atr 14}                price {}}
    {STOCH(5,3,3)     {stoch 5 3 sma 3 sma}   ratio {slowk slowd}}
    {WILLR(14)        {willr 14}              ratio {}}
    {ROC(10)          {roc 10}                ratio {}}
}

# A few of the functions beyond TA-Lib's classic set, in tickmetrics::ta
# beside them.
set beyond {
    {HMA(9)           {hma 9}                 price {}}
    {SUPERTREND(10,3) {supertrend 10 3}       {price count} {line direction}}
    {ICHIMOKU(9,26,52) {ichimoku 9 26 52}     price {conversion base spana spanb}}
    {TSI(25,13,13)    {tsi 25 13 13}          ratio {tsi signal}}
    {VORTEX(14)       {vortex 14}             ratio {plus minus}}
    {CHOP(14)         {chop 14}               ratio {}}
}

# What each section shows, and whose definitions.
set headings {
    series {The package's own indicators (tickmetrics::series, its own definitions:
RSI of each bar's close against its open over plain sums, Bollinger bands of
the sample deviation, MACD with a simple signal, ROC as a ratio times 100,
Williams %R from 0 to 100, DMI of plain sums), prices in price units:}
    ta {TA-Lib's standard indicators (tickmetrics::ta, TA-Lib's definitions: RSI,
ATR and DMI of Wilder's smoothing, Bollinger bands of the population
deviation, MACD with an exponential signal, ROC in percent, Williams %R from
-100 to 0), prices in price units:}
    beyond {Beyond TA-Lib's classic set (tickmetrics::ta: Hull's average, Supertrend
over TA-Lib's ATR, the Ichimoku lines at the bar they are computed at, the
true strength index, the vortex and choppiness indices), prices in price units:}
}

proc usage {message} {
    puts stderr "report.tcl: $message"
    puts stderr "usage: tclsh report.tcl FILE ?-scale N? ?-at DATE? ?-last K?"
    exit 1
}

# The time of a bar named by -at: a time as the file gives it, or a date in
# ISO or day-month-year form.
proc bar_time {text times} {
    if {[lsearch -exact -sorted $times $text] >= 0} {
        return $text
    }
    foreach form {%Y-%m-%d %d-%b-%y %d-%b-%Y} {
        if {![catch {clock scan $text -format $form -gmt 1} seconds] &&
            [string equal -nocase [clock format $seconds -format $form -gmt 1] $text]} {
            return [clock format $seconds -format %Y-%m-%d -gmt 1]
        }
    }
    error "\"$text\" is not a date (expected 2004-08-19 or 19-Aug-04)"
}

proc number {value decimals} {
    if {[catch {format %.*f $decimals $value} text]} {
        return $value     ;# NaN
    }
    return $text
}

# The values of every indicator of a table over the bars first .. last (pos
# values), each asked of the commands of namespace ns (series or ta) once: a
# list of columns, each a label and the formatted values, oldest bar first.
# A price from series is in ticks, divided here by the scale; one from ta is
# in price units already.
proc columns {ns table store first last scale decimals} {
    set divisor [expr {$ns eq "series" ? double($scale) : 1.0}]
    set columns {}
    foreach entry $table {
        lassign $entry label call kind parts
        set result [tickmetrics::${ns}::[lindex $call 0] $store {*}[lrange $call 1 end] \
                        -from $first -to $last -nullvalue -]
        if {![llength $parts]} {
            set parts [list ""]
            set result [list $result]
        }
        set i 0
        foreach part $parts values $result {
            set column [list [string trim "$label $part"]]
            set shown [lindex $kind [expr {min($i, [llength $kind] - 1)}]]
            foreach value $values {
                if {$value ne "-"} {
                    if {$shown eq "price"} {
                        set value [number [expr {$value / $divisor}] $decimals]
                    } elseif {$shown eq "ratio"} {
                        set value [number $value 4]
                    }
                }
                lappend column $value
            }
            lappend columns $column
            incr i
        }
    }
    return $columns
}

# The candlestick patterns found at bar p (a pos value): each TA-Lib name
# without its cdl and its value (100 bullish, -100 bearish, 80 or 200 ...).
proc patterns {store p} {
    set found {}
    foreach name [lsearch -all -inline [tickmetrics::ta::info] cdl*] {
        set value [tickmetrics::ta::$name $store -at $p]
        if {$value ne "" && $value != 0} {
            lappend found "[string range $name 3 end] $value"
        }
    }
    return $found
}

proc table {rows} {
    set widths [lrepeat [llength [lindex $rows 0]] 0]
    foreach row $rows {
        set i 0
        foreach cell $row {
            lset widths $i [expr {max([string length $cell], [lindex $widths $i])}]
            incr i
        }
    }
    foreach row $rows {
        # The first column is left-aligned, the numbers right-aligned.
        set line [list [format %-*s [lindex $widths 0] [lindex $row 0]]]
        foreach cell [lrange $row 1 end] width [lrange $widths 1 end] {
            lappend line [format %*s $width $cell]
        }
        puts [join $line "  "]
    }
}

# Options.
if {![llength $argv]} {
    usage "no file given"
}
set argv [lassign $argv file]
set options [dict create -scale 10000 -at "" -last ""]
if {[llength $argv] % 2} {
    usage "option [lindex $argv end] has no value"
}
foreach {option value} $argv {
    if {![dict exists $options $option]} {
        usage "unknown option \"$option\""
    }
    dict set options $option $value
}
dict with options {}
if {${-last} ne "" && (![string is integer -strict ${-last}] || ${-last} < 1)} {
    usage "-last \"${-last}\" is not a positive whole number"
}

tickmetrics::TSIC series
try {
    set dates [tickmetrics::bars::load series $file -scale ${-scale}]
} on error message {
    puts stderr "report.tcl: $message"
    exit 1
}
set count [llength $dates]
if {!$count} {
    puts stderr "report.tcl: $file: no bars"
    exit 1
}
set at [expr {$count - 1}]
if {${-at} ne ""} {
    if {[catch {bar_time ${-at} $dates} date]} {
        usage "-at: $date"
    }
    set at [lsearch -exact -sorted $dates $date]
    if {$at < 0} {
        usage "-at: no bar dated $date in [file tail $file]"
    }
}

# Prices shown with as many decimals as one tick has.
set decimals 4
if {[regexp {^10*$} ${-scale}]} {
    set decimals [expr {max(2, [string length ${-scale}] - 1)}]
}

puts "[file tail $file]: $count bars, [lindex $dates 0] to [lindex $dates end],\
      ${-scale} ticks per price unit"

set p [expr {$at - ($count - 1)}]
# Each section: its heading's key, the namespace asked and its table.
set tables [list series series $indicators ta ta $standard beyond ta $beyond]
if {${-last} eq ""} {
    lassign [series at $at] open high low close volume
    set scale ${-scale}
    puts "bar [lindex $dates $at] (pos $p):\
          open [number [expr {$open / double($scale)}] $decimals]\
          high [number [expr {$high / double($scale)}] $decimals]\
          low [number [expr {$low / double($scale)}] $decimals]\
          close [number [expr {$close / double($scale)}] $decimals] volume $volume"
    foreach {section ns table} $tables {
        puts ""
        puts [dict get $headings $section]
        table [columns $ns $table series $p $p ${-scale} $decimals]
    }
    set found [patterns series $p]
    puts ""
    puts "Candlestick patterns: [expr {[llength $found] ? [join $found {, }] : {none}}]"
} else {
    set first [expr {max(0, $at - ${-last} + 1)}]
    set from [expr {$first - ($count - 1)}]
    set closes [list Close]
    foreach c [tickmetrics::series::value series c -from $from -to $p] {
        lappend closes [number [expr {$c / double(${-scale})}] $decimals]
    }
    foreach {section ns table} $tables {
        puts ""
        puts [dict get $headings $section]
        set columns [list [list Date {*}[lrange $dates $first $at]] $closes \
                         {*}[columns $ns $table series $from $p ${-scale} $decimals]]
        # One row per bar: the columns turned.
        set rows {}
        for {set i 0} {$i <= $at - $first + 1} {incr i} {
            set row {}
            foreach column $columns {
                lappend row [lindex $column $i]
            }
            lappend rows $row
        }
        table $rows
    }
}
rename series ""
