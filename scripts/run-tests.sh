#!/usr/bin/env bash
# Runs every suite with CTest against a private PostgreSQL cluster that lives in a temporary
# folder for the length of the run, reached only through its local socket. It first installs
# what the suites need and is missing (the PostgreSQL server, the tools that read exports), as
# the test command does, so it works on a machine set up by the run command.
#   scripts/run-tests.sh [build-folder] [ctest options...]   e.g. scripts/run-tests.sh build -R ledgers
set -uo pipefail
build=${1:-build}
shift || true
here=$(dirname "$0")
"$here/install-deps.sh" test || exit 1
. "$here/pg-cluster.sh"
start_pg_cluster
[ $pg_started -eq 1 ] || echo "PostgreSQL suites will skip (or fail under CI=true)"

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
rc=$?
[ $pg_started -eq 1 ] || [ "${CI:-}" != "true" ] || rc=1
exit $rc
