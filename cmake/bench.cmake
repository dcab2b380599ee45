# The benchmarks, built only when asked for (bench/run.sh): the floors module
# of the Tcl benchmark, and the calculator benchmark when Google Benchmark is
# installed.
add_library(benchfloor MODULE EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/floor.cpp)
set_target_properties(benchfloor PROPERTIES PREFIX "lib" SUFFIX ".so")
target_include_directories(benchfloor PRIVATE ${CMAKE_CURRENT_SOURCE_DIR} ${TCL_INCLUDE_DIR})
target_compile_definitions(benchfloor PRIVATE USE_TCL_STUBS)
target_link_libraries(benchfloor PRIVATE ${TCL_STUB_LIBRARY})

find_package(benchmark QUIET)
if(benchmark_FOUND)
  add_executable(calc_bench EXCLUDE_FROM_ALL ${CMAKE_CURRENT_SOURCE_DIR}/bench/calc_bench.cpp)
  target_link_libraries(calc_bench PRIVATE tickmetrics_core benchmark::benchmark)
endif()
