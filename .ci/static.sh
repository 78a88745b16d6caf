#!/usr/bin/env bash
# The checks that need no build, cheapest first, so that a line laid out
# otherwise or a script's slip fails CI within minutes: layout, shell
# scripts, the page's JavaScript (ESLint, TypeScript's checker), cppcheck,
# the manual page, and the list of the site's files.
set -euo pipefail
# shellcheck source=lib.sh
source "$(dirname "$0")/lib.sh"

git ls-files -z '*.cpp' '*.hpp' | xargs -0 clang-format --dry-run -Werror
echo "clang-format: clean"

shellcheck -x -P SCRIPTDIR .ci/run .ci/check .ci/*.sh tests/*.sh web/test/*.sh dist/*.sh po/*.sh
# A PKGBUILD's variables are read by makepkg, which also sets $pkgdir.
shellcheck -s bash -e SC2034,SC2154 dist/arch/PKGBUILD
echo "shellcheck: clean"

# Its npm ci installs what ESLint and the browser tests need, once; the
# benchmarks' packages (Lighthouse) are web/bench's own, not installed here.
logged "$work/npm-ci.log" bash -c 'cd web && npm ci'
(cd web && node_modules/.bin/eslint .)
echo "eslint: clean"
(cd web && node_modules/.bin/tsc -p .)
# The check must refuse a kind that no union names: a fixture of two.
if misspelled=$(cd web && node_modules/.bin/tsc -p test/types); then
  fail "tsc passed the misspelled kinds of web/test/types"
fi
case $misspelled in
  *TS2367*TS2322*) ;;
  *)
    echo "$misspelled"
    fail "tsc failed web/test/types, but not on its misspelled kinds"
    ;;
esac
echo "tsc: clean, and a misspelled kind fails it"
bash po/update.sh --check
(cd web && node lib/check-po.mjs)
echo "translations: the template as its sources make it; every catalogue complete against it"

cppcheck --std=c++20 --language=c++ --enable=warning,style,performance,portability \
  --error-exitcode=1 --inline-suppr --quiet -I . pacing tower display app support fuzz bench
echo "cppcheck: clean"

lint=$(groff -man -ww -z doc/towers.6 2>&1)
if [ -n "$lint" ]; then
  echo "$lint"
  fail "the manual page has warnings"
fi
echo "manual page: no warnings"

# The site's list: what the build writes and what the offline copy keeps.
node .ci/site-list.mjs
