#!/bin/sh
# Installs what is missing (as run.sh, and the PostgreSQL server), builds and runs every suite
# against SQLite and a private PostgreSQL cluster; non-zero when anything failed.
set -e
cd "$(dirname "$0")"
scripts/install-deps.sh test
exec make test
