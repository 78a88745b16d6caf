#!/usr/bin/env bash
# Checks the floors of the program: each folder includes only from itself and
# the folders below it (pacing, tower, display, app), and below main and the
# console adapter no code names the process's standard streams or printf.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

floors=(pacing tower display app)
status=0
for i in "${!floors[@]}"; do
  for higher in "${floors[@]:i+1}"; do
    if grep -rn "#include \"$higher/" "${floors[i]}"; then
      echo "layers: ${floors[i]}/ includes from $higher/, a higher floor"
      status=1
    fi
  done
done

streams='\b(std::cout|std::cerr|std::clog|std::cin|printf|stdout|stderr|stdin|STDOUT_FILENO|STDERR_FILENO)\b'
if grep -rnE "$streams" pacing tower display app --include='*.?pp' \
  | grep -vE '^app/(main|standard_console)\.'; then
  echo "layers: the code above names a process stream below main and the console adapter"
  status=1
fi
if [ "$status" -eq 0 ]; then
  echo "layers: one way down; the standard streams only in main and the adapter"
fi
exit "$status"
