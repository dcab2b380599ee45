# The manual: one doctools source, doc/tickmetrics.man, turned by tcllib's
# dtplite into the manual page tickmetrics.n and a Markdown page in
# <build>/doc/.  `make docs` builds them; `make install` builds them first and
# installs the manual page.
find_program(DTPLITE dtplite)

set(TICKMETRICS_MAN_SOURCE ${CMAKE_CURRENT_SOURCE_DIR}/doc/tickmetrics.man)
set(TICKMETRICS_DOC_DIR ${CMAKE_CURRENT_BINARY_DIR}/doc)
set(TICKMETRICS_MAN_PAGE ${TICKMETRICS_DOC_DIR}/tickmetrics.n)
set(TICKMETRICS_MARKDOWN ${TICKMETRICS_DOC_DIR}/tickmetrics.md)

if(DTPLITE)
  add_custom_command(
    OUTPUT ${TICKMETRICS_MAN_PAGE} ${TICKMETRICS_MARKDOWN}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${TICKMETRICS_DOC_DIR}
    COMMAND ${DTPLITE} -o ${TICKMETRICS_MAN_PAGE} nroff ${TICKMETRICS_MAN_SOURCE}
    COMMAND ${DTPLITE} -o ${TICKMETRICS_MARKDOWN} markdown ${TICKMETRICS_MAN_SOURCE}
    DEPENDS ${TICKMETRICS_MAN_SOURCE}
    COMMENT "Generating the manual page and its Markdown form with dtplite"
    VERBATIM)
  add_custom_target(docs DEPENDS ${TICKMETRICS_MAN_PAGE} ${TICKMETRICS_MARKDOWN})
else()
  add_custom_target(docs
    COMMAND ${CMAKE_COMMAND} -E echo "dtplite not found: install tcllib (apt-get install tcllib)"
    COMMAND ${CMAKE_COMMAND} -E false
    VERBATIM)
endif()

# The install generates the manual page when it is missing or out of date.
install(CODE "
  execute_process(COMMAND \"${CMAKE_COMMAND}\" --build \"${CMAKE_CURRENT_BINARY_DIR}\" --target docs
                  RESULT_VARIABLE docs_result)
  if(NOT docs_result EQUAL 0)
    message(FATAL_ERROR \"the manual page could not be generated (is tcllib installed?)\")
  endif()
")
install(FILES ${TICKMETRICS_MAN_PAGE} DESTINATION share/man/mann)
