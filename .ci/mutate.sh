#!/usr/bin/env bash
# Mutation testing of the page's modules outside the DOM rooms by their node
# suites, on the builds the README's lines made: `npm run mutate` fails below
# its break threshold (web/stryker.config.mjs). It is incremental, against
# the results committed in web/stryker-incremental.json: only mutants whose
# code or tests changed since are tested (doc/testing.md says how to run it
# whole and refresh that file).
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

present build/towers-unpaced "the native build of the README's test line"
present build-web/modules/towers.wasm "the WebAssembly build of the README's browser line"
if ! (cd web && TOWERS_NATIVE_BUILD="$PWD/../build" TOWERS_WEB_BUILD="$PWD/../build-web" npm run --silent mutate) >"$work/mutate.log" 2>&1; then
  cat "$work/mutate.log"
  fail "mutation testing: a run failed, or the score is below its break threshold (above)"
fi
# The score of each module, as the clear-text report's table gives it.
sed -n '/^-*|-/,/^-*|-*$/p' "$work/mutate.log"
