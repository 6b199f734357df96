#!/usr/bin/env bash
# The game itself behind real NATs (the bed of netbed.sh): a host with
# --host PORT --lobby makes a room and says its code, a guest with --room CODE
# joins it, and both reach the loadout of the match over the path found: a
# cone host and a port-restricted guest (punched), a UPnP host and a symmetric
# guest (mapped), two symmetric ones (relayed through coturn: the guest's ENet
# through its loopback forwarder); in each a bout whose confirmed ticks agree
# hash for hash on both sides. A guest with a code nobody holds is told so. Headless
# programs at 60 ticks a second; what they did is read from their traces and
# standard error. Usage: game_rooms.sh BUILD_DIR. Exits 77 (skipped) where
# namespaces cannot be made.
set -u
BUILD=$1
. "$(dirname "$0")/netbed.sh"
bed_skip_unless_able
command -v miniupnpd >/dev/null || { echo "SKIP: miniupnpd is missing (tools/install-deps.sh installs it)"; exit 77; }
bed_start
failures=0
passes=0
check() {
  local what=$1
  shift
  if "$@"; then passes=$((passes + 1)); echo "PASS: $what"; else failures=$((failures + 1)); echo "FAIL: $what"; fi
}
has() { grep -qE "$2" "$BED_DIR/$1" || { echo "  $1 lacks '$2':"; tail -5 "$BED_DIR/$1" | sed 's/^/    /'; return 1; }; }

bed_lobby_world "bed-secret" || exit 1  # the relay is the one miniupnpd's STUN check asks too

# game HOME NAME FRAMES ARGS...: the game headless in hHOME, its own config folder.
game() {
  local home=$1 name=$2 frames=$3
  shift 3
  mkdir -p "$BED_DIR/$name-config" "$BED_DIR/data"
  (cd "$BUILD" && exec ip netns exec "$(bed_ns "h$home")" env XDG_CONFIG_HOME="$BED_DIR/$name-config" \
    XDG_DATA_HOME="$BED_DIR/data" ./varnel --headless --frames "$frames" --trace "$BED_DIR/$name.trace" "$@" \
    </dev/null >/dev/null 2>"$BED_DIR/$name.err")
}

# The bout's confirmed ticks, as both traces show them, must agree hash for
# hash; at least MIN of them.
agree() {
  python3 - "$BED_DIR/$1" "$BED_DIR/$2" "$3" <<'PY'
import json, sys
def confirmed(path):
    out = {}
    for line in open(path):
        l = json.loads(line)
        net = l.get("net")
        if net and net.get("boutTick") is not None and net.get("confirmed") is not None \
                and net["boutTick"] <= net["confirmed"]:
            out[net["boutTick"]] = l.get("hash")
    return out
a, b = confirmed(sys.argv[1]), confirmed(sys.argv[2])
both = sorted(set(a) & set(b))
bad = [t for t in both if a[t] != b[t]]
print("  %d confirmed bout ticks on both sides, %d differ" % (len(both), len(bad)))
sys.exit(0 if len(both) >= int(sys.argv[3]) and not bad else 1)
PY
}

# pair HOSTHOME GUESTHOME NAME KIND: a room made and joined; both at the
# loadout, Start pressed on both (the host late, so the guest is surely there
# whatever the path took), a bout whose confirmed ticks agree.
pair() {
  local name=$3 kind=$4
  printf '750 mouse down left 262 445\n751 mouse up left 262 445\n800 key Right down\n900 key Z down\n910 key Z up\n' \
    >"$BED_DIR/$name-host.replay"
  printf '450 mouse down left 262 445\n451 mouse up left 262 445\n600 key Left down\n700 key X down\n710 key X up\n' \
    >"$BED_DIR/$name-guest.replay"
  # Input delay 3, so that most ticks either side shows are confirmed ones.
  game "$1" "$name-host" 1500 --host 7650 --delay 3 --lobby "$LOBBY" --replay "$BED_DIR/$name-host.replay" &
  local host=$!
  if ! bed_wait_line "$BED_DIR/$name-host.err" "online: room [A-Z]{6}$" 300; then
    check "$name: the host makes a room and says its code" false
    wait "$host"
    return
  fi
  local code
  code=$(grep -oE "room [A-Z]{6}$" "$BED_DIR/$name-host.err" | head -1 | cut -c6-)
  game "$2" "$name-guest" 900 --room "$code" --lobby "$LOBBY" --replay "$BED_DIR/$name-guest.replay"
  check "$name: the guest's game ends well" test $? -eq 0
  wait "$host"
  check "$name: the guest found the path ($kind)" has "$name-guest.err" "room $code: the path is $kind"
  check "$name: the guest reached the loadout" has "$name-guest.trace" '"screen":2'
  check "$name: so did the host" has "$name-host.trace" '"screen":2'
  check "$name: the lobby heard the room closed" has lobby.log "room $code: closed by its host"
  check "$name: a bout, whose confirmed ticks agree on both sides" agree "$name-host.trace" "$name-guest.trace" 100
  # For the figures: the guest's ticks (60 a second) from its start, the join, to the loadout.
  local at
  at=$(grep -n '"screen":2' "$BED_DIR/$name-guest.trace" | head -1 | cut -d: -f1)
  echo "FIGURE: $name: the guest at the loadout on its tick ${at:-none} after the join"
}

pair 1 2 punched punched
pair 4 3 mapped mapped
pair 5 3 relayed relayed
game 2 nobody 400 --room KXRTQM --lobby "$LOBBY"
check "an unknown code: the game goes on and says why" has nobody.err "room KXRTQM: the lobby refused: no room has that code"
echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
