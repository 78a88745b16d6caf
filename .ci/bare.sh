#!/usr/bin/env bash
# The game alone, on a machine without GoogleTest, Google Benchmark or
# gettext: it builds and plays, installs its desktop entry and metadata in
# English, and its test run fails, saying why (a run of no test is no pass).
# Without gettext is as with TOWERS_TRANSLATIONS=OFF: the same branch.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

cmake -S . -B build-bare -DCMAKE_DISABLE_FIND_PACKAGE_GTest=ON \
  -DCMAKE_DISABLE_FIND_PACKAGE_benchmark=ON -DTOWERS_TRANSLATIONS=OFF >"$work/bare.log"
holds "$work/bare.log" 'GoogleTest not found' "the configure did not skip the tests"
holds "$work/bare.log" 'Google Benchmark not found' "the configure did not skip the benchmarks"
holds "$work/bare.log" 'desktop entry and the metadata: English only' "the configure did not say the desktop files stay English"
cmake --build build-bare -j 2
DESTDIR="$work/bare-stage" cmake --install build-bare >/dev/null
desktop="$work/bare-stage/usr/local/share/applications/towers.desktop"
desktop-file-validate "$desktop"
appstreamcli validate --no-net --strict "$work/bare-stage/usr/local/share/metainfo/org.example.towers.metainfo.xml"
lacks "$desktop" '^Comment\[' "the English-only desktop entry has translations"
printf '3\n13\nq' | build-bare/towers-unpaced >"$work/bare.out"
holds "$work/bare.out" '^distance = 6$' "the bare build did not play a move"
if ctest --test-dir build-bare --output-on-failure --no-tests=error >"$work/bare-ctest.log" 2>&1; then
  cat "$work/bare-ctest.log"
  fail "ctest passed without GoogleTest"
fi
holds "$work/bare-ctest.log" 'GoogleTest was not found' "ctest without GoogleTest did not say why it failed"
echo "built and played without the test libraries; its test run fails, saying why"
