# gcov instrumentation of the package and its test programs (counters
# updated atomically: the thread test runs the package in eight threads):
# -DTICKMETRICS_COVERAGE=ON, used by tests/coverage.sh in a build of its own.
option(TICKMETRICS_COVERAGE "Instrument the build for line and branch coverage" OFF)
if(TICKMETRICS_COVERAGE)
  foreach(target tickmetrics_core tickmetrics_binding tickmetrics unit_tests binding_tests)
    if(TARGET ${target})
      target_compile_options(${target} PRIVATE --coverage -fprofile-update=atomic -O0)
      target_link_options(${target} PRIVATE --coverage)
    endif()
  endforeach()
endif()
