#!/usr/bin/env bash
# Plays every session of tests/sessions/ (NAME.in) through a game and
# compares its standard output and standard error, byte for byte, with
# NAME.out and NAME.err, and its status with 0. ctest runs it on the build's
# unpaced twin; the Debian package's autopkgtest on the installed game. The
# sessions stay short: the installed game busy-waits at every turn and move.
# After a deliberate change of the game's text, record a session anew with
#   build/towers-unpaced <tests/sessions/NAME.in >tests/sessions/NAME.out 2>tests/sessions/NAME.err
# Usage: tests/sessions.sh path/to/towers
set -euo pipefail
game=${1:?usage: $0 path/to/towers}
sessions="$(dirname "$0")/sessions"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

shopt -s nullglob
inputs=("$sessions"/*.in)
if [ ${#inputs[@]} -eq 0 ]; then
  echo "no sessions in $sessions" >&2
  exit 1
fi
passed=0
failed=0
for input in "${inputs[@]}"; do
  name=$(basename "$input" .in)
  status=0
  "$game" <"$input" >"$work/out" 2>"$work/err" || status=$?
  if [ "$status" -eq 0 ] && cmp "$sessions/$name.out" "$work/out" && cmp "$sessions/$name.err" "$work/err"; then
    echo "ok   $name"
    passed=$((passed + 1))
  else
    echo "FAIL $name: status $status"
    failed=$((failed + 1))
  fi
done
echo "$passed passed, $failed failed"
if [ "$failed" -ne 0 ]; then exit 1; fi
