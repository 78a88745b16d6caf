# Builds every release artefact of the checked-out commit into
# build-artefacts/ and lists their SHA-256 sums in build-artefacts/SHA256SUMS:
#
#   cmake -P cmake/Release.cmake
#
# the source tarball and the Arch recipe (PKGBUILD) with its sum, the Debian
# source package made from it and the packages built from that for amd64 and
# arm64 (cross-built), the Windows
# ZIP, the self-contained web page (towers.html), the web page's site folder
# as a ZIP, and BUILDINFO, the versions of the tools the bytes depend on.
#
# The builds use the commit alone (uncommitted changes are left out, with a
# warning): dist/debian-package.sh builds the Debian packages in
# build-release/debian from the commit's tarball, which is also the
# release's; the commit's files are exported afresh into
# build-release/source, where the web build gets only the npm packages it
# ships or builds with (the terminal, esbuild), and the configure presets
# `windows` and `web` build in folders of their own under build-release/;
# every command runs with umask 022. SOURCE_DATE_EPOCH (the time every
# archive records) defaults to the commit's time, the compilers leave out
# build paths, and the ZIPs are normalised (entry times, owners) by
# Debian's strip-nondeterminism. Rebuilt from the same commit with the tools
# BUILDINFO names, in any folder, under any umask, locale or time zone, the
# artefacts have the same sums. The Debian builds' .buildinfo and .changes,
# which record the day and the locale, stay in build-release/debian.
cmake_minimum_required(VERSION 3.21)

get_filename_component(root "${CMAKE_CURRENT_LIST_DIR}/.." ABSOLUTE)
set(artefacts "${root}/build-artefacts")
set(work "${root}/build-release")
set(source "${work}/source")

find_package(Git REQUIRED)
find_program(STRIP_NONDETERMINISM strip-nondeterminism)
find_program(NPM npm)
find_program(NODE node)
if(NOT STRIP_NONDETERMINISM OR NOT NPM OR NOT NODE)
  message(FATAL_ERROR "A release needs strip-nondeterminism, node and npm "
                      "(Debian: strip-nondeterminism, nodejs, npm)")
endif()

# Runs a command with the usual umask, whatever the builder's: some archives
# record the modes their members have on disk. The command's words reach it as they are ("$@"), never re-read by
# the shell.
function(run)
  execute_process(COMMAND sh -c "umask 022 && exec \"\$@\"" sh ${ARGN}
                  WORKING_DIRECTORY "${root}" COMMAND_ERROR_IS_FATAL ANY)
endfunction()

# What `command` says of its version: its first line, in the C locale.
function(version_of variable)
  execute_process(COMMAND "${CMAKE_COMMAND}" -E env LC_ALL=C ${ARGN}
                  OUTPUT_VARIABLE said ERROR_VARIABLE said RESULT_VARIABLE failed)
  string(REGEX REPLACE "\n.*" "" said "${said}")
  if(failed OR said STREQUAL "")
    message(FATAL_ERROR "Cannot tell the version of ${ARGN}")
  endif()
  set(${variable} "${said}" PARENT_SCOPE)
endfunction()

# A value of a build's CMake cache.
function(cached variable build name)
  load_cache("${build}" READ_WITH_PREFIX cache_ ${name})
  set(${variable} "${cache_${name}}" PARENT_SCOPE)
endfunction()

# Adds "label: version" of a command to the list `tools`.
function(record label)
  version_of(said ${ARGN})
  set(tools "${tools}${label}: ${said}\n" PARENT_SCOPE)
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

execute_process(COMMAND "${GIT_EXECUTABLE}" rev-parse HEAD WORKING_DIRECTORY "${root}"
                OUTPUT_VARIABLE commit OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND "${GIT_EXECUTABLE}" status --porcelain --untracked-files=no
                WORKING_DIRECTORY "${root}" OUTPUT_VARIABLE changed COMMAND_ERROR_IS_FATAL ANY)
if(NOT changed STREQUAL "")
  message(WARNING "Uncommitted changes are not in the release of ${commit}:\n${changed}")
