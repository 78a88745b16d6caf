#!/usr/bin/env bash
# The Arch Linux package: dist/arch/PKGBUILD built by Debian's makepkg from
# the release's source tarball, with its tests, as an unprivileged user
# (makepkg refuses root) and without a pacman database (-d; pacman itself is
# never called then), with the optimization flags Debian's makepkg.conf
# suggests; then its files, its game hardened, and the CI session giving
# the tested build's bytes.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# A folder the unprivileged user can reach and write ($work is root's).
arch=$(mktemp -d)
trap 'rm -rf "$arch"' EXIT
cp dist/arch/PKGBUILD build-artefacts/towers-1.0.0-source.tar.gz "$arch/"
sed -e 's/^#CFLAGS=/CFLAGS=/' -e 's/^#CXXFLAGS=/CXXFLAGS=/' /etc/makepkg.conf >"$arch/makepkg.conf"
holds "$arch/makepkg.conf" '^CXXFLAGS="-O2' "Debian's makepkg.conf suggests no -O2 for C++"
chown -R nobody: "$arch"
# Arch compresses its packages with zstd.
logged "$work/makepkg.log" runuser -u nobody -- env -C "$arch" HOME="$arch" PACMAN=false \
  PKGEXT=.pkg.tar.zst MAKEFLAGS=-j2 makepkg -d --config "$arch/makepkg.conf"
holds "$work/makepkg.log" 'Starting check\(\)' "makepkg ran no tests"
grep -E '^ *[0-9]+% tests passed' "$work/makepkg.log"

pkg="$arch/towers-1.0.0-1-x86_64.pkg.tar.zst"
bsdtar -tf "$pkg" | grep -v '/$' | sort >"$work/arch-files"
printf '%s\n' .BUILDINFO .MTREE .PKGINFO usr/bin/towers usr/share/applications/towers.desktop \
  usr/share/doc/towers/changelog.gz usr/share/icons/hicolor/scalable/apps/towers.svg \
  usr/share/licenses/towers/LICENSE usr/share/man/man6/towers.6.gz \
  usr/share/metainfo/org.example.towers.metainfo.xml | diff -u - "$work/arch-files"
mkdir "$work/arch-unpacked"
bsdtar -xf "$pkg" -C "$work/arch-unpacked"
cmp "$work/arch-unpacked/usr/share/licenses/towers/LICENSE" LICENSE
translated "$work/arch-unpacked/usr/share/applications/towers.desktop" \
  "$work/arch-unpacked/usr/share/metainfo/org.example.towers.metainfo.xml"
hardening-check --nocfprotection "$work/arch-unpacked/usr/bin/towers"
status=0
printf '%s' "$session" | "$work/arch-unpacked/usr/bin/towers" >"$work/arch.out" 2>"$work/arch.err" || status=$?
if [ "$status" -ne 0 ]; then fail "the Arch package's game ended with status $status"; fi
cmp "$work/arch.out" "$work/unpaced.out"
cmp "$work/arch.err" "$work/unpaced.err"
echo "Arch package: built and tested by makepkg; its files; the game hardened, giving the tested build's bytes"
