#!/usr/bin/env bash
# The program against bad memory use and bad input: the tests under
# AddressSanitizer and UndefinedBehaviorSanitizer, valgrind over a long
# session, a minute of fuzzing; and the hardening flags in the released
# builds only (fortified calls and stack protectors change what the
# sanitizers see). It runs beside the README's stage, so the plain build
# it looks at is the one of the game alone (bare.sh, configured as the
# README's).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

cmake --preset sanitizers >"$work/asan-configure.log"
cmake --build build-asan -j 2
ctest --test-dir build-asan --output-on-failure --no-tests=error -j 2

tests/memcheck.sh build-bare/towers-unpaced

# The compiler and its sanitizer runtime (libclang-rt-14-dev) must match.
cmake --preset fuzz >"$work/fuzz-configure.log"
cmake --build build-fuzz -j 2 --target dialogue_fuzzer
# Replay every kept input (seeds and past crashers), then explore for a minute.
build-fuzz/dialogue_fuzzer -runs=0 fuzz/corpus
# libFuzzer exits non-zero on a crash, leak or timeout; the failing input is
# kept in build-fuzz/ and the whole report is shown.
mkdir -p "$work/fuzz"
logged "$work/fuzz.log" build-fuzz/dialogue_fuzzer -max_total_time=60 -max_len=512 -timeout=30 \
  -artifact_prefix=build-fuzz/ "$work/fuzz" fuzz/corpus
tail -n 1 "$work/fuzz.log"

for folder in build-asan build-fuzz; do
  present "$folder/compile_commands.json" "the compile commands of $folder"
  lacks "$folder/compile_commands.json" '_FORTIFY_SOURCE' "$folder is built with the hardening flags"
done
holds build-bare/compile_commands.json '_FORTIFY_SOURCE=2' "the release build lacks the hardening flags"
echo "hardening flags in the release build, none in the sanitizer and fuzz builds"