endif()
if("$ENV{SOURCE_DATE_EPOCH}" STREQUAL "")
  execute_process(COMMAND "${GIT_EXECUTABLE}" log -1 --format=%ct WORKING_DIRECTORY "${root}"
                  OUTPUT_VARIABLE epoch OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}")
endif()
# A ZIP entry's time is a local time: the same zone everywhere.
set(ENV{TZ} UTC)
message(STATUS "Release of ${commit}, SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}")

file(REMOVE_RECURSE "${artefacts}" "${work}")
file(MAKE_DIRECTORY "${artefacts}" "${source}")
run("${GIT_EXECUTABLE}" archive --format=tar -o "${work}/source.tar" HEAD)
file(ARCHIVE_EXTRACT INPUT "${work}/source.tar" DESTINATION "${source}")
run("${NPM}" ci --prefix "${source}/web" --omit=dev --no-audit --no-fund)

# The Debian packages: the source package and the amd64 one, then arm64's
# from the same tree.
set(debian "${work}/debian")
run(bash "${root}/dist/debian-package.sh" "${debian}" arm64)
only_file(orig "${debian}/*.orig.tar.gz")
get_filename_component(name "${orig}" NAME)
string(REGEX REPLACE "^towers_(.+)\\.orig\\.tar\\.gz$" "\\1" version "${name}")
set(tree "${debian}/towers-${version}")
only_file(dsc "${debian}/*.dsc")
only_file(debianTar "${debian}/*.debian.tar.*")
only_file(deb "${debian}/*_amd64.deb")
only_file(debArm64 "${debian}/*_arm64.deb")

foreach(preset IN ITEMS windows web)
  run("${CMAKE_COMMAND}" --preset ${preset} -S "${source}" -B "${work}/${preset}")
  run("${CMAKE_COMMAND}" --build "${work}/${preset}" -j 2)
  run("${CMAKE_CPACK_COMMAND}" --config "${work}/${preset}/CPackConfig.cmake" -B "${work}/${preset}")
endforeach()

only_file(windows "${work}/windows/*-windows-*.zip")
only_file(site "${work}/web/*-site.zip")
file(COPY "${orig}" "${dsc}" "${debianTar}" "${deb}" "${debArm64}" "${windows}" "${site}"
     DESTINATION "${artefacts}")
file(COPY_FILE "${work}/web/site/towers.html" "${artefacts}/towers.html")
foreach(zip IN ITEMS "${windows}" "${site}")
  get_filename_component(name "${zip}" NAME)
  run("${STRIP_NONDETERMINISM}" --type zip --timestamp "$ENV{SOURCE_DATE_EPOCH}" "${artefacts}/${name}")
endforeach()

# The source tarball, as git wrote it from the commit alone (its time, no
# owner, sorted): the Debian source package's .orig, byte for byte.
file(COPY_FILE "${orig}" "${artefacts}/towers-${version}-source.tar.gz")

# The Arch recipe, with the sum of that tarball in place of the SKIP that
# the tarball's own copy must hold, so that makepkg checks what it builds.
file(SHA256 "${artefacts}/towers-${version}-source.tar.gz" tarballSum)
file(READ "${source}/dist/arch/PKGBUILD" recipe)
string(REGEX REPLACE "\n# The tarball holds this file[^\n]*\n[^\n]*\nsha256sums=\\('SKIP'\\)\n"
       "\nsha256sums=('${tarballSum}')\n" released "${recipe}")
if(released STREQUAL recipe)
  message(FATAL_ERROR "dist/arch/PKGBUILD has no sha256sums=('SKIP') after its comment to write the sum in")
endif()
file(WRITE "${artefacts}/PKGBUILD" "${released}")

