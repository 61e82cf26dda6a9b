#!/usr/bin/env bash
# The service's figures for docs/online.md, on 127.0.0.1, bounded (a few minutes): what a replay
# costs, replay-verified submissions a second on SQLite (replaying in the service's own process,
# the baseline, and in its workers), on PostgreSQL with one service and with two, each run three
# times; board reads with a million stored scores on both. Starts its own
# services and PostgreSQL (initdb in a temporary folder, a Unix socket only) and stops them.
# Usage: bench/online/figures.sh [BUILD_DIR]   (default build/release)
set -euo pipefail
build=${1:-build/release}
server=$build/sneakypuff-server
load=$build/server/sp_online_load
work=$(mktemp -d)
pids=()
as=()
[ "$(id -u)" -eq 0 ] && as=(setpriv --reuid=nobody --regid=nogroup --clear-groups) && chown nobody:nogroup "$work"
bin=$(pg_config --bindir)
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -d "$work/pg" ] && "${as[@]}" "$bin/pg_ctl" -D "$work/pg" -w -m fast stop >/dev/null 2>&1 || true
  rm -rf "$work"
}
trap cleanup EXIT
quiet=(--quiet --address-rate 0 --score-rate 0 --player-rate 0)
start() {  # PORT DATABASE [OPTION...]
  "$server" --port "$1" --database "$2" "${quiet[@]}" "${@:3}" 2>>"$work/services.log" &
  pids+=($!)
  for _ in $(seq 100); do curl -sf "http://127.0.0.1:$1/healthz" >/dev/null && return; sleep 0.1; done
  echo "the service on $1 did not start" >&2; exit 1
}
stop_all() { for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; wait "$p" 2>/dev/null || true; done; pids=(); }

"${as[@]}" "$bin/initdb" -D "$work/pg" -A trust -U sp -E UTF8 --locale=C >/dev/null
"${as[@]}" "$bin/pg_ctl" -D "$work/pg" -w -l "$work/pg.log" -o "-k $work -c listen_addresses=''" start >/dev/null
pg="host=$work user=sp dbname=postgres"
pg_empty() { psql -q "$pg" -c "DROP SCHEMA public CASCADE; CREATE SCHEMA public" >/dev/null 2>&1; }

echo "== replay cost"
"$load" replay-cost
for run in 1 2 3; do
  echo "== submissions, run $run"
  rm -f "$work"/s.db*
  start 18189 "sqlite:$work/s.db" --replayers 0
  echo "-- SQLite, one service replaying in its own process"; "$load" submit --port 18189 --submissions 4000 --threads 8 --seconds 30 | grep -E "a second|latency|status" || true
  stop_all
  rm -f "$work"/s.db*
  start 18190 "sqlite:$work/s.db"
  echo "-- SQLite, one service with its replay workers"; "$load" submit --port 18190 --submissions 8000 --threads 32 --seconds 30 | grep -E "a second|latency|status" || true
  stop_all
  pg_empty; start 18191 "$pg"
  echo "-- PostgreSQL, one service"; "$load" submit --port 18191 --submissions 8000 --threads 32 --seconds 30 | grep -E "a second|latency|status" || true
  start 18192 "$pg"
  echo "-- PostgreSQL, two services"; "$load" submit --port 18191 --port 18192 --submissions 12000 --threads 64 --seconds 30 | grep -E "a second|latency|status" || true
  stop_all
done
echo "== board reads with 1,000,000 stored scores"
rm -f "$work"/m.db*
"$load" fill --database "sqlite:$work/m.db" --scores 1000000
start 18193 "sqlite:$work/m.db"
echo "-- SQLite"; "$load" read --port 18193 --requests 20000 --threads 4
stop_all
pg_empty; "$load" fill --database "$pg" --scores 1000000
start 18194 "$pg"
echo "-- PostgreSQL"; "$load" read --port 18194 --requests 20000 --threads 4
stop_all
