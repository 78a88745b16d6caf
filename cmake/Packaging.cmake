# Packages of the installed game: `cpack -G DEB` for Debian, on Windows
# `cpack -G ZIP` (the executable, README and licence in one folder), and for
# the WebAssembly build `cpack -G ZIP` of the web page's site folder.
set(TOWERS_MAINTAINER "towers developers <maintainers@users.noreply.c-seed-991f4d0d.example>"
    CACHE STRING "Maintainer field of the package")

set(CPACK_PACKAGE_NAME towers)
set(CPACK_PACKAGE_VENDOR "towers developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-peg ring puzzle for the text console")
string(JOIN "\n" CPACK_PACKAGE_DESCRIPTION
  "Rings of sizes 1 to n (up to 12) stand on three pegs, and no ring may lie on"
  "a smaller one. Move them all onto peg 3 by typing two peg numbers, or let the"
  "game play the next move of the shortest solution, or all of it as an"
  "animation. Under every board the game shows the least number of moves still"
  "needed.")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)

if(TOWERS_WASI)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "towers-${PROJECT_VERSION}-site")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
elseif(WIN32)
  set(CPACK_GENERATOR ZIP)
  set(CPACK_PACKAGE_FILE_NAME "towers-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
  set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
else()
  set(CPACK_GENERATOR DEB)
  set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
endif()

# CPack names the architecture after the machine that packs, whatever the
# package holds; a cross build says which it is. dpkg-shlibdeps learns it
# from DEB_HOST_ARCH in the environment of cpack (cmake/Release.cmake sets it).
if(CMAKE_CROSSCOMPILING AND CMAKE_SYSTEM_NAME STREQUAL "Linux" AND CMAKE_SYSTEM_PROCESSOR STREQUAL "aarch64")
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE arm64)
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${TOWERS_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION games)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
include(CPack)
