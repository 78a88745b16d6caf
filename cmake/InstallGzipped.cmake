# Installs a text file compressed, as Debian installs manual pages and
# changelogs, or as it is where gzip is missing. `-n` keeps the file's name
# and time out of the archive, so the result depends on its text alone.
find_program(GZIP_EXECUTABLE gzip)

function(towers_install_gzipped target source destination)
  if(NOT GZIP_EXECUTABLE)
    install(FILES ${source} DESTINATION ${destination})
    return()
  endif()
  get_filename_component(name ${source} NAME)
  set(compressed ${CMAKE_CURRENT_BINARY_DIR}/${name}.gz)
  add_custom_command(OUTPUT ${compressed}
    COMMAND ${GZIP_EXECUTABLE} -9 -n -c ${source} > ${compressed}
    DEPENDS ${source}
    COMMENT "Compressing ${name}")
  add_custom_target(${target} ALL DEPENDS ${compressed})
  install(FILES ${compressed} DESTINATION ${destination})
endfunction()
