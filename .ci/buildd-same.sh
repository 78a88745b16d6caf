#!/usr/bin/env bash
# The build daemon's package (buildd.sh) is the release's: built from the
# release's source package, it holds the same files, with the same modes,
# owners and bytes (the game, the metadata with every translation, the
# desktop entry), and the same control files. Only the archive's times
# may differ: sbuild's time is the changelog's, the release's the commit's.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

b="$PWD/build-artefacts"
daemon="$work/buildd"
for file in towers_1.0.0-1.dsc towers_1.0.0-1.debian.tar.xz towers_1.0.0.orig.tar.gz; do
  cmp "$daemon/source/$file" "$b/$file"
done

# Each package's listing without its times, its files, and its control
# files (the fields, the files' sums).
for which in release daemon; do
  case $which in
    release) deb="$b/towers_1.0.0-1_amd64.deb" ;;
    daemon) deb="$daemon/built/towers_1.0.0-1_amd64.deb" ;;
  esac
  dpkg-deb -c "$deb" | awk '{print $1, $2, $3, $6}' >"$work/listed-$which"
  dpkg-deb -x "$deb" "$work/files-$which"
  dpkg-deb -e "$deb" "$work/control-$which"
done
diff -u "$work/listed-release" "$work/listed-daemon"
diff -r "$work/files-release" "$work/files-daemon"
diff -r "$work/control-release" "$work/control-daemon"
echo "the build daemon's package: the release's source package, and the release package's files, bytes and fields"
