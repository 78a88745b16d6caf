#!/usr/bin/env bash
# The game alone, on a machine without GoogleTest or Google Benchmark: it
# builds and plays, and its test run fails, saying why (a run of no test is
# no pass).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

cmake -S . -B build-bare -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON >"$work/bare.log"
holds "$work/bare.log" 'GoogleTest not found' "the configure did not skip the tests"
holds "$work/bare.log" 'Google Benchmark not found' "the configure did not skip the benchmarks"
cmake --build build-bare -j 2
printf '3\n13\nq' | build-bare/towers-unpaced >"$work/bare.out"
holds "$work/bare.out" '^distance = 6$' "the bare build did not play a move"
if ctest --test-dir build-bare --output-on-failure --no-tests=error >"$work/bare-ctest.log" 2>&1; then
  cat "$work/bare-ctest.log"
  fail "ctest passed without GoogleTest"
fi
holds "$work/bare-ctest.log" 'GoogleTest was not found' "ctest without GoogleTest did not say why it failed"
echo "built and played without the test libraries; its test run fails, saying why"
