#!/usr/bin/env bash
# Runs a long session under valgrind memcheck: 1,000 Level-and-new-count
# cycles with Resets and moves, then an Auto. Any memory error or any byte
# still held at exit fails it.
# Usage: tests/memcheck.sh path/to/towers-unpaced
set -euo pipefail
program=${1:?usage: $0 path/to/towers-unpaced}

session() {
  printf '3\n'
  for i in $(seq 0 999); do
    printf 'L%d\nr 13 21 i 12\n' $((i % 12 + 1))
  done
  printf 'L12\nr s a q\n'
}

report=$(mktemp)
trap 'rm -f "$report"' EXIT
status=0
session | valgrind --quiet --error-exitcode=99 --leak-check=full --show-leak-kinds=all \
  --errors-for-leak-kinds=all "$program" >/dev/null 2>"$report" || status=$?
# The game's own illegal-move messages share standard error; show the rest.
grep -v -e '^\.\.\. Illegal move! ' "$report" || true
if [ "$status" -ne 0 ]; then
  echo "memcheck: FAILED (status $status)"
  exit 1
fi
echo "memcheck: clean (no error, no byte lost)"
