#!/usr/bin/env bash
# Serves the web build's site on a free port, as a plain static host would,
# and runs the browser tests against it under a virtual display (WebKitGTK
# needs one); the server is stopped by its process id however the tests end.
# Usage: web/test/browser.sh [WEB_BUILD [NATIVE_BUILD]]  (default: build-web, build)
# TOWERS_BROWSERS picks the engines (default: "chromium firefox webkit").
set -euo pipefail
root=$(cd "$(dirname "$0")/../.." && pwd)
export TOWERS_WEB_BUILD=${1:-${TOWERS_WEB_BUILD:-$root/build-web}}
export TOWERS_NATIVE_BUILD=${2:-${TOWERS_NATIVE_BUILD:-$root/build}}
log=$(mktemp)
node "$root/web/serve.mjs" "$TOWERS_WEB_BUILD/site" 0 >"$log" &
server=$!
trap 'kill "$server" 2>/dev/null; rm -f "$log"' EXIT
for _ in $(seq 100); do
  if grep -q 'http://' "$log"; then break; fi
  sleep 0.1
done
if ! TOWERS_SITE_URL=$(grep -o 'http://[0-9.:]*/' "$log"); then
  echo "the server did not start"
  exit 1
fi
export TOWERS_SITE_URL
tests=(node --no-warnings --test ${TOWERS_TEST_PATTERN:+--test-name-pattern="$TOWERS_TEST_PATTERN"} "$root/web/test/browser.test.mjs")
if command -v xvfb-run >/dev/null; then
  xvfb-run -a "${tests[@]}"
else
  "${tests[@]}"
fi
