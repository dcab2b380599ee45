# Object lifecycles by every path, and every error path, many times over: run
# under valgrind by tests/leaks.sh.  Exits non-zero when an object outlives
# its last owner or a step answers other than it should.
#   tclsh tests/leaks.tcl ?rounds?   (TICKMETRICS_LIBRARY names the build)
set rounds [expr {[llength $argv] ? [lindex $argv 0] : 800}]
set lib $::env(TICKMETRICS_LIBRARY)
load $lib Tickmetrics

set failures 0
set made {}
proc check {what script expected} {
    catch {uplevel 1 $script} result
    if {$result ne $expected} {
        puts "FAIL $what: got {$result}, expected {$expected}"
        incr ::failures
    }
}
proc alive {h} {expr {![catch {tickmetrics::TSIC_size $h}]}}
proc new {} {
    set h [tickmetrics::new_TSIC]
    lappend ::made $h
    return $h
}

set bars {}
for {set i 0} {$i < 40} {incr i} {
    lappend bars [expr {100 + $i}] [expr {110 + $i}] [expr {90 + $i}] [expr {100 + $i % 7}] [expr {1000 * $i}]
}

# Every indicator once, successfully where the window fits and failing
# where it does not: no path may keep anything.
proc compute {h} {
    foreach call {
        {sma c 5} {ema c 5} {stdev c 5} {conv_sma c 3 5} {conv_ema c 3 5}
        {bollingerband 5} {bollingerband c 5} {macd 3 5 4} {momentum 5} {momentum o 5}
        {roc 5} {rsi 5} {psychological 5} {psychological h 5} {rci 5} {rci l 5}
        {stc_k 5} {stc_d 5 3} {stc_sd 5 3 3} {williams_r 5} {cci 5} {ultimate_osi 5}
        {tr} {dmi 5 5} {hlband 5} {mfi 5} {vr1 5} {vr2 5} {wvr 5} {at 0} {ref c -1} {value v}
    } {
        set rest [lassign $call op]
        tickmetrics::TSIC_$op $h {*}$rest
        catch {tickmetrics::TSIC_$op $h {*}[lmap w $rest {expr {[string is integer $w] ? 100000 : $w}}]}
    }
}

proc lifecycle {} {
    global bars
    # new_TSIC and delete_TSIC; the handle-named command is left and removed.
    set h [new]
    tickmetrics::TSIC_setlist $h $bars
    compute $h
    tickmetrics::TSIC_push_back $h {1 2 3 4 5}
    tickmetrics::TSIC_push_front $h {1 2 3 4 5}
    tickmetrics::TSIC_pop_back $h
    tickmetrics::TSIC_pop_front $h
    tickmetrics::delete_TSIC $h
    rename $h ""

    # Class command with a name, destroyed by renaming to "".
    lappend ::made [tickmetrics::TSIC t]
    t setlist $bars
    t configure -pos -2
    t sma c 3
    rename t ""

    # Class command without a name, destroyed by renaming the handle away.
    set h [tickmetrics::TSIC]
    lappend ::made $h
    $h setlist $bars
    rename $h ""

    # -delete, and -args.
    lappend ::made [tickmetrics::TSIC t]
    t push_back {1 2 3 4 5}
    t -delete
    set h [tickmetrics::TSIC -args]
    lappend ::made $h
    $h -delete

    # Replacement by a new object command of the same name, and by a proc.
    lappend ::made [tickmetrics::TSIC t]
    lappend ::made [tickmetrics::TSIC t]
    t setlist $bars
    proc t {} {}
    rename t ""

    # -disown, then delete_TSIC; -acquire hands ownership back.
    set h [tickmetrics::TSIC t]
    lappend ::made $h
    t -disown
    rename t ""
    tickmetrics::delete_TSIC $h
    set h [tickmetrics::TSIC t]
    lappend ::made $h
    t -disown
    t -acquire
    tickmetrics::TSIC w -this $h
    rename w ""
    rename t ""

    # A command wrapping an object that delete_TSIC destroyed, then removed.
    set h [new]
    tickmetrics::TSIC w -this $h
    tickmetrics::delete_TSIC $h
    catch {w size}
    rename w ""
    rename $h ""

    # An interpreter deleted while it holds owned object commands.
    interp create child
    load $::lib Tickmetrics child
    lappend ::made [child eval {tickmetrics::TSIC a}] [child eval {tickmetrics::TSIC}]
    child eval [list a setlist $bars]
    interp delete child

    # The class command with a name leaves the command that new_TSIC made
    # under the handle's name; it owns nothing.
    foreach c [info commands _*_p_TSIC] {rename $c ""}
}

