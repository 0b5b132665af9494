# Sourced by run-tests.sh and run-benchmarks.sh: a private PostgreSQL cluster in a temporary
# folder for the length of the run, reached only through its local socket. After
# start_pg_cluster, pg_started is 1 and MARVESTA_PG_HOST/_PORT/_USER name it, or pg_started is 0
# and a warning says why; the cluster stops and its folder goes when the script exits.
pg_started=0
pg_tmp=$(mktemp -d /tmp/marvesta-pg.XXXXXX)
chmod 755 "$pg_tmp"
pg_runas=()
pgbin=$(ls -d /usr/lib/postgresql/*/bin 2>/dev/null | sort -V | tail -n 1)
if [ "$(id -u)" -eq 0 ]; then
  # PostgreSQL refuses to run as root.
  id postgres >/dev/null 2>&1 || useradd --system --no-create-home postgres
  chown postgres "$pg_tmp"
  pg_runas=(runuser -u postgres --)
fi
stop_pg_cluster() {
  [ -f "$pg_tmp/data/postmaster.pid" ] && "${pg_runas[@]}" "$pgbin/pg_ctl" -D "$pg_tmp/data" -m fast -w stop >/dev/null 2>&1
  rm -rf "$pg_tmp"
}
trap stop_pg_cluster EXIT

start_pg_cluster() {
  if [ -n "$pgbin" ] &&
     "${pg_runas[@]}" "$pgbin/initdb" -D "$pg_tmp/data" -U marvesta --auth=trust -E UTF8 --locale=C.UTF-8 >"$pg_tmp/initdb.log" 2>&1 &&
     "${pg_runas[@]}" "$pgbin/pg_ctl" -D "$pg_tmp/data" -l "$pg_tmp/server.log" -w \
        -o "-c listen_addresses='' -c unix_socket_directories='$pg_tmp' -c fsync=off -c synchronous_commit=off -c full_page_writes=off -c max_connections=200" \
        start >/dev/null 2>&1; then
    pg_started=1
    export MARVESTA_PG_HOST="$pg_tmp" MARVESTA_PG_PORT=5432 MARVESTA_PG_USER=marvesta
    echo "PostgreSQL private cluster on $pg_tmp"
  else
    echo "warning: could not start a private PostgreSQL cluster"
    cat "$pg_tmp"/*.log 2>/dev/null | tail -n 20
  fi
}
