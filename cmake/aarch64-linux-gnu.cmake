# Cross-compiling for 64-bit ARM Linux with Debian's cross toolchain
# (crossbuild-essential-arm64):
#   cmake --preset package-arm64
# The compiler builds against its own libc6-dev-arm64-cross; the package's
# dependencies are read off the arm64 runtime libraries (libc6:arm64,
# libstdc++6:arm64, libgcc-s1:arm64, after `dpkg --add-architecture arm64`).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR aarch64)

set(triplet aarch64-linux-gnu)
find_program(CMAKE_C_COMPILER NAMES ${triplet}-gcc-12 ${triplet}-gcc REQUIRED)
find_program(CMAKE_CXX_COMPILER NAMES ${triplet}-g++-12 ${triplet}-g++ REQUIRED)
# The host's strip cannot read an aarch64 file.
find_program(CMAKE_STRIP NAMES ${triplet}-strip REQUIRED)

set(CMAKE_FIND_ROOT_PATH /usr/${triplet})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Programs built here run under qemu-user (Debian: qemu-user-static).
find_program(CMAKE_CROSSCOMPILING_EMULATOR qemu-aarch64-static)
