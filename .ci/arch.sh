#!/usr/bin/env bash
# The Arch Linux package: the README's lines run as written, by an
# unprivileged user (makepkg refuses root) in a fresh clone of the commit,
# building dist/arch/PKGBUILD with its tests from the tarball the first
# line packs, which must be the release's; with the optimization flags
# Debian's makepkg.conf suggests, and a pacman that finds every dependency
# installed (.ci/run installed them as Debian packages; pacman has no
# database here). Then the package's files, its game hardened and built
# without -Werror (CI=true is set), the CI session giving the tested
# build's bytes, and the release's own PKGBUILD checking the release's
# tarball against the sum written in it.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

# A folder the unprivileged user can reach and write ($work is root's): its
# home, with the user's makepkg.conf, and the clone.
arch=$(mktemp -d)
trap 'rm -rf "$arch"' EXIT
git clone -q "$PWD" "$arch/towers"
sed -e 's/^#CFLAGS=/CFLAGS=/' -e 's/^#CXXFLAGS=/CXXFLAGS=/' /etc/makepkg.conf >"$arch/.makepkg.conf"
holds "$arch/.makepkg.conf" '^CXXFLAGS="-O2' "Debian's makepkg.conf suggests no -O2 for C++"
# Arch compresses its packages with zstd.
echo 'PKGEXT=.pkg.tar.zst' >>"$arch/.makepkg.conf"
mkdir "$arch/release"
cp build-artefacts/PKGBUILD build-artefacts/towers-1.0.0-source.tar.gz "$arch/release/"
chown -R nobody: "$arch"
as_user() { # folder, command...
  local folder=$1
  shift
  runuser -u nobody -- env -C "$folder" HOME="$arch" PACMAN=true MAKEFLAGS=-j2 "$@"
}

build=$(readme_line 'mkdir -p build-arch')
logged "$work/makepkg.log" as_user "$arch/towers" bash -c "$build"
holds "$work/makepkg.log" 'Starting check\(\)' "makepkg ran no tests"
grep -E '^ *[0-9]+% tests passed' "$work/makepkg.log"
cmp "$arch/towers/build-arch/towers-1.0.0-source.tar.gz" build-artefacts/towers-1.0.0-source.tar.gz
lacks "$arch/towers/build-arch/src/build/compile_commands.json" '-Werror([^=]|$)' "makepkg built with -Werror"
install=$(readme_line 'sudo pacman -U ')
pkg="$arch/towers/${install#sudo pacman -U }"
present "$pkg" "the package the README installs"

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
echo "Arch package: the README's lines built and tested it; its files; the game hardened, giving the tested build's bytes"

# The release's PKGBUILD is the repository's with the tarball's sum in
# place of SKIP (and of the comment on it), which makepkg checks.
status=0
diff dist/arch/PKGBUILD build-artefacts/PKGBUILD >"$work/pkgbuild.diff" || status=$?
if [ "$status" -ne 1 ]; then fail "the release's PKGBUILD is the repository's (diff status $status)"; fi
sum=$(sha256sum build-artefacts/towers-1.0.0-source.tar.gz)
grep '^>' "$work/pkgbuild.diff" >"$work/pkgbuild.added"
echo "> sha256sums=('${sum%% *}')" | diff -u - "$work/pkgbuild.added"
logged "$work/verify.log" as_user "$arch/release" makepkg --verifysource
holds "$work/verify.log" 'towers-1\.0\.0-source\.tar\.gz \.\.\. Passed' "makepkg did not check the release's tarball"
echo "the release's PKGBUILD: the tarball's sum, checked by makepkg"
