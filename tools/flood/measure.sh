#!/bin/bash
# Measures how an online host stands a flood, through the real program: two
# headless varnel processes on loopback and varnel-flood aimed at the host.
#   measure.sh VARNEL FLOOD wait|match KIND RATE [v6]
# wait:  the host waits; the flood starts; a guest joins 2 s later. Prints how
#        many of the guest's ticks (60 a second) passed before its loadout,
#        or how the join ended.
# match: host and guest start a bout; 2 s into it the host is flooded for
#        10 s. Prints whether the bout lived through it, the bout ticks run
#        during the flood and the host's stalls.
set -u
VARNEL=$1 FLOOD=$2 MODE=$3 KIND=$4 RATE=$5 FAMILY=${6:-v4}
dir=$(mktemp -d /tmp/varnel-flood.XXXXXX)
trap 'kill $(jobs -p) 2>/dev/null; wait 2>/dev/null; rm -rf "$dir"' EXIT
port=$(python3 -c 'import socket;s=socket.socket(socket.AF_INET,socket.SOCK_DGRAM);s.bind(("127.0.0.1",0));print(s.getsockname()[1])')
if [ "$FAMILY" = v6 ]; then addr='::1'; join="[::1]:$port"; else addr=127.0.0.1; join="127.0.0.1:$port"; fi
start='150 mouse down left 262 445
151 mouse up left 262 445'
echo "$start" > "$dir/host.replay"
echo "$start" > "$dir/guest.replay"
run() {  # NAME FRAMES ARGS...
  local name=$1 frames=$2; shift 2
  (cd "$(dirname "$VARNEL")" && XDG_CONFIG_HOME="$dir/$name-config" XDG_DATA_HOME="$dir/$name-data" \
    "$VARNEL" --headless --replay "$dir/$name.replay" --trace "$dir/$name.trace" --frames "$frames" "$@" \
    2>"$dir/$name.err")
}
screen_ticks() { grep -c "\"screen\":$2" "$dir/$1.trace" 2>/dev/null || echo 0; }
if [ "$MODE" = wait ]; then
  run host 1500 --host "$port" &
  sleep 1
  "$FLOOD" "$KIND" "$RATE" 12 "$port" --address "$addr" --sources 16 >"$dir/flood.out" &
  sleep 2
  run guest 600 --join "$join"
  first=$(grep -n '"screen":2' "$dir/guest.trace" | head -1 | cut -d: -f1)
  if [ -n "$first" ]; then
    echo "wait $KIND $RATE $FAMILY: guest in the loadout after $first ticks ($(( first * 1000 / 60 )) ms)"
  else
    echo "wait $KIND $RATE $FAMILY: guest never connected: $(grep online "$dir/guest.err" | tail -1)"
  fi
  grep online "$dir/host.err" | head -3 | sed 's/^/  host: /'
else
  run host 1500 --host "$port" &
  run guest 1500 --join "$join" &
  # The bout starts about 2.5 s in; the flood runs 2 s into it for 10 s.
  sleep 4.5
  before=$(wc -l <"$dir/host.trace")
  "$FLOOD" "$KIND" "$RATE" 10 "$port" --address "$addr" --sources 16 >"$dir/flood.out"
  after=$(wc -l <"$dir/host.trace")
  wait
  tick() { sed -n "$1p" "$dir/host.trace" | grep -o '"boutTick":[0-9]*' | cut -d: -f2; }
  stalls() { sed -n "$1p" "$dir/host.trace" | grep -o '"stalls":[0-9]*' | cut -d: -f2; }
  t0=$(tick "$before"); t1=$(tick "$after"); s0=$(stalls "$before"); s1=$(stalls "$after")
  ended=$(grep -c 'stopped answering' "$dir/host.err")
  echo "match $KIND $RATE $FAMILY: host frames during the flood $((after - before)), bout ticks ${t0:-?} -> ${t1:-ended} (stalls ${s0:-?} -> ${s1:-?}); ended by silence: $ended"
fi
cat "$dir/flood.out" | sed "s/^/  /"; grep online "$dir/host.err" | tail -2 | sed "s/^/  host: /"; grep online "$dir/guest.err" | tail -2 | sed "s/^/  guest: /"
