# Renders the manual with tcllib's dtplite, looked up each time this runs (so
# that installing tcllib after the build folder was made is enough):
#
#   cmake -DSOURCE=doc/tickmetrics.man -DMAN_PAGE=out/tickmetrics.n \
#         -DMARKDOWN=out/tickmetrics.md -P doc/render.cmake
cmake_minimum_required(VERSION 3.20)
find_program(DTPLITE dtplite)
if(NOT DTPLITE)
  message(FATAL_ERROR "dtplite not found: install tcllib (apt-get install -y tcllib)")
endif()
foreach(output IN ITEMS "nroff;${MAN_PAGE}" "markdown;${MARKDOWN}")
  list(GET output 0 format)
  list(GET output 1 file)
  get_filename_component(folder ${file} DIRECTORY)
  file(MAKE_DIRECTORY ${folder})
  execute_process(COMMAND ${DTPLITE} -o ${file} ${format} ${SOURCE} RESULT_VARIABLE result)
  if(NOT result EQUAL 0)
    # A half-written page must not pass for an up-to-date one.
    file(REMOVE ${MAN_PAGE} ${MARKDOWN})
    message(FATAL_ERROR "dtplite could not render ${SOURCE} as ${format}")
  endif()
endforeach()