proc errors {} {
    global bars
    set h [new]
    foreach script {
        {tickmetrics::TSIC_size}
        {tickmetrics::TSIC_size $h extra}
        {tickmetrics::TSIC_sma $h c x}
        {tickmetrics::TSIC_sma $h c 99999999999999999999}
        {tickmetrics::TSIC_sma $h c 2147483648}
        {tickmetrics::TSIC_sma $h c 5}
        {tickmetrics::TSIC_sma NULL c 5}
        {tickmetrics::TSIC_sma bogus c 5}
        {tickmetrics::TSIC_sma _0000000000000000_p_TSIC c 5}
        {tickmetrics::TSIC_sma _12_p_TSIC c 5}
        {tickmetrics::TSIC_sma _0000000000000000_p_int c 5}
        {tickmetrics::TSIC_setlist $h {1 2 3 4}}
        {tickmetrics::TSIC_setlist $h {1 2 3 4 x}}
        {tickmetrics::TSIC_setlist $h "1 2 \{3"}
        {tickmetrics::TSIC_setlist $h [lrepeat 7 1]}
        {tickmetrics::TSIC_push_back $h {1 2 3 4 5 6 7 8 9 10}}
        {tickmetrics::TSIC_push_front $h {1 2 3 4 4294967296}}
        {tickmetrics::TSIC_at $h -1}
        {tickmetrics::TSIC_ref $h c 5}
        {tickmetrics::TSIC_value $h c}
        {tickmetrics::TSIC_momentum $h close 5}
        {tickmetrics::TSIC_momentum $h}
        {tickmetrics::TSIC_rci bogus 5}
        {tickmetrics::TSIC_bollingerband $h c x}
        {tickmetrics::TSIC_pos_set $h x}
        {tickmetrics::TSIC_pos_get NULL}
        {tickmetrics::delete_TSIC bogus}
        {tickmetrics::new_TSIC extra}
        {tickmetrics::TSIC -this}
        {tickmetrics::TSIC x -this bogus}
        {tickmetrics::TSIC x -this _0000000000000000_p_TSIC}
        {tickmetrics::TSIC t extra}
        {$h}
        {$h bogus}
        {$h cget}
        {$h cget -bogus}
        {$h configure -pos}
        {$h configure -pos 1 -bogus 2}
        {$h configure -pos x}
        {$h sma c}
        {$h momentum x y z}
    } {
        if {![catch $script]} {
            puts "FAIL no error from: $script"
            incr ::failures
        }
    }
    # A name that answers with itself, and one that fails.
    proc self {args} {return self}
    proc broken {args} {error boom}
    catch {tickmetrics::TSIC_size self}
    catch {tickmetrics::TSIC_size broken}
    rename self ""
    rename broken ""
    tickmetrics::delete_TSIC $h
    rename $h ""
}

# The price file commands on their good and bad paths: files read, bars
# grouped, answers written.
set files [file join [expr {[info exists ::env(TMPDIR)] ? $::env(TMPDIR) : "/tmp"}] \
               tickmetrics-leaks-[pid]]
