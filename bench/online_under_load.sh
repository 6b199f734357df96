#!/bin/bash
# The online tests on a busy two-core machine: every test pinned to cores 0
# and 1 (taskset), with a busy loop on each of them the whole time. The
# loops are this script's own and end with it, whatever happens.
# Usage: bench/online_under_load.sh [BUILD_DIR] [CTEST_REGEX] [RUNS]
set -u
build=${1:-build}
pattern=${2:-'Online|MatchLiveness|MatchStart|RollbackSession|HostilePeer|PacketCodec'}
runs=${3:-1}
loops=()
stop() { for pid in "${loops[@]}"; do kill "$pid" 2>/dev/null; done; }
trap stop EXIT
for core in 0 1; do
  taskset -c "$core" bash -c 'while :; do :; done' &
  loops+=($!)
done
status=0
for ((i = 1; i <= runs; i++)); do
  echo "run $i of $runs under load"
  out=$(taskset -c 0,1 ctest --test-dir "$build" -R "$pattern" -j4 --timeout 600 2>&1)
  rc=$?
  echo "$out" | grep -E "Failed|tests passed|Total Test time"
  [ "$rc" -eq 0 ] || status=1
done
exit $status
