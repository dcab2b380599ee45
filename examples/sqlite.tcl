# Bars in SQLite, the database that Tcl users already have: price files
# imported into a table of bars, one symbol loaded into an object with one
# query, a few indicators computed over the whole history and written back
# into a table of indicators in one transaction.
#
#   tclsh examples/sqlite.tcl DATABASE SYMBOL=FILE ...
#   tclsh examples/sqlite.tcl prices.db SAMPLE=examples/data/daily-sample.csv
#
# Prices are kept as integer ticks at the scale of the import (10000 per
# unit here), as the objects hold them; times in ISO form, so that their
# order as text is their order in time.  The indicators are TA-Lib's
# (tickmetrics::ta), in price units as the object's scale gives them.  Sourced by another script, it
# defines the procedures of the barsdb namespace and runs nothing.
package require Tcl 8.6-
package require sqlite3
package require tickmetrics

namespace eval barsdb {
    # The indicators written back: the name in the table, and the command.
    variable indicators {
        sma20 {tickmetrics::ta::sma $h 20}
        ema20 {tickmetrics::ta::ema $h 20}
        rsi14 {tickmetrics::ta::rsi $h 14}
    }
}

proc barsdb::create {db} {
    $db eval {
        CREATE TABLE IF NOT EXISTS bars(
            symbol TEXT NOT NULL, time TEXT NOT NULL,
            open INTEGER NOT NULL, high INTEGER NOT NULL, low INTEGER NOT NULL,
            close INTEGER NOT NULL, volume INTEGER NOT NULL,
            PRIMARY KEY (symbol, time));
        CREATE TABLE IF NOT EXISTS indicators(
            symbol TEXT NOT NULL, time TEXT NOT NULL, name TEXT NOT NULL, value REAL,
            PRIMARY KEY (symbol, time, name));
    }
}

# Imports a CSV file as the bars of the symbol, replacing the ones it had,
# in one transaction; the answer is the number of bars.
proc barsdb::import {db symbol file {scale 10000}} {
    set h [tickmetrics::new_TSIC]
    try {
        set times [tickmetrics::bars::load $h $file -scale $scale]
        lassign [lmap type {o h l c v} {tickmetrics::series::value $h $type}] o hi l c v
    } finally {
        tickmetrics::delete_TSIC $h
    }
    $db transaction {
        $db eval {DELETE FROM bars WHERE symbol = $symbol}
        foreach time $times open $o high $hi low $l close $c volume $v {
            $db eval {INSERT INTO bars VALUES ($symbol, $time, $open, $high, $low, $close, $volume)}
        }
    }
    return [llength $times]
}

# Replaces the bars of the object with those of the symbol, oldest first, in
# one query, at the scale they were imported at; the answer is their times.
proc barsdb::load {db symbol h {scale 10000}} {
    set times {}
    set bars {}
    foreach {time open high low close volume} [$db eval {
        SELECT time, open, high, low, close, volume FROM bars
        WHERE symbol = $symbol ORDER BY time
    }] {
        lappend times $time
        lappend bars $open $high $low $close $volume
    }
    tickmetrics::TSIC_clear $h
    if {[llength $bars]} {
        tickmetrics::TSIC_setlist $h $bars
    }
    tickmetrics::bars::scale $h $scale
    return $times
}

# Computes the indicators over every bar of the object and writes them as
# the symbol's, replacing the ones it had, in one transaction; bars where an
# indicator has no value yet get no row.  The answer is the number of rows.
proc barsdb::indicators {db symbol h times} {
    variable indicators
    set columns {}
    foreach {name script} $indicators {
        lappend columns $name [eval $script]
    }
    set rows 0
    $db transaction {
        $db eval {DELETE FROM indicators WHERE symbol = $symbol}
        foreach {name values} $columns {
            foreach time $times value $values {
                if {$value eq ""} continue
                $db eval {INSERT INTO indicators VALUES ($symbol, $time, $name, $value)}
                incr rows
            }
        }
    }
    return $rows
}

if {[info exists argv0] && [file normalize $argv0] eq [file normalize [info script]]} {
    if {[llength $argv] < 2} {
        puts stderr "usage: tclsh [info script] DATABASE SYMBOL=FILE ..."
        exit 2
    }
    sqlite3 db [lindex $argv 0]
    barsdb::create db
    set h [tickmetrics::new_TSIC]
    try {
        foreach pair [lrange $argv 1 end] {
            lassign [split $pair =] symbol file
            set count [barsdb::import db $symbol $file]
            set times [barsdb::load db $symbol $h]
            set rows [barsdb::indicators db $symbol $h $times]
            puts "$symbol: $count bars from [lindex $times 0] to [lindex $times end],\
                  $rows indicator values"
        }
        db eval {
            SELECT symbol, name, time, value FROM indicators AS i
            WHERE time = (SELECT max(time) FROM indicators WHERE symbol = i.symbol)
            ORDER BY symbol, name
        } {
            puts [format "  %-8s %-6s %s %10.4f" $symbol $name $time $value]
        }
    } on error {message} {
        puts stderr $message
        exit 1
    } finally {
        tickmetrics::delete_TSIC $h
        db close
    }
}
