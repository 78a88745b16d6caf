#!/usr/bin/env bash
# The game built by clang with libc++ plays the same bytes as the GCC build.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

cmake --preset libcxx >"$work/libcxx-configure.log"
cmake --build build-libcxx -j 2
ldd build-libcxx/towers-unpaced >"$work/libcxx.ldd"
holds "$work/libcxx.ldd" 'libc\+\+\.so' "the libc++ build is not linked against libc++"
printf '%s' "$session" | build-libcxx/towers-unpaced >"$work/libcxx.out" 2>"$work/libcxx.err"
cmp "$work/libcxx.out" "$work/unpaced.out"
cmp "$work/libcxx.err" "$work/unpaced.err"
echo "libc++ build: the same bytes as the GCC build ($(wc -c <"$work/unpaced.out") bytes of output)"
