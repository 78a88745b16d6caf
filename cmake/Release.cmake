# Builds every release artefact of the checked-out commit into
# build-artefacts/ and lists their SHA-256 sums in build-artefacts/SHA256SUMS:
#
#   cmake -P cmake/Release.cmake
#
# the Debian package, the Windows ZIP, the self-contained web page
# (towers.html), the web page's site folder as a ZIP, and a source archive.
# The builds use the configure presets `package`, `windows` and `web`, in
# folders of their own under build-release/, made afresh.
#
# The artefacts depend on the commit alone: SOURCE_DATE_EPOCH (the time every
# archive records) defaults to the commit's time, the compilers are told to
# leave out build paths, and the ZIPs are normalised (entry times, owners) by
# Debian's strip-nondeterminism. Rebuilt anywhere, they have the same sums.
cmake_minimum_required(VERSION 3.21)

get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(artefacts "${root}/build-artefacts")
set(work "${root}/build-release")

find_package(Git REQUIRED)
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
find_program(NPM npm)
if(NOT STRIP_NONDETERMINISM OR NOT NPM)
  message(FATAL_ERROR "A release needs strip-nondeterminism and npm (Debian: strip-nondeterminism, npm)")
endif()

function(run)
  execute_process(COMMAND ${ARGN} WORKING_DIRECTORY "${root}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# The one file that `pattern` matches, or a stop.
function(only_file variable pattern)
  file(GLOB found "${pattern}")
  list(LENGTH found count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "Expected one file for ${pattern}, found: ${found}")
  endif()
  set(${variable} "${found}" PARENT_SCOPE)
endfunction()

if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct WORKING_DIRECTORY "${root}"
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# A ZIP entry's time is a local time: the same zone everywhere.
set(ENV{TZ} UTC)
message(STATUS "Release of SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")

file(REMOVE_RECURSE "${artefacts}" "${work}")
file(MAKE_DIRECTORY "${artefacts}")
run("${NPM}" ci --prefix web --no-audit --no-fund)

foreach(preset IN ITEMS package windows web)
  run("${CMAKE_COMMAND}" --preset ${preset} -B "${work}/${preset}")
  run("${CMAKE_COMMAND}" --build "${work}/${preset}" -j 2)
  run("${CMAKE_CPACK_COMMAND}" --config "${work}/${preset}/CPackConfig.cmake" -B "${work}/${preset}")
endforeach()

only_file(deb "${work}/package/*.deb")
only_file(windows "${work}/windows/*-windows-*.zip")
only_file(site "${work}/web/*-site.zip")
file(COPY "${deb}" "${windows}" "${site}" DESTINATION "${artefacts}")
file(COPY_FILE "${work}/web/site/index.html" "${artefacts}/towers.html")
foreach(zip IN ITEMS "${windows}" "${site}")
  get_filename_component(name "${zip}" NAME)
  run("${STRIP_NONDETERMINISM}" --type zip --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${artefacts}/${name}")
endforeach()

# git writes the archive from the commit alone: its time, no owner, sorted.
get_filename_component(name "${deb}" NAME)
string(REGEX REPLACE "^towers_([^_]+)_.*" "\\1" version "${name}")
run("${GIT_EXECUTABLE}" archive --format=tar.gz --prefix=towers-${version}/
    -o "${artefacts}/towers-${version}-source.tar.gz" HEAD)

file(GLOB files RELATIVE "${artefacts}" "${artefacts}/*")
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 "${artefacts}/${file}" sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${artefacts}/SHA256SUMS" "${sums}")
message(STATUS "The release, in ${artefacts}:\n${sums}")
