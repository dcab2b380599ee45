# Installation as a Tcl package: the extension and its index go into
# <prefix>/lib/tickmetrics<version>/, the manual page into
# <prefix>/share/man/mann/.
#
# Debian's tclsh looks for packages in /usr/lib and its subdirectories but
# not in /usr/local/lib, so the default prefix is /usr.  A prefix given on
# the command line (-DCMAKE_INSTALL_PREFIX, or PREFIX= to make) wins;
# DESTDIR works as usual.
# A build folder configured before this rule existed holds CMake's own
# default /usr/local; it is moved to /usr once, and a prefix set after that
# stays.
if(NOT DEFINED TICKMETRICS_PREFIX_CHOSEN)
  if(CMAKE_INSTALL_PREFIX_INITIALIZED_TO_DEFAULT OR CMAKE_INSTALL_PREFIX STREQUAL "/usr/local")
    set(CMAKE_INSTALL_PREFIX /usr CACHE PATH "Installation prefix" FORCE)
    message(STATUS "tickmetrics installs under /usr, where tclsh finds it (PREFIX= to change)")
  endif()
  set(TICKMETRICS_PREFIX_CHOSEN ON CACHE INTERNAL "The default prefix has been chosen")
endif()

set(TICKMETRICS_PACKAGE_DIR lib/tickmetrics${PROJECT_VERSION})

install(TARGETS tickmetrics LIBRARY DESTINATION ${TICKMETRICS_PACKAGE_DIR})
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/pkgIndex.tcl DESTINATION ${TICKMETRICS_PACKAGE_DIR})
