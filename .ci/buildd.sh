#!/usr/bin/env bash
# The package as Debian's build daemons build it: the commit's source
# package (dist/debian-package.sh's, the release's) built by sbuild in a
# clean bookworm chroot that mmdebstrap makes from this machine's Debian
# archive, with its essential and required packages alone, so that sbuild
# installs build-essential and the Build-Depends and nothing else; then
# piuparts installs, removes and purges that package in the same chroot
# and must find nothing left. buildd-same.sh compares the package with the
# release's. The run starts this stage beside all others (it takes the
# longest) and the chroot is made once, here.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

daemon="$work/buildd"
tarball="$daemon/bookworm.tar.gz"
mkdir -p "$daemon/built"

# The machine's configured Debian archive: every sources file that names
# the release.
sources=()
for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list /etc/apt/sources.list.d/*.sources; do
  if [ -f "$file" ] && grep -Eq '(^|[[:space:]])bookworm([[:space:]]|$)' "$file"; then sources+=("$file"); fi
done
if [ ${#sources[@]} -eq 0 ]; then fail "no apt sources file of this machine names bookworm"; fi
echo "the chroot's archive: ${sources[*]}"
# dpkg in the chroot without its syncs: every chroot made from the tarball
# is thrown away after one use, and on this machine's file system the
# syncs of a hundred packages' installs take minutes. gzip, since piuparts
# reads no other.
logged "$work/mmdebstrap.log" mmdebstrap --mode=root --variant=minbase --dpkgopt=force-unsafe-io \
  bookworm "$tarball" "${sources[@]}"

logged "$work/buildd-source.log" bash dist/debian-package.sh "$daemon/source" source
dsc="$daemon/source/towers_1.0.0-1.dsc"
present "$dsc" "the source package"

# sbuild unpacks the chroot in /tmp, which root's subordinate ids can
# reach ($work they cannot), and removes it however the build ends.
status=0
(cd "$daemon/built" && sbuild --chroot-mode=unshare --chroot="$tarball" \
  --dist=bookworm --arch=amd64 --jobs=3 --nolog --no-run-lintian --no-run-piuparts --no-run-autopkgtest \
  "$dsc") >"$work/sbuild.log" 2>&1 </dev/null || status=$?
if [ "$status" -ne 0 ]; then
  cat "$work/sbuild.log"
  fail "sbuild ended with status $status (its log above)"
fi
holds "$work/sbuild.log" '^Status: successful$' "sbuild did not report a successful build"
grep -E '^(Install|Build|Package)-Time:' "$work/sbuild.log"
present "$daemon/built/towers_1.0.0-1_amd64.deb" "the package sbuild built"
echo "sbuild: built in the clean chroot from the Build-Depends alone"

logged "$work/piuparts.log" piuparts --basetgz="$tarball" --distribution=bookworm --keep-sources-list \
  --tmpdir="$daemon" "$daemon/built/towers_1.0.0-1_amd64.deb"
holds "$work/piuparts.log" 'PASS: All tests' "piuparts did not pass"
echo "piuparts: installed, removed and purged in the clean chroot, nothing left"
