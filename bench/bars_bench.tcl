# Price files through tickmetrics::bars, timed against Tcl's own reading of
# the same file in the same run, with the ratios the package is held to.
#
#   tclsh bars_bench.tcl path/to/libtickmetrics.so ?reps?
#
# Every figure is the median over the repetitions; the scripts compared run
# one after the other in each repetition.
lassign $argv library reps
if {$reps eq ""} {
    set reps 5
}
load $library Tickmetrics

set rows 1000000
set dir [file join [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}] \
             tickmetrics-bars-bench-[pid]]
file mkdir $dir
set path [file join $dir minutes.csv]

# A random walk of minute bars, prices with two decimals, as a data vendor
# writes them: Datetime,Open,High,Low,Close,Volume.
proc write_minutes {path rows} {
    expr {srand(42)}
    set out [open $path w]
    puts $out Datetime,Open,High,Low,Close,Volume
    set start [clock scan 2020-01-02 -format %Y-%m-%d -gmt 1]
    set price 10000
    set chunk ""
    for {set i 0} {$i < $rows} {incr i} {
        set minute [expr {$i % 1440}]
        if {$minute == 0} {
            set date [clock format [expr {$start + $i * 60}] -format %Y-%m-%d -gmt 1]
        }
        set open $price
        incr price [expr {int(rand() * 41) - 20}]
        set high [expr {max($open, $price) + int(rand() * 10)}]
        set low [expr {min($open, $price) - int(rand() * 10)}]
        append chunk [format "%s %02d:%02d,%d.%02d,%d.%02d,%d.%02d,%d.%02d,%d\n" $date \
                          [expr {$minute / 60}] [expr {$minute % 60}] \
                          [expr {$open / 100}] [expr {$open % 100}] \
                          [expr {$high / 100}] [expr {$high % 100}] \
                          [expr {$low / 100}] [expr {$low % 100}] \
                          [expr {$price / 100}] [expr {$price % 100}] \
                          [expr {100 + int(rand() * 100000)}]]
        if {$i % 10000 == 9999} {
            puts -nonewline $out $chunk
            set chunk ""
        }
    }
    puts -nonewline $out $chunk
    close $out
}

# The floor: what a script does at the least to read such a file itself.
proc read_and_split {path} {
    set in [open $path]
    set text [read $in]
    close $in
    foreach line [split $text \n] {
        split $line ,
    }
}

proc median {values} {
    set sorted [lsort -real $values]
    return [expr {double([lindex $sorted [expr {[llength $sorted] / 2}]])}]
}

proc ms {script} {
    expr {[lindex [uplevel 1 [list time $script]] 0] / 1000.0}
}

write_minutes $path $rows
set bytes [file size $path]
tickmetrics::TSIC minutes
tickmetrics::TSIC hours
set floor {}
set loads {}
set resamples {}
set values {}
set columns {}
set aligns {}
for {set r 0} {$r < $reps} {incr r} {
    lappend floor [ms {read_and_split $path}]
    lappend loads [ms {set times [tickmetrics::bars::load minutes $path]}]
    lappend resamples [ms {set hour_times [tickmetrics::bars::resample minutes hours $times -by 1h]}]
    lappend values [ms {tickmetrics::series::value minutes c}]
    lappend columns [ms {tickmetrics::bars::column minutes c}]
    set hour_closes [tickmetrics::bars::column hours c]
    lappend aligns [ms {tickmetrics::bars::align $hour_closes $hour_times $times -mode closed}]
}
file delete -force $dir

set floor [median $floor]
set load [median $loads]
set resample [median $resamples]
set value [median $values]
set column [median $columns]
set align [median $aligns]
puts "(bars) $rows minute bars, $bytes bytes; milliseconds"
puts [format "    %-44s %9.1f" "read and split of every line (floor)" $floor]
puts [format "    %-44s %9.1f" "tickmetrics::bars::load" $load]
puts [format "    %-44s %9.1f" "tickmetrics::bars::resample -by 1h" $resample]
puts [format "    %-44s %9.1f" "tickmetrics::series::value c (ticks)" $value]
puts [format "    %-44s %9.1f" "tickmetrics::bars::column c (price units)" $column]
puts [format "    %-44s %9.1f" "tickmetrics::bars::align hours onto minutes" $align]

set failures 0
puts ""
puts "Targets"
foreach {what value limit} [list \
    "bars::load / read and split" [expr {$load / $floor}] 1.0 \
    "bars::resample -by 1h / bars::load" [expr {$resample / $load}] 0.5 \
    "bars::column c / series::value c" [expr {$column / $value}] 1.5 \
    "bars::align hours onto minutes / bars::load" [expr {$align / $load}] 0.5] {
    set ok [expr {$value <= $limit}]
    if {!$ok} {
        incr failures
    }
    puts [format "    %-48s %6.2f <= %4.2f  %s" $what $value $limit \
              [expr {$ok ? "met" : "MISSED"}]]
}
exit [expr {$failures > 0}]
