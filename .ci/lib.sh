# shellcheck shell=bash
# Shared by .ci/run and its stage scripts (sourced, never run). Every check
# fails the run with a sentence that says what was wrong: one way to fail,
# one way to look into a file, one lintian check and one object-mark check.
# A check is a command of its own (set -e sees a failure inside `a && b`
# only in its last command), and no pipe ends in `grep -q` (which can leave
# the writer to die of SIGPIPE, failing the pipe under pipefail).

# Ends the run, saying why.
fail() { # sentence
  echo "check failed: $1" >&2
  exit 1
}

# Fails unless the file holds the pattern.
holds() { # file, extended regular expression, what it means when it does not
  if ! grep -Eq -- "$2" "$1"; then fail "$3"; fi
}

# Fails if the file holds the pattern.
lacks() { # file, extended regular expression, what it means when it does
  if grep -Eq -- "$2" "$1"; then fail "$3"; fi
}

# Fails unless the file exists and is not empty (grep's status 2 for a
# missing file would read as "not found").
present() { # file, what it is
  if [ ! -s "$1" ]; then fail "$2: $1 is missing or empty"; fi
}

# Runs a command with its output in a log, shown only if it fails.
logged() { # log, command...
  local log=$1
  shift
  if ! "$@" >"$log" 2>&1; then
    cat "$log"
    fail "$* (its output above)"
  fi
}

# Runs a command line of the README, found by its beginning, through bash -c
# (whose status is that of the first command of an && list that fails). The
# line is looked up in an assignment of its own: a failing $(...) inside
# another command's arguments would go unnoticed, and bash -c "" passes.
readme() { # the line's start, as a fixed string
  local line
  line=$(readme_line "$1")
  bash -c "$line"
}

# Prints that line of the README.
readme_line() { # the line's start, as a fixed string
  local line
  if ! line=$(grep -m1 -F -- "    $1" README.md); then fail "the README has no line beginning: $1"; fi
  echo "${line#    }"
}

# lintian with every tag, pedantic and experimental included, finds nothing.
# Its standard error holds only its warning about running as root, unless
# it fails.
lintian_clean() { # package or .changes, a scratch folder
  local log="$2/lintian.log" status=0
  lintian --pedantic -I -E "$1" >"$log" 2>"$log.err" || status=$?
  if [ "$status" -ne 0 ] || [ -s "$log" ]; then
    cat "$log" "$log.err"
    fail "lintian on $(basename "$1"): status $status, tags above"
  fi
}

# A package's desktop entry and metadata are valid and translated into
# every language of po/LINGUAS, the metadata's keywords too (which msgfmt
# translates only with appstream's gettext rules).
translated() { # desktop entry, metadata: both valid, each in every language of po/LINGUAS
  desktop-file-validate "$1"
  # The program's name is the same in every language.
  lacks "$1" '^Name\[' "the desktop entry translates its Name"
  appstreamcli validate --no-net --strict "$2"
  if grep -E '<name xml:lang=' "$2" | grep -Ev '>towers</name>'; then fail "the metadata translates the program's name"; fi
  local code
  while read -r code; do
    case $code in '' | '#'*) continue ;; esac
    holds "$1" "^Keywords\\[$code\\]=" "the desktop entry has no Keywords in $code"
    holds "$1" "^Comment\\[$code\\]=" "the desktop entry has no Comment in $code"
    holds "$2" "<summary xml:lang=\"$code\">" "the metadata has no summary in $code"
    holds "$2" "<p xml:lang=\"$code\">" "the metadata has no description in $code"
    holds "$2" "<keyword xml:lang=\"$code\">" "the metadata has no keyword in $code"
  done <po/LINGUAS
}

# Every object file of ours in a build folder carries the ELF note (Debian
# 12's own start files carry none, so the linked program cannot show it).
objects_marked() { # build folder, the note as readelf -n prints it, a scratch folder
  local objects object
  mapfile -t objects < <(find "$1" -name '*.o' -path '*CMakeFiles*')
  if [ ${#objects[@]} -eq 0 ]; then fail "no object files under $1"; fi
  for object in "${objects[@]}"; do
    readelf -n "$object" >"$3/notes"
    holds "$3/notes" "$2" "not marked '$2': $object"
  done
  echo "every object under $1 is marked: $2"
}

# What .ci/run hands each stage: a scratch folder, the checkout CI was
# started from, and the session every build's game must play alike. A
# stage runs only under .ci/run.
work=${work:-}
here=${here:-}
session=${session:-}
if [ "$(basename "$0")" != run ] && [ -z "$work" ]; then fail "$0 is a stage of .ci/run: run that"; fi
