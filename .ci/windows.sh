#!/usr/bin/env bash
# The release's Windows build: an executable without debug sections, its
# ZIP, and a session under wine giving the Linux build's text.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

windows=build-release/windows
if [ "$(head -c 2 "$windows/towers.exe")" != MZ ]; then fail "$windows/towers.exe is no Windows executable"; fi
x86_64-w64-mingw32-objdump -h "$windows/towers.exe" >"$work/sections"
lacks "$work/sections" '\.debug' "the release .exe carries debug sections"
echo "towers.exe: $(wc -c <"$windows/towers.exe") bytes, no debug sections"
zip="$PWD/build-artefacts/towers-1.0.0-windows-x86_64.zip"
unzip -Z1 "$zip" | grep -v '/$' | sort >"$work/zipped"
printf '%s\n' towers-1.0.0-windows-x86_64/LICENSE.txt towers-1.0.0-windows-x86_64/README.md \
  towers-1.0.0-windows-x86_64/towers.exe | diff -u - "$work/zipped"
echo "the ZIP: the executable, README and licence"
export WINEDEBUG=-all WINEPREFIX="$work/wine"
wineboot --init >/dev/null 2>&1 || true
status=0
printf '%s' "$session" | wine "$windows/towers-unpaced.exe" >"$work/wine.out" 2>"$work/wine.err" || status=$?
if [ "$status" -ne 0 ]; then fail "towers-unpaced.exe ended with status $status"; fi
# Windows writes CRLF line ends; the text is otherwise the same.
tr -d '\r' <"$work/wine.out" | cmp - "$work/unpaced.out"
tr -d '\r' <"$work/wine.err" | cmp - "$work/unpaced.err"
echo "towers-unpaced.exe under wine: the same text as the Linux build, apart from CRLF"
