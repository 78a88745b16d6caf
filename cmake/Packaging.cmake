# The ZIPs CPack makes: on Windows `cpack -G ZIP` (the executable, README and
# licence in one folder), and for the WebAssembly build `cpack -G ZIP` of the
# web page's site folder. The Debian package is built from debian/ by
# dpkg-buildpackage (dist/debian-package.sh), the Arch one by makepkg
# (dist/arch/PKGBUILD).
if(NOT WIN32 AND NOT TOWERS_WASI)
  return()
endif()

set(CPACK_PACKAGE_NAME towers)
set(CPACK_PACKAGE_VENDOR "towers developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "three-peg ring puzzle for the text console")
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS ${CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS})
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_GENERATOR ZIP)
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY ON)
if(TOWERS_WASI)
  set(CPACK_PACKAGE_FILE_NAME "towers-${PROJECT_VERSION}-site")
else()
  set(CPACK_PACKAGE_FILE_NAME "towers-${PROJECT_VERSION}-windows-${CMAKE_SYSTEM_PROCESSOR}")
endif()
include(CPack)
