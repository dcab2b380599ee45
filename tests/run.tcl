# Runs one test file and exits non-zero when any of its tests failed.
set ::tickmetrics_failed 0
set file [lindex $argv 0]
set argv {}
source $file
exit $::tickmetrics_failed
