#!/usr/bin/env bash
# The release twice: in a plain clone (umask 022, C.UTF-8, UTC) and here
# (umask 002, de_DE.UTF-8, Asia/Kathmandu, a day later, with a change not
# committed, which must stay out of it); the two must be the same bytes, and
# their sums must list every artefact and the site's ZIP hold the site.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# The two side by side: much of a release is one core's work (its tests,
# packing, npm), and the two share no folder.
# The plain one from this clone, so that both are of the commit under test
# (the checkout CI started from may have moved on meanwhile).
plain="$work/plain/towers"
git clone -q "$PWD" "$plain"
(
  umask 022
  logged "$work/release-plain.log" env LANG=C.UTF-8 LC_ALL=C.UTF-8 TZ=UTC cmake -P "$plain/cmake/Release.cmake"
) &
first=$!

echo "// not committed" >>app/main.cpp
(
  umask 002
  logged "$work/release-odd.log" env LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 TZ=Asia/Kathmandu \
    faketime -f '+1d' cmake -P "$PWD/cmake/Release.cmake"
)
git checkout -q app/main.cpp
wait "$first"
holds "$work/release-odd.log" 'Uncommitted changes are not in the release' "the release did not warn of the change"

a="$plain/build-artefacts"
b="$PWD/build-artefacts"
if ! cmp "$a/SHA256SUMS" "$b/SHA256SUMS"; then
  for artefact in "$a"/*; do
    name=$(basename "$artefact")
    if ! cmp -s "$artefact" "$b/$name"; then diffoscope "$artefact" "$b/$name" || true; fi
  done
  fail "the two releases differ"
fi
(cd "$b" && sha256sum -c SHA256SUMS)
listed=$(awk '{print $2}' "$b/SHA256SUMS" | tr '\n' ' ')
expected="BUILDINFO PKGBUILD towers-1.0.0-site.zip towers-1.0.0-source.tar.gz towers-1.0.0-windows-x86_64.zip towers.html \
towers_1.0.0-1.debian.tar.xz towers_1.0.0-1.dsc towers_1.0.0-1_amd64.deb towers_1.0.0-1_arm64.deb towers_1.0.0.orig.tar.gz "
if [ "$listed" != "$expected" ]; then fail "SHA256SUMS lists: $listed"; fi
cat "$b/BUILDINFO"
echo "release: the same SHA256SUMS from both"

# The site's ZIP holds the files lib/site.json lists, no more, no fewer.
unzip -Z1 "$b/towers-1.0.0-site.zip" | grep -v '/$' | sed 's|^[^/]*/||' | sort >"$work/site-zipped"
node -e 'for (const f of require("./web/lib/site.json").files) console.log(f)' | sort | diff -u - "$work/site-zipped"
echo "site ZIP: the files of web/lib/site.json"
