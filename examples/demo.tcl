# Loads real daily bars and prints every indicator at the newest bar.
#
#   tclsh examples/demo.tcl examples/data/daily-sample.csv
#
# Prices are turned into integer ticks of 1/10000 dollar; volumes are shares.
package require tickmetrics

proc ticks {price} {
    lassign [split $price .] whole fraction
    set fraction [string range "${fraction}0000" 0 3]
    return [scan "$whole$fraction" %d]
}

proc read_bars {file} {
    set in [open $file]
    gets $in                         ;# header: Date,Open,High,Low,Close,Volume
    set dates {}
    set bars {}
    while {[gets $in line] >= 0} {
        lassign [split $line ,] date open high low close volume
        lappend dates $date
        lappend bars [ticks $open] [ticks $high] [ticks $low] [ticks $close] $volume
    }
    close $in
    return [list $dates $bars]
}

lassign [read_bars [lindex $argv 0]] dates bars

# Procedural style: commands take the object's handle.
set h [tickmetrics::new_TSIC]
tickmetrics::TSIC_setlist $h $bars
set n [tickmetrics::TSIC_size $h]
puts "bars loaded: $n ([lindex $dates 0] to [lindex $dates end])"
puts "newest bar:  [lindex $dates end] [tickmetrics::TSIC_at $h [expr {$n - 1}]]"
puts "close:       [tickmetrics::TSIC_value $h c]"
tickmetrics::TSIC_pos_set $h -1
puts "close before: [tickmetrics::TSIC_value $h c] (pos [tickmetrics::TSIC_pos_get $h])"
tickmetrics::TSIC_pos_set $h 0

proc show {label script} {
    if {[catch {uplevel 1 $script} value]} {
        set value "error: $value"
    }
    puts [format "  %-26s %s" $label $value]
}

puts "\nindicators at [lindex $dates end]:"
foreach {label words} {
    "sma c 25"              {sma c 25}
    "ema c 25"              {ema c 25}
    "stdev c 25"            {stdev c 25}
    "conv_sma c 5 25"       {conv_sma c 5 25}
    "conv_ema c 5 25"       {conv_ema c 5 25}
    "bollingerband 20"      {bollingerband 20}
    "macd 12 26 9"          {macd 12 26 9}
    "momentum 10"           {momentum 10}
    "roc 10"                {roc 10}
    "rsi 14"                {rsi 14}
    "psychological 12"      {psychological 12}
    "rci 9"                 {rci 9}
    "stc_k 14"              {stc_k 14}
    "stc_d 14 3"            {stc_d 14 3}
    "stc_sd 14 3 3"         {stc_sd 14 3 3}
    "williams_r 14"         {williams_r 14}
    "cci 20"                {cci 20}
    "ultimate_osi 7"        {ultimate_osi 7}
    "tr"                    {tr}
    "dmi 14 14"             {dmi 14 14}
    "hlband 20"             {hlband 20}
    "mfi 14"                {mfi 14}
    "vr1 25"                {vr1 25}
    "vr2 25"                {vr2 25}
    "wvr 25"                {wvr 25}
} {
    set op [lindex $words 0]
    show $label {tickmetrics::TSIC_$op $h {*}[lrange $words 1 end]}
}
tickmetrics::delete_TSIC $h

# Object style: the class command makes a command that owns its object.
tickmetrics::TSIC series
series setlist $bars
puts "\nobject command: [series size] bars, pos [series cget -pos]"
foreach back {0 -1 -2} {
    series configure -pos $back
    show "sma c 25 at pos $back" {series sma c 25}
    show "rsi 14 at pos $back" {series rsi 14}
}
rename series ""
