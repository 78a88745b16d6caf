#!/usr/bin/env bash
# The release's Debian packages, built by dpkg-buildpackage from the source
# package: the source package (its tarball the release's, without debian/;
# lintian on both .changes, no other package built); for amd64 its files,
# folder modes, fields, hardening and no -Werror, desktop entry and
# metadata, a staged install and uninstall, a session with the installed
# game, and the autopkgtest on this machine; for arm64 the same files and
# Depends, hardening, and its game under qemu giving the amd64 bytes.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

b="$PWD/build-artefacts"
debian="build-release/debian"
tree="$debian/towers-1.0.0"
deb="$b/towers_1.0.0-1_amd64.deb"
build="$tree/obj-x86_64-linux-gnu"

# The source package: the release's tarball as it is, debian/ beside it.
cmp "$b/towers_1.0.0.orig.tar.gz" "$b/towers-1.0.0-source.tar.gz"
tar -tzf "$b/towers-1.0.0-source.tar.gz" >"$work/source-files"
lacks "$work/source-files" '^towers-1\.0\.0/debian/' "the source tarball holds debian/"
holds "$b/towers_1.0.0-1.dsc" '^Format: 3\.0 \(quilt\)$' "the source package is not 3.0 (quilt)"
# Each build made its package and nothing more (no -dbgsym): the files of
# each .changes, listed into a file first.
for arch in amd64 arm64; do
  changes="$debian/towers_1.0.0-1_$arch.changes"
  present "$changes" "the $arch build's .changes"
  sed -n '/^Files:/,/^[^ ]/s/^ .* //p' "$changes" | sort >"$work/changed-$arch"
done
printf '%s\n' towers_1.0.0-1.debian.tar.xz towers_1.0.0-1.dsc towers_1.0.0-1_amd64.buildinfo \
  towers_1.0.0-1_amd64.deb towers_1.0.0.orig.tar.gz | diff -u - "$work/changed-amd64"
printf '%s\n' towers_1.0.0-1_arm64.buildinfo towers_1.0.0-1_arm64.deb | diff -u - "$work/changed-arm64"
# lintian on each .changes checks the source package, the .buildinfo and the
# package it lists.
lintian_clean "$debian/towers_1.0.0-1_amd64.changes" "$work"
lintian_clean "$debian/towers_1.0.0-1_arm64.changes" "$work"
lintian --pedantic -I -E --show-overrides "$debian/towers_1.0.0-1_amd64.changes" >"$work/overrides.log" \
  2>"$work/lintian.err"
holds "$work/overrides.log" '^O: towers: spelling-error-in-binary seperated' "lintian shows no override of the prompt's spelling"
grep '^O: ' "$work/overrides.log"
echo "lintian: nothing but the overrides (the game's own spelling, no public address yet, no bug to close yet)"

dpkg-deb -c "$deb" >"$work/contents"
awk '$1 !~ /^d/ {print $6}' "$work/contents" | sort >"$work/files"
printf '%s\n' ./usr/games/towers ./usr/share/applications/towers.desktop \
  ./usr/share/doc/towers/changelog.Debian.gz ./usr/share/doc/towers/changelog.gz \
  ./usr/share/doc/towers/copyright ./usr/share/icons/hicolor/scalable/apps/towers.svg \
  ./usr/share/lintian/overrides/towers ./usr/share/man/man6/towers.6.gz \
  ./usr/share/metainfo/org.example.towers.metainfo.xml |
  diff -u - "$work/files"
awk '$1 ~ /^d/ && $1 != "drwxr-xr-x"' "$work/contents" >"$work/odd-modes"
if [ -s "$work/odd-modes" ]; then
  cat "$work/odd-modes"
  fail "the package holds folders of another mode than 0755"
fi
for field in Package Version Maintainer Section Depends Description; do
  if [ -z "$(dpkg-deb -f "$deb" "$field")" ]; then fail "package field $field is empty"; fi
done
dpkg-deb -f "$deb" Depends >"$work/depends"
holds "$work/depends" 'libstdc\+\+6' "Depends lacks the output of dpkg-shlibdeps"
echo "package: files, folder modes and fields as expected"

dpkg-deb -x "$deb" "$work/unpacked"
hardening-check --nocfprotection "$work/unpacked/usr/games/towers"
# Every object of ours is built with -fcf-protection; the program cannot
# show it (see objects_marked).
objects_marked "$build" 'x86 feature: IBT, SHSTK' "$work"
cmp "$work/unpacked/usr/share/doc/towers/copyright" debian/copyright
# A distribution's build never turns warnings into errors, though CI=true
# is set here (dpkg's -Werror=format-security is one warning made an error).
lacks "$build/compile_commands.json" '-Werror([^=]|$)' "the Debian build has -Werror"

translated "$work/unpacked/usr/share/applications/towers.desktop" \
  "$work/unpacked/usr/share/metainfo/org.example.towers.metainfo.xml"

