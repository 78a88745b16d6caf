# Debian's hardening flags for the optimized builds of the released game on
# ELF platforms: stack protector, fortified libc calls, stack clash and
# control-flow protection (per processor), a position-independent executable,
# and read-only relocations bound at start. A distribution's package build
# (debhelper's, makepkg's) is of type None, with the distribution's own
# optimization flags: Debian 12's lack stack-clash and control-flow
# protection, so None gets these too. Debug builds stay plain, and so do
# the sanitizer and fuzzing presets (TOWERS_HARDENING=OFF): fortified calls
# and stack protectors change what the sanitizers see.
option(TOWERS_HARDENING "Build optimized configurations with Debian's hardening flags" ON)
if(NOT TOWERS_HARDENING OR WIN32 OR TOWERS_WASI OR NOT CMAKE_CXX_COMPILER_ID MATCHES "GNU|Clang")
  return()
endif()

set(optimized "$<CONFIG:Release,RelWithDebInfo,MinSizeRel,None>")
# Position-independent executables. Everything here is linked into a program,
# never into a shared library, so -fPIE serves; -fPIC (what CMake's
# POSITION_INDEPENDENT_CODE gives static libraries) would stop calls between
# the model's own functions from being inlined.
add_compile_options("$<${optimized}:-fPIE>")
add_link_options("$<${optimized}:-pie>")
add_compile_options("$<${optimized}:-fstack-protector-strong;-fstack-clash-protection>")
# Control-flow protection: CET on x86, pointer authentication and branch
# target marks on 64-bit ARM.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64|i[3-6]86")
  add_compile_options("$<${optimized}:-fcf-protection>")
elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "aarch64|arm64")
  add_compile_options("$<${optimized}:-mbranch-protection=standard>")
endif()
# A distribution's flags may name a level of their own (Arch's: 3), which
# stands alone rather than redefined.
if(NOT CMAKE_CXX_FLAGS MATCHES "_FORTIFY_SOURCE")
  add_compile_definitions("$<${optimized}:_FORTIFY_SOURCE=2>")
endif()
add_link_options("$<${optimized}:LINKER:-z,relro,-z,now>")
