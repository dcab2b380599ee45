# Shared set-up of the Tcl test files: tcltest, the built package, helpers.
package require tcltest 2
namespace import ::tcltest::*

if {![info exists ::tickmetrics_loaded]} {
    load $::env(TICKMETRICS_LIBRARY) Tickmetrics
    set ::tickmetrics_loaded 1
    # Every interpreter, thread and process the tests start finds the build
    # under test first on its package path, before a copy installed on the
    # system or named by the caller's TCLLIBPATH.
    set build [file dirname [file normalize $::env(TICKMETRICS_LIBRARY)]]
    set ::env(TCLLIBPATH) [linsert [expr {[info exists ::env(TCLLIBPATH)] ? $::env(TCLLIBPATH) : ""}] 0 $build]
    set ::auto_path [linsert $::auto_path 0 $build]
    unset build
}

proc ::tcltest::cleanupTestsHook {} {
    if {$::tcltest::numTests(Failed) > 0} {
        set ::tickmetrics_failed 1
    }
}

# The constraint of the tests that need a package besides Tcl: it holds when
# the script (by default a package require of it) succeeds.  A missing
# package fails the test file, never passes as a skip, but for the packages
# that Debian has for Tcl 8.6 only (SQLite's binding), whose tests a Tcl 9
# skips, saying so.
proc needsPackage {constraint package {script {}}} {
    if {$script eq ""} {
        set script [list package require $package]
    }
    set missing [catch {uplevel #0 $script} message]
    testConstraint $constraint [expr {!$missing}]
    if {!$missing} {
        return
    }
    set tests "[file tail [info script]]: the tests that need $package"
    set reason [lindex [split $message \n] 0]
    if {[package vsatisfies [info patchlevel] 9-] && $package in {sqlite3}} {
        puts "$tests are skipped under Tcl [info patchlevel]: $reason"
    } else {
        puts stderr "$tests FAILED, $package is missing: $reason"
        set ::tickmetrics_failed 1
    }
}

# A new object holding the given bars, each a list {open high low close volume},
# with pos 0 (on the newest bar).
proc bars {args} {
    set h [tickmetrics::new_TSIC]
    if {[llength $args]} {
        tickmetrics::TSIC_setlist $h [concat {*}$args]
    }
    return $h
}

# A new object whose close series is the given values (open, high, low and
# volume equal to the close).
proc closes {args} {
    set list {}
    foreach c $args {
        lappend list $c $c $c $c $c
    }
    set h [tickmetrics::new_TSIC]
    tickmetrics::TSIC_setlist $h $list
    return $h
}

# The error message and the error code of a script, as a two-element list.
proc failure {script} {
    if {[catch {uplevel 1 $script} msg opts]} {
        return [list $msg [dict get $opts -errorcode]]
    }
    return [list ok $msg]
}
