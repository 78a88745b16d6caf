#!/usr/bin/env bash
# Output that cannot be written ends the game with status 1 and one line on
# standard error: with standard output closed, on a full disk, and on a pipe
# whose reader left while SIGPIPE is ignored (the input never ends there).
# A read that fails is the end of the input.
# Usage: tests/output_errors.sh path/to/towers-unpaced
set -uo pipefail
program=${1:?usage: $0 path/to/towers-unpaced}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

expect() { # name, status, stderr file, expected message
  local message
  message=$(cat "$3")
  if [ "$2" -ne 1 ] || [ "$message" != "towers: write error: $4" ]; then
    echo "FAIL $1: status $2, standard error: $message"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

# A library preloaded into the game would open its own file on the closed
# descriptor (libfaketime does, and a reproducibility check builds and tests
# under it): the game runs without one here.
printf '3\n13\nq' | env -u LD_PRELOAD "$program" >&- 2>"$work/closed"
expect "standard output closed" $? "$work/closed" "Bad file descriptor"

if [ -w /dev/full ]; then
  printf '3\n13\nq' | "$program" >/dev/full 2>"$work/full"
  expect "full disk" $? "$work/full" "No space left on device"
else
  echo "skip full disk: no /dev/full"
fi

# Endless Inits; the reader takes one board and leaves. timeout stops a game
# that would go on writing into the closed pipe for ever.
(
  trap '' PIPE
  { echo 3; yes i 2>/dev/null; } | timeout 60 "$program" 2>"$work/pipe" | head -c 2000 >/dev/null
  exit "${PIPESTATUS[1]}"
)
expect "pipe closed early, SIGPIPE ignored" $? "$work/pipe" "Broken pipe"

# A read that fails (standard input is a folder) is the end of the input.
"$program" </ >"$work/read" 2>&1
status=$?
if [ "$status" -ne 0 ] || [ "$(tail -c 10 "$work/read")" != $'\n... End.' ]; then
  echo "FAIL failed read: status $status, output: $(cat "$work/read")"
  failures=$((failures + 1))
else
  echo "ok   failed read ends the input"
fi

[ "$failures" -eq 0 ]
