# Builds whose bytes depend on the sources alone: no build folder in what the
# compiler writes (file names in objects and any debug information are made
# relative to the source and build folders), and on Windows no link time in
# the executable's header. A distribution's package build (None) is a
# release too: Debian's own path map is dropped where the path holds a blank
# or other characters it deems unsafe. Debug builds keep their full paths for
# debuggers.
if(CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  set(released "$<CONFIG:Release,MinSizeRel,None>")
  add_compile_options("$<${released}:-ffile-prefix-map=${PROJECT_SOURCE_DIR}/=>"
                      "$<${released}:-ffile-prefix-map=${PROJECT_BINARY_DIR}/=>")
endif()
if(MINGW)
  add_link_options(LINKER:--no-insert-timestamp)
endif()
