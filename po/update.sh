#!/usr/bin/env bash
# Makes po/towers.pot afresh from its sources (the page's messages, the
# desktop entry, the AppStream metadata) and merges it into every
# catalogue, whose new or changed messages then wait for their translator.
# The desktop entry's Name is the program's name, the same in every
# language, so it is not offered for translation. Needs gettext and node
# (with web/'s npm packages). With --check it only says whether the
# template is as its sources make it.
set -euo pipefail
cd "$(dirname "$0")/.."
made=$(mktemp -d)
trap 'rm -rf "$made"' EXIT

node web/lib/pot.mjs >"$made/page.pot"
xgettext --from-code=UTF-8 --language=Desktop -k -kGenericName -kComment -kKeywords \
  --omit-header -o "$made/desktop.pot" dist/towers.desktop
xgettext --from-code=UTF-8 --its=/usr/share/gettext/its/metainfo.its \
  --omit-header -o "$made/metainfo.pot" dist/towers.metainfo.xml.in
msgcat --use-first "$made/page.pot" "$made/desktop.pot" "$made/metainfo.pot" -o "$made/towers.pot"

if [ "${1:-}" = --check ]; then
  if ! diff -u po/towers.pot "$made/towers.pot"; then
    echo "po/towers.pot is not what its sources make: run po/update.sh" >&2
    exit 1
  fi
  exit 0
fi
cp "$made/towers.pot" po/towers.pot
while read -r code; do
  case $code in '' | '#'*) continue ;; esac
  if [ -f "po/$code.po" ]; then
    msgmerge --quiet --update --backup=none --no-fuzzy-matching --no-wrap "po/$code.po" po/towers.pot
  else
    msginit --no-translator --no-wrap --locale="$code.UTF-8" -i po/towers.pot -o "po/$code.po"
  fi
done <po/LINGUAS
