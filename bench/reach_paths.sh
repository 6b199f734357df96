#!/usr/bin/env bash
# Join to connected, per path, behind real NATs in namespaces (the test bed of
# tests/netns): ROUNDS rounds of a host and a guest with varnel-reach, and
# the guest's own lines: the ms from its start (it joins at once) to ENet's
# connection over the path found, and the median round trip of 20 reliable
# pings over it. As root. Usage: bench/reach_paths.sh BUILD_DIR [ROUNDS]
set -u
BUILD=$1
ROUNDS=${2:-5}
. "$(dirname "$0")/../tests/netns/netbed.sh"
bed_skip_unless_able
bed_start
bed_lobby_world "bench-secret" || exit 1

# round HOSTHOME GUESTHOME: prints "connected_ms rtt_ms path" from the guest's lines.
round() {
  local log="$BED_DIR/h$1-$2-$RANDOM"
  bed_bg "h$1" "$log.host" "$BUILD/varnel-reach" --lobby "$LOBBY" --host --bound 30
  bed_wait_line "$log.host" "room [A-Z]{6}" 100 >/dev/null || return 1
  local code
  code=$(grep -oE "room [A-Z]{6}" "$log.host" | cut -c6-)
  bed_in "h$2" "$BUILD/varnel-reach" --lobby "$LOBBY" --join "$code" --bound 30 >"$log.guest" 2>&1
  wait "${BED_PIDS[-1]}"
  local connected rtt path
  connected=$(grep -m1 "enet connected" "$log.guest" | awk '{print $1}')
  rtt=$(grep -m1 "round trip median" "$log.guest" | sed -E 's/.*median ([0-9]+) ms.*/\1/')
  path=$(grep -m1 -oE "path [a-z]+ to host" "$log.guest" | awk '{print $2}')
  echo "${connected:-none} ${rtt:-none} ${path:-none}"
}
median() { sort -n | awk '{a[NR]=$1} END {print (NR ? a[int((NR+1)/2)] : "none")}'; }

echo "| path | routers (host / guest) | join to ENet connected, median (runs) | round trip, median (runs) |"
echo "|---|---|---|---|"
for pair in "1 2 cone/port-restricted" "4 3 UPnP/symmetric" "5 3 symmetric/symmetric"; do
  set -- $pair
  results=()
  for ((r = 0; r < ROUNDS; ++r)); do results+=("$(round "$1" "$2")"); done
  path=$(printf '%s\n' "${results[@]}" | awk '{print $3}' | sort | uniq -c | sort -rn | head -1 | awk '{print $2}')
  c=$(printf '%s\n' "${results[@]}" | awk '{print $1}')
  t=$(printf '%s\n' "${results[@]}" | awk '{print $2}')
  echo "| $path | $3 | $(echo "$c" | median) ms ($(echo $c | tr ' ' ',')) | $(echo "$t" | median) ms ($(echo $t | tr ' ' ',')) |"
done