file mkdir $files
foreach {name text} {
    good.csv "Date,Open,High,Low,Close,Volume\n2020-01-02,1.5,2,1,1.5,10\n2020-01-03,\"1\",2,1,1,11\n"
    bad.csv "Date,Open,High,Low,Close,Volume\n2020-01-02,1,2,0,1,5\n2020-01-02,1,2,0,x,5\n"
} {
    set out [open [file join $files $name] w]
    puts -nonewline $out $text
    close $out
}
proc files {} {
    global files
    set h [new]
    set g [new]
    set times [tickmetrics::bars::load $h [file join $files good.csv]]
    tickmetrics::bars::resample $h $g $times -by week
    tickmetrics::bars::write [file join $files out.csv] $times \
        [list [tickmetrics::series::value $h c] {{} 1.5}] -header {Date Close Note}
    tickmetrics::bars::info $h
    foreach script {
        {tickmetrics::bars::load $h [file join $files bad.csv]}
        {tickmetrics::bars::load $h [file join $files none.csv]}
        {tickmetrics::bars::load $h [file join $files good.csv] -columns "\{"}
        {tickmetrics::bars::load $h [file join $files good.csv] -scale 1}
        {tickmetrics::bars::resample $h $g {x y} -by day}
        {tickmetrics::bars::resample $h $g $times -by 7min}
        {tickmetrics::bars::write [file join $files out.csv] $times {{1}}}
        {tickmetrics::bars::write [file join $files out.csv] {1} {{1}} -header {a Close} -scale 7}
        {tickmetrics::bars::info}
    } {
        if {![catch $script]} {
            puts "FAIL no error from: $script"
            incr ::failures
        }
    }
    foreach object [list $h $g] {
        tickmetrics::delete_TSIC $object
        rename $object ""
    }
}

# Whole series as values (series values under Tcl 9): made, sliced,
# reversed, read whole and by element, shared, changed into lists, read as
# ta sources and written, past the store they came from.
set days {}
for {set i 0} {$i < 40} {incr i} {
    lappend days [clock format [expr {$i * 86400}] -format %Y-%m-%d -gmt 1]
}
proc series_values {} {
    global bars files days
    set h [new]
    tickmetrics::TSIC_setlist $h $bars
    set v [tickmetrics::series::sma $h c 5 -nullvalue # -nanvalue n]
    set w [tickmetrics::ta::macd $h 3 5 4 -dict]
    set u [tickmetrics::ta::sma [tickmetrics::ta::rsi $h 5] 3]
    set t [tickmetrics::bars::column $h v]
    tickmetrics::bars::align $v $days [lrange $days 3 end] -nullvalue #
    tickmetrics::delete_TSIC $h
    rename $h ""
    set c $v
    lset c 2 x
    lappend w 1
    lsort [lrange [lreverse $v] 1 end-1]
    check "series value read" {
        list [llength $v] [lindex $v 5] [lindex $v 99 0] [expr {"#" in $v}] [string length $u] \
            [lindex [lmap x $t {set x}] end] [join [lrange $c 0 3] ,]
    } {40 103.0 {} 1 603 39000 #,#,x,#}
    tickmetrics::bars::write [file join $files out.csv] $days [list $v $u $t]
}

for {set r 0} {$r < $rounds} {incr r} {
    lifecycle
    errors
    files
    series_values
}

# Tcl's allocator hides Tcl values from memcheck: a value lost on some path
# shows only as growth.  Once the allocator's caches are warm, further rounds
# that record nothing must not grow the process.  (Not under valgrind, whose
# own bookkeeping grows.)
proc resident {} {
    set f [open /proc/self/status]
    regexp {VmRSS:\s+(\d+)} [read $f] -> kilobytes
    close $f
    return $kilobytes
}
set preload [expr {[info exists ::env(LD_PRELOAD)] ? $::env(LD_PRELOAD) : ""}]
if {[file readable /proc/self/status] && ![string match *vgpreload* $preload]} {
    set made_before $made
    set before [resident]
    for {set r 0} {$r < $rounds} {incr r} {
        lifecycle
        errors
        files
        series_values
        set made {}
    }
    set grown [expr {[resident] - $before}]
    set made $made_before
    check "growth over $rounds further rounds below 1 MB" {expr {$grown < 1024}} 1
    puts "resident size grew by $grown kB over $rounds further rounds"
}

# Every object made above is gone with its last owner.
set objects [llength $made]
set survivors [lmap h $made {if {[alive $h]} {set h} continue}]
check "objects still alive after $objects made" {llength $survivors} 0
check "commands left over" {lsort [info commands _*]} {}
check "error paths still answer" {
    set h [tickmetrics::new_TSIC]
    set r [list [catch {tickmetrics::TSIC_sma $h c 5} m] $m]
    tickmetrics::delete_TSIC $h
    rename $h ""
    set r
} {1 {calc error!!}}
file delete -force $files
puts "$objects objects made and destroyed, $failures failures"
exit [expr {$failures != 0}]
