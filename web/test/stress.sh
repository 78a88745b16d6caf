#!/usr/bin/env bash
# Runs a browser suite again and again with every core kept busy, as CI's
# rows keep them, and says how many runs passed: a suite that waits for
# time instead of for what a player sees fails here first.
# Usage: web/test/stress.sh ENGINE RUNS [TEST_NAME_PATTERN]
#   (ENGINE: chromium, firefox or webkit; the builds as browser.sh takes
#   them: TOWERS_WEB_BUILD, TOWERS_NATIVE_BUILD). Each failed run's log is
#   kept, and named; the status is 1 unless every run passed.
#   TOWERS_STRESS_BUSY: how many busy loops (default: one a core).
set -euo pipefail
if [ $# -lt 2 ] || ! [[ $2 =~ ^[1-9][0-9]*$ ]]; then
  sed -n '5,9s/^# \{0,1\}//p' "$0" >&2
  exit 2
fi
engine=$1 runs=$2 pattern=${3:-}
here=$(cd "$(dirname "$0")" && pwd)
logs=$(mktemp -d "${TMPDIR:-/tmp}/towers-stress-XXXXXX")

# One busy loop a core, each in a process of its own, stopped by its id
# however the runs end.
busy=()
stop_busy() {
  if [ ${#busy[@]} -gt 0 ]; then kill "${busy[@]}" 2>/dev/null || true; fi
}
trap stop_busy EXIT
loops=${TOWERS_STRESS_BUSY:-$(nproc)}
for _ in $(seq "$loops"); do
  bash -c 'while :; do :; done' &
  busy+=($!)
done

passed=0
for run in $(seq "$runs"); do
  log="$logs/run-$run.log"
  started=$SECONDS
  if TOWERS_BROWSERS=$engine TOWERS_TEST_PATTERN=$pattern bash "$here/browser.sh" >"$log" 2>&1; then
    passed=$((passed + 1))
    echo "run $run of $runs: passed in $((SECONDS - started)) s"
    rm -f "$log"
  else
    echo "run $run of $runs: FAILED in $((SECONDS - started)) s ($log):"
    grep -E '^ *not ok' "$log" || true
  fi
done
echo "$engine: $passed of $runs runs passed beside $loops busy loops on $(nproc) cores"
if [ "$passed" -ne "$runs" ]; then exit 1; fi
rmdir "$logs" 2>/dev/null || true
