#!/usr/bin/env bash
# Builds the Debian source package of the checked-out commit, and its binary
# package, as Debian does, into a folder of the checkout (build-deb/ unless
# named): the release's source tarball (`git archive`, which leaves debian/
# out) as towers_VERSION.orig.tar.gz, the tree unpacked from it with the
# commit's debian/ added, and dpkg-buildpackage -us -uc in that tree, which
# writes the .dsc, .debian.tar.xz, .deb, .buildinfo and .changes beside it.
# Each architecture named after the folder is then cross-built in the same
# tree, the package alone and without its tests (its programs cannot run
# here); `source` in their place stops at the source package, for a build
# elsewhere (a clean chroot's). Changes not committed are left out.
#   dist/debian-package.sh [folder [source | architecture...]]
# Needs git, dpkg-dev, debhelper, cmake, g++ and libgtest-dev; a cross
# build, Debian's cross toolchain (crossbuild-essential-ARCH) and that
# architecture's libc6, libstdc++6 and libgcc-s1, whose versions the
# package's dependencies name.
set -euo pipefail
# What is written gets the usual modes, whoever builds: the source package's
# archives record them.
umask 022
cd "$(dirname "$0")/.."
out=${1:-build-deb}
commit_time=$(git log -1 --format=%ct HEAD)

rm -rf "$out"
mkdir -p "$out/debian"
# A tree's archive stamps its files with the current time: the commit's
# instead. Extracted with the umask's modes, as root too.
git archive HEAD:debian | tar -x --no-same-owner --no-same-permissions -C "$out/debian"
find "$out/debian" -exec touch -h -d "@$commit_time" {} +
version=$(dpkg-parsechangelog -l "$out/debian/changelog" -S Version)
upstream=${version%-*}
tree="$out/towers-$upstream"
git archive --format=tar.gz --prefix="towers-$upstream/" -o "$out/towers_$upstream.orig.tar.gz" HEAD
tar -x --no-same-owner --no-same-permissions -f "$out/towers_$upstream.orig.tar.gz" -C "$out"
if [ -e "$tree/debian" ]; then
  echo "the source tarball holds debian/: it must not (.gitattributes)" >&2
  exit 1
fi
mv "$out/debian" "$tree/debian"

# The time every archive records: the commit's, unless given, as for every
# artefact of the release. No file of the tree is newer, so every later one
# is clamped to it, and so is every file where times are shifted (faketime).
SOURCE_DATE_EPOCH=${SOURCE_DATE_EPOCH:-$commit_time}
# No -dbgsym package: the release ships the stripped game alone.
DEB_BUILD_OPTIONS="noautodbgsym ${DEB_BUILD_OPTIONS:-}"
export SOURCE_DATE_EPOCH DEB_BUILD_OPTIONS
cd "$tree"
if [ "${2:-}" = source ]; then
  dpkg-buildpackage -us -uc -S
  exit 0
fi
dpkg-buildpackage -us -uc -J2
for arch in "${@:2}"; do
  DEB_BUILD_OPTIONS="$DEB_BUILD_OPTIONS nocheck" dpkg-buildpackage -us -uc -J2 -B -a "$arch" -Pnocheck
done
