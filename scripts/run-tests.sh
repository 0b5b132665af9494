#!/usr/bin/env bash
# Runs every suite with CTest against a private PostgreSQL cluster that lives in a temporary
# folder for the length of the run, reached only through its local socket.
#   scripts/run-tests.sh [build-folder] [ctest options...]   e.g. scripts/run-tests.sh build -R ledgers
set -uo pipefail
build=${1:-build}
shift || true
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
tmp=$(mktemp -d /tmp/marvesta-pg.XXXXXX)
chmod 755 "$tmp"
runas=()
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root.
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
  chown postgres "$tmp"
  runas=(runuser -u postgres --)
fi
stop() {
  [ -f "$tmp/data/postmaster.pid" ] && "${runas[@]}" "$pgbin/pg_ctl" -D "$tmp/data" -m fast -w stop >/dev/null 2>&1
  rm -rf "$tmp"
}
trap stop EXIT

started=0
if [ -n "$pgbin" ] &&
   "${runas[@]}" "$pgbin/initdb" -D "$tmp/data" -U marvesta --auth=trust -E UTF8 --locale=C.UTF-8 >"$tmp/initdb.log" 2>&1 &&
   "${runas[@]}" "$pgbin/pg_ctl" -D "$tmp/data" -l "$tmp/server.log" -w \
      -o "-c listen_addresses='' -c unix_socket_directories='$tmp' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
      start >/dev/null 2>&1; then
  started=1
  export MARVESTA_PG_HOST="$tmp" MARVESTA_PG_PORT=5432 MARVESTA_PG_USER=marvesta
  echo "PostgreSQL test cluster on $tmp"
else
  echo "warning: could not start a PostgreSQL test cluster; PostgreSQL suites will skip (or fail under CI=true)"
  cat "$tmp"/*.log 2>/dev/null | tail -n 20
fi

export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" "$@"
rc=$?
[ $started -eq 1 ] || [ "${CI:-}" != "true" ] || rc=1
exit $rc