# BUILDINFO: every tool whose version can change the bytes above.
set(tools "")
# debhelper builds in obj-<the host's GNU type> and strips with that type's
# strip.
set(build_amd64 "${tree}/obj-x86_64-linux-gnu")
set(build_arm64 "${tree}/obj-aarch64-linux-gnu")
foreach(arch IN ITEMS amd64 arm64)
  cached(compiler "${build_${arch}}" CMAKE_CXX_COMPILER)
  record("C++ compiler (Debian ${arch})" "${compiler}" --version)
  cached(program "${build_${arch}}" CMAKE_LINKER)
  record("linker (Debian ${arch})" "${program}" --version)
  cached(program "${build_${arch}}" CMAKE_STRIP)
  record("strip (Debian ${arch})" "${program}" --version)
endforeach()
foreach(preset IN ITEMS windows web)
  cached(compiler "${work}/${preset}" CMAKE_CXX_COMPILER)
  record("C++ compiler (${preset})" "${compiler}" --version)
endforeach()
cached(program "${work}/windows" CMAKE_LINKER)
record("linker (windows)" "${program}" --version)
cached(program "${work}/web" CMAKE_CXX_COMPILER)
execute_process(COMMAND "${program}" --target=wasm32-wasi -print-prog-name=wasm-ld
                OUTPUT_VARIABLE program OUTPUT_STRIP_TRAILING_WHITESPACE)
record("linker (web)" "${program}" --version)
cached(program "${work}/web" WASM_OPT)
record("Binaryen" "${program}" --version)
foreach(tool IN ITEMS "${CMAKE_COMMAND}" "${NODE}" "${NPM}" "${GIT_EXECUTABLE}" gzip xz tar dwz
                      dpkg-buildpackage dpkg-source dpkg-deb dpkg-shlibdeps "${STRIP_NONDETERMINISM}")
  get_filename_component(name "${tool}" NAME)
  record("${name}" "${tool}" --version)
endforeach()
# The terminal's script is shipped as it is; esbuild joins the page's.
foreach(package IN ITEMS @xterm/xterm esbuild)
  file(READ "${source}/web/node_modules/${package}/package.json" manifest)
  string(JSON packageVersion GET "${manifest}" version)
  string(APPEND tools "npm package ${package}: ${packageVersion}\n")
endforeach()
# The same, and the libraries the programs are linked with, as Debian's
# packages name them.
find_program(DPKG_QUERY dpkg-query)
if(DPKG_QUERY)
  # The cross compiler builds against its own C library (the -cross
  # packages); the arm64 package's dependencies come from the :arm64 ones.
  foreach(package IN ITEMS g++-12 libc6-dev libstdc++-12-dev binutils g++-12-aarch64-linux-gnu
                          binutils-aarch64-linux-gnu libc6-dev-arm64-cross libstdc++-12-dev-arm64-cross
                          libc6:arm64 libstdc++6:arm64 libgcc-s1:arm64 g++-mingw-w64-x86-64-posix
                          mingw-w64-x86-64-dev binutils-mingw-w64-x86-64 clang-14 lld-14 wasi-libc
                          libc++-14-dev-wasm32 libc++abi-14-dev-wasm32 libclang-rt-14-dev-wasm32
                          binaryen nodejs dpkg-dev debhelper dh-strip-nondeterminism dwz
                          xz-utils tar)
    execute_process(COMMAND "${DPKG_QUERY}" -W -f=\${Version} ${package}
                    OUTPUT_VARIABLE packageVersion RESULT_VARIABLE missing ERROR_QUIET)
    if(NOT missing)
      string(APPEND tools "Debian package ${package}: ${packageVersion}\n")
    endif()
  endforeach()
endif()
file(WRITE "${artefacts}/BUILDINFO"
  "towers ${version}, commit ${commit}, SOURCE_DATE_EPOCH=$ENV{SOURCE_DATE_EPOCH}\n"
  "Built with:\n${tools}")

file(GLOB files RELATIVE "${artefacts}" "${artefacts}/*")
list(SORT files)
set(sums "")
foreach(file IN LISTS files)
  file(SHA256 "${artefacts}/${file}" sum)
  string(APPEND sums "${sum}  ${file}\n")
endforeach()
file(WRITE "${artefacts}/SHA256SUMS" "${sums}")
message(STATUS "The release, in ${artefacts}:\n${sums}")
