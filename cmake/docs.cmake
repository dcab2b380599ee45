# The manual: one doctools source, doc/tickmetrics.man, turned by tcllib's
# dtplite into the manual page tickmetrics.n and a Markdown page in
# <build>/doc/.  `make docs` builds them; `make install` builds them first and
# installs the manual page.
set(TICKMETRICS_MAN_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/doc/tickmetrics.man)
set(TICKMETRICS_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(TICKMETRICS_MAN_PAGE ${TICKMETRICS_DOC_DIR}/tickmetrics.n)
set(TICKMETRICS_MARKDOWN ${TICKMETRICS_DOC_DIR}/tickmetrics.md)
set(TICKMETRICS_RENDER ${CMAKE_CURRENT_SOURCE_DIR}/doc/render.cmake)

# dtplite is looked up when the pages are made, not when the build is
# configured.
add_custom_command(
  OUTPUT ${TICKMETRICS_MAN_PAGE} ${TICKMETRICS_MARKDOWN}
  COMMAND ${CMAKE_COMMAND} -DSOURCE=${TICKMETRICS_MAN_SOURCE} -DMAN_PAGE=${TICKMETRICS_MAN_PAGE}
          -DMARKDOWN=${TICKMETRICS_MARKDOWN} -P ${TICKMETRICS_RENDER}
  DEPENDS ${TICKMETRICS_MAN_SOURCE} ${TICKMETRICS_RENDER}
  COMMENT "Generating the manual page and its Markdown form with dtplite"
  VERBATIM)
add_custom_target(docs DEPENDS ${TICKMETRICS_MAN_PAGE} ${TICKMETRICS_MARKDOWN})

# The install generates the manual page when it is missing or out of date.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_CURRENT_BINARY_DIR}\" --target docs
                  RESULT_VARIABLE docs_result)
  if(NOT docs_result EQUAL 0)
    message(FATAL_ERROR \"the manual page could not be generated (is tcllib installed?)\")
  endif()
")
install(FILES ${TICKMETRICS_MAN_PAGE} DESTINATION share/man/mann)
