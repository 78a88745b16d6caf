# Installs a text file compressed, as Debian installs manual pages and
# changelogs, or as it is where gzip is missing. `-n` keeps the file's name
# and time out of the archive, so the result depends on its text alone.
#
# The file is compressed when it is installed, not as a build step: CMake
# takes no build output whose path holds a '#', and a checkout may lie in
# any folder. Every path goes to gzip as an argument of its own, never
# through a shell.
find_program(GZIP_EXECUTABLE gzip)

function(towers_install_gzipped source destination)
  if(NOT GZIP_EXECUTABLE)
    install(FILES "${source}" DESTINATION "${destination}")
    return()
  endif()
  get_filename_component(name "${source}" NAME)
  set(compressed "${CMAKE_CURRENT_BINARY_DIR}/${name}.gz")
  # Bracket arguments: the paths are taken as they stand, whatever they hold.
  install(CODE "execute_process(COMMAND [==[${GZIP_EXECUTABLE}]==] -9 -n -c [==[${source}]==]
                  OUTPUT_FILE [==[${compressed}]==] COMMAND_ERROR_IS_FATAL ANY)")
  install(FILES "${compressed}" DESTINATION "${destination}")
endfunction()
