#!/usr/bin/env bash
# Runs benchmarks of a build against SQLite and a private PostgreSQL cluster, started as the test
# command starts its own (and stopped at the end), so that no server needs to be at hand:
#   scripts/run-benchmarks.sh [build-folder] [benchmark [options...]]
# e.g. scripts/run-benchmarks.sh build marvesta_bench_stock --lines 100000
# Without a benchmark every one runs in turn with its default options (an hour or more: the
# generated ledgers reach a million lines). `<benchmark> --help` lists its options.
set -uo pipefail
build=${1:-build}
shift || true
benches=(marvesta_bench marvesta_bench_pickers marvesta_bench_stock marvesta_bench_ledgers marvesta_bench_write_lock)
if [ $# -gt 0 ]; then
  case " ${benches[*]} " in
    *" $1 "*) benches=("$1"); shift ;;
    *) echo "usage: $0 [build-folder] [benchmark [options...]]; benchmarks: ${benches[*]}" >&2; exit 2 ;;
  esac
fi
for b in "${benches[@]}"; do
  [ -x "$build/bench/$b" ] || { echo "$build/bench/$b is missing: build first (make build)" >&2; exit 1; }
done
here=$(dirname "$0")
"$here/install-deps.sh" test || exit 1
. "$here/pg-cluster.sh"
start_pg_cluster
[ $pg_started -eq 1 ] || echo "the PostgreSQL rows will fail; give --backend sqlite to run SQLite alone"

rc=0
for b in "${benches[@]}"; do
  echo "== $b $*"
  "$build/bench/$b" "$@" || rc=$?
done
exit $rc