# A staged install from debhelper's build folder under umask 002, and a
# session with the installed game.
(
  umask 002
  DESTDIR="$work/stage" cmake --install "$build" >"$work/install.log"
)
find "$work/stage" -type d ! -perm 0755 >"$work/modes"
if [ -s "$work/modes" ]; then
  cat "$work/modes"
  fail "the install made folders of another mode than 0755"
fi
status=0
printf '%s' "$session" | "$work/stage/usr/games/towers" >"$work/installed.out" 2>"$work/installed.err" || status=$?
if [ "$status" -ne 0 ]; then fail "the installed game ended with status $status"; fi
cmp "$work/installed.out" "$work/unpaced.out"
cmp "$work/installed.err" "$work/unpaced.err"
gzip -dc "$work/stage/usr/share/man/man6/towers.6.gz" | cmp - doc/towers.6
echo "installed game: same bytes as the tested build, every folder 0755"
DESTDIR="$work/stage" cmake -P cmake/Uninstall.cmake "$build" >"$work/uninstall.log"
find "$work/stage" -type f >"$work/left"
find "$work/stage/usr" -mindepth 2 -type d ! -path '*/share/man' >>"$work/left"
if [ -s "$work/left" ]; then
  cat "$work/left"
  fail "the uninstall left the above"
fi
echo "uninstalled: no file and no folder of its own left"

# arm64.
arm="$b/towers_1.0.0-1_arm64.deb"
armbuild="$tree/obj-aarch64-linux-gnu"
arch=$(dpkg-deb -f "$arm" Architecture)
if [ "$arch" != arm64 ]; then fail "the arm64 package says Architecture: $arch"; fi
dpkg-deb -c "$arm" | awk '$1 !~ /^d/ {print $6}' | sort | diff -u "$work/files" -
dpkg-deb -f "$arm" Depends | diff -u "$work/depends" -
dpkg-deb -x "$arm" "$work/unpacked-arm"
armgame="$work/unpacked-arm/usr/games/towers"
file "$armgame" >"$work/armfile"
holds "$work/armfile" 'ARM aarch64' "the arm64 package's game is no aarch64 program"
# Beside the game, the same files, byte for byte. Listed into a file
# first: a failure inside <(...) would go unseen.
find "$work/unpacked" -type f ! -path "$work/unpacked/usr/games/towers" -printf '%P\n' >"$work/same"
present "$work/same" "the files beside the game in the amd64 package"
mapfile -t same <"$work/same"
for f in "${same[@]}"; do cmp "$work/unpacked/$f" "$work/unpacked-arm/$f"; done
# hardening-check reads x86 code for its stack-clash and CET tests: those
# are checked as flags in the compile commands, and branch protection
# (BTI, PAC) in the objects' ELF notes.
hardening-check --nocfprotection "$armgame"
holds "$armbuild/compile_commands.json" 'fstack-clash-protection' "the arm64 build lacks stack-clash protection"
holds "$armbuild/compile_commands.json" 'mbranch-protection=standard' "the arm64 build lacks branch protection"
lacks "$armbuild/compile_commands.json" 'fcf-protection' "the arm64 build has the x86-only -fcf-protection"
objects_marked "$armbuild" 'AArch64 feature: BTI, PAC' "$work"

# The packaged (paced) game under qemu-user, which emulates every pause:
# the CI session and a game of every command, each a few rings only.
every=$'2\n12\n13\n23\n1 2\n32\n9 9\nx\ni\nr\ns\nl\n-1\n13\n1\na\nA\nL\n3\nI\nS\n'
for input in "$session" "$every"; do
  status=0
  printf '%s' "$input" | qemu-aarch64-static "$armgame" >"$work/arm.out" 2>"$work/arm.err" || status=$?
  expected_status=0
  printf '%s' "$input" | build/towers-unpaced >"$work/amd.out" 2>"$work/amd.err" || expected_status=$?
  if [ "$status" -ne "$expected_status" ]; then
    fail "the arm64 game ended with status $status, the amd64 one with $expected_status"
  fi
  cmp "$work/arm.out" "$work/amd.out"
  cmp "$work/arm.err" "$work/amd.err"
done
echo "arm64 package: Architecture arm64, the amd64 files and Depends, lintian clean, hardened; under qemu the amd64 bytes and status"

# autopkgtest with the null runner installs the package on this machine and
# tests it there: it is removed again however the test ends.
trap 'dpkg --purge towers >"$work/purge.log" 2>&1' EXIT
logged "$work/autopkgtest.log" autopkgtest "$debian/towers_1.0.0-1_amd64.changes" -- null
holds "$work/autopkgtest.log" '^sessions +PASS' "autopkgtest did not pass the sessions"
grep -m1 '^sessions ' "$work/autopkgtest.log"
echo "autopkgtest: the installed game plays the kept sessions"
