#!/usr/bin/env bash
# Starts the program of a build on the user's application folder, which lives outside the build
# tree so that `make clean` or a new build folder loses nothing:
#   scripts/run-program.sh [build-folder] [program arguments...]
# The folder is ${XDG_DATA_HOME:-~/.local/share}/marvesta (Data/, log/, Backup/, temp/,
# ConfigParam.ini); its default database is made with makedb at the first run. A database that
# an earlier version kept in the build's bin/Data is moved there once.
set -euo pipefail
build=${1:-build}
shift || true
bin="$build/bin"
base=${XDG_DATA_HOME:-}
# The XDG rule: a relative XDG_DATA_HOME is ignored.
case "$base" in /*) ;; *) base="$HOME/.local/share" ;; esac
home="$base/marvesta"
db="$home/Data/Korvane.db"
old="$bin/Data/Korvane.db"

fail() {
  echo "run: $*" >&2
  exit 1
}

# The -wal and -shm that SQLite pairs with a database by name, where they exist.
side_files() {
  local f
  for f in "$1-wal" "$1-shm"; do
    if [ -e "$f" ] || [ -L "$f" ]; then echo "$f"; fi
  done
}

# A log without its database may hold rows of a file that was moved or deleted: a database made
# or moved in beside it would take it for its own.
refuse_stray() {
  local stray
  { [ -e "$1" ] || [ -L "$1" ]; } && return 0
  stray=$(side_files "$1")
  [ -z "$stray" ] && return 0
  fail "found $(echo $stray | sed 's/ / and /') without $1: they may hold rows of a" \
       "database that was moved or deleted, and a new database would take them for its own." \
       "Put that database back beside them, or move them away if it is gone; nothing was changed."
}

# Processes of this user (all of them, for root) that hold one of the files open.
holders() {
  local f tests=()
  for f in "$@"; do
    # -lname takes a pattern: the path's own pattern characters are matched as they stand.
    tests+=(${tests[@]:+-o} -lname "$(printf '%s' "$f" | sed 's/[][*?\\]/\\&/g')")
  done
  # Processes that end meanwhile make find fail: what it found is the answer.
  { find /proc/[0-9]*/fd -mindepth 1 -maxdepth 1 \( "${tests[@]}" \) 2>/dev/null || true; } |
    cut -d/ -f3 | sort -un | tr '\n' ' ' | sed 's/ $//'
}

[ -x "$bin/marvesta" ] || fail "$bin/marvesta is missing: build first (make build)"
umask 077
mkdir -p "$home"
chmod 700 "$home"

if [ -f "$old" ] && [ ! -L "$old" ]; then
  if [ -e "$db" ] || [ -L "$db" ]; then
    echo "run: using $db; the database of an earlier version, $old, is left as it is"
  else
    refuse_stray "$db"
    oldabs="$(cd "$(dirname "$old")" && pwd -P)/Korvane.db"
    pids=$(holders "$oldabs" "$oldabs-wal" "$oldabs-shm")
    [ -z "$pids" ] || fail "$old is open in another program (process $pids): close it and run again;" \
                           "nothing was moved"
    mkdir -p "$home/Data"
    chmod 700 "$home/Data"
    # The log goes first: a move cut short leaves a log without its database, which the next run
    # refuses to make a database beside, never a database apart from its log.
    for f in $(side_files "$old"); do
      mv -n "$f" "$home/Data/$(basename "$f")"
    done
    mv -n "$old" "$db"
    [ -e "$old" ] && fail "could not move $old to $db"
    echo "run: moved the database of an earlier version, $old, to $db"
    # The rest of that folder's data goes with it, where the new folder has none of its own.
    if [ -f "$bin/ConfigParam.ini" ] && [ ! -e "$home/ConfigParam.ini" ]; then
      mv -n "$bin/ConfigParam.ini" "$home/ConfigParam.ini"
      echo "run: moved $bin/ConfigParam.ini to $home/ConfigParam.ini"
    fi
    if [ -d "$bin/Backup" ] && [ -n "$(ls -A "$bin/Backup")" ]; then
      mkdir -p "$home/Backup"
      chmod 700 "$home/Backup"
      for f in "$bin/Backup"/*; do
        [ -e "$home/Backup/$(basename "$f")" ] || mv -n "$f" "$home/Backup/"
      done
      echo "run: moved the backups of $bin/Backup to $home/Backup"
    fi
  fi
fi

# The first run makes the default database; makedb makes none beside a stray log.
refuse_stray "$db"
"$build/tools/makedb" --keep "$bin/schema/sqlite.sql" "$db" ||
  fail "could not make $db"
echo "run: application folder $home"
MARVESTA_HOME="$home" exec "$bin/marvesta" "$@"
