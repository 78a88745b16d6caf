#!/usr/bin/env bash
# clang-tidy over every folder of C++, from the plain checkout: CMake's
# Makefiles write a '$' of a path into compile_commands.json as "\$$", which
# clang-tidy takes as it stands. The compile commands need a configure only.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# run-clang-tidy names each file it checks; a pattern that matches none is a failure too.
tidy() { # build folder, file pattern, log
  local status=0 checked
  run-clang-tidy -p "$1" -quiet "$2" >"$3" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$3"
    fail "clang-tidy: findings above (status $status)"
  fi
  checked=$(grep -c '^clang-tidy' "$3" || true)
  if [ "$checked" -eq 0 ]; then
    cat "$3"
    fail "clang-tidy checked no file for $2 in $1"
  fi
  echo "clang-tidy: $checked files of $1 clean"
}
cmake -S "$here" -B "$work/tidy" >"$work/tidy-configure.log"
cmake --preset fuzz -S "$here" -B "$work/tidy-fuzz" >"$work/tidy-fuzz-configure.log"
tidy "$work/tidy" '/(pacing|tower|display|app|support|bench|tests)/' "$work/tidy.log"
tidy "$work/tidy-fuzz" '/fuzz/' "$work/tidy-fuzz.log"
