# Removes what `cmake --install` put in place, as the build folder's
# install_manifest.txt lists it, and then every folder that this leaves
# empty, up to the prefix's own folders (bin, games, share, share/man and the
# like stay, empty or not):
#
#   cmake -P cmake/Uninstall.cmake BUILD_FOLDER
#
# DESTDIR is honoured as the install honoured it. A script, not a build
# target: CMake makes no target in a folder whose path holds a '#'.
cmake_minimum_required(VERSION 3.20)

if(NOT CMAKE_ARGC EQUAL 4)
  message(FATAL_ERROR "usage: cmake -P cmake/Uninstall.cmake BUILD_FOLDER")
endif()
get_filename_component(build "${CMAKE_ARGV3}" ABSOLUTE)
set(MANIFEST "${build}/install_manifest.txt")
if(NOT EXISTS "${build}/CMakeCache.txt")
  message(FATAL_ERROR "${build} is no build folder")
endif()
load_cache("${build}" READ_WITH_PREFIX cache_ CMAKE_INSTALL_PREFIX)
set(PREFIX "${cache_CMAKE_INSTALL_PREFIX}")
if(NOT EXISTS "${MANIFEST}")
  message(FATAL_ERROR "Nothing to uninstall: ${MANIFEST} is missing (run cmake --install first)")
endif()
set(destination "$ENV{DESTDIR}${PREFIX}")
file(STRINGS "${MANIFEST}" installed)
set(folders "")
foreach(file IN LISTS installed)
  set(file "$ENV{DESTDIR}${file}")
  if(EXISTS "${file}" OR IS_SYMLINK "${file}")
    message(STATUS "Removing: ${file}")
    file(REMOVE "${file}")
  endif()
  get_filename_component(folder "${file}" DIRECTORY)
  list(APPEND folders "${folder}")
endforeach()

# A folder is the prefix's own when it is the prefix, one level below it, or
# the manual's root.
function(kept folder result)
  file(RELATIVE_PATH below "${destination}" "${folder}")
  if(below STREQUAL "" OR below MATCHES "^\\.\\." OR NOT below MATCHES "/" OR below STREQUAL "share/man")
    set(${result} TRUE PARENT_SCOPE)
  else()
    set(${result} FALSE PARENT_SCOPE)
  endif()
endfunction()

list(REMOVE_DUPLICATES folders)
foreach(folder IN LISTS folders)
  while(IS_DIRECTORY "${folder}")
    kept("${folder}" stop)
    file(GLOB left "${folder}/*" "${folder}/.*")
    if(stop OR left)
      break()
    endif()
    message(STATUS "Removing the empty folder: ${folder}")
    file(REMOVE_RECURSE "${folder}")
    get_filename_component(folder "${folder}" DIRECTORY)
  endwhile()
endforeach()
