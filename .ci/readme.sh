#!/usr/bin/env bash
# The README's command lines as a user types them: the browser build, the
# play line and the test line (with the web page's suites), with warnings
# as errors (CI=true).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

readme '(cd web && npm ci)'
for page in index.html towers.html; do
  gzipped=$(gzip -9c "build-web/site/$page" | wc -c)
  echo "build-web/site/$page: $(wc -c <"build-web/site/$page") bytes, $gzipped gzipped"
done
if [ "$(gzip -9c build-web/site/index.html | wc -c)" -gt $((32 * 1024)) ]; then fail "the site's index.html is over 32 KB gzipped"; fi
if [ "$gzipped" -gt $((320 * 1024)) ]; then fail "towers.html is over 320 KB gzipped"; fi
# A corrected catalogue, or a change to what compiles the catalogues,
# builds the pages again.
for input in po/de.po web/lib/po.mjs web/site/language/messages.js; do
  touch "$work/stamp"
  sleep 1
  touch "$input"
  cmake --build build-web -j 2 >"$work/rebuild.log"
  if [ ! build-web/site/towers.html -nt "$work/stamp" ]; then fail "a change to $input did not build the pages again"; fi
done
echo "the pages are built again when a catalogue or what compiles it changes"

# Configured first with the web build, so that the test line's ctest runs
# the page's suites too.
cmake -S . -B build -DTOWERS_WEB_BUILD="$PWD/build-web" >"$work/configure.log"
printf '3\n13\nq' | readme 'cmake -S . -B build && cmake --build build -j 2 && ./build/towers' >"$work/play.out"
holds "$work/play.out" '^distance = 6$' "the play line did not play a move"
echo "the play line built the game and played a move"

readme 'cmake -S . -B build && cmake --build build -j 2 && ctest'
# Each module of the page by the lines its node tests reach.
(cd web && TOWERS_NATIVE_BUILD="$PWD/../build" TOWERS_WEB_BUILD="$PWD/../build-web" npm run --silent coverage) >"$work/coverage.log"
sed -n '/start of coverage report/,/end of coverage report/p' "$work/coverage.log"

# The session the later stages compare every other build's game with.
printf '%s' "$session" | build/towers-unpaced >"$work/unpaced.out" 2>"$work/unpaced.err"
echo "screenshots of a 12-ring board: build-web/screenshots/"
