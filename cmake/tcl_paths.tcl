# Run by the build's configuration with the chosen tclsh: prints that Tcl's
# version, its major version, its executable, and the folders of its headers
# and libraries, as a CMake list.
puts [join [list [info tclversion] [lindex [split [info tclversion] .] 0] \
                [info nameofexecutable] [tcl::pkgconfig get includedir,install] \
                [tcl::pkgconfig get libdir,install]] ";"]
