#!/usr/bin/env bash
# Players behind real NATs (nftables routers in network namespaces) find each
# other through varnel-lobby and connect ENet over the path found, on the
# same socket: cone and port-restricted routers punched, a UPnP router
# (miniupnpd) mapped and the mapping gone afterwards, a spectator behind a
# symmetric router, and two symmetric routers, which only the TURN relay
# (coturn, with the lobby's credentials) crosses; the relay stopped and the
# mapping dropped mid-way; play without a lobby by a direct code.
# Times are read from the programs' own lines, never from a clock here.
# Usage: reach_nat.sh BUILD_DIR. Exits 77 (skipped) where namespaces cannot
# be made.
set -u
BUILD=$1
. "$(dirname "$0")/netbed.sh"
bed_skip_unless_able
for tool in turnserver miniupnpd; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (tools/install-deps.sh installs it)"; exit 77; }
done
bed_start
failures=0
passes=0
check() {  # what, then a command that must succeed
  local what=$1
  shift
  if "$@"; then
    passes=$((passes + 1))
    echo "PASS: $what"
  else
    failures=$((failures + 1))
    echo "FAIL: $what"
  fi
}

bed_lobby_world "bed-secret" restricted || exit 1

# host HOME NAME EXPECT [ARGS]: starts a host in hHOME serving EXPECT peers; sets CODE.
host() {
  bed_bg "h$1" "$BED_DIR/$2.log" "$BUILD/varnel-reach" --lobby "$LOBBY" --host --expect "$3" --bound 40 "${@:4}"
  HOST_PID=${BED_PIDS[-1]}
  bed_wait_line "$BED_DIR/$2.log" "room [A-Z]{6}" 100 || return 1
  CODE=$(grep -oE "room [A-Z]{6}" "$BED_DIR/$2.log" | head -1 | cut -c6-)
}
# joiner HOME NAME --join|--watch [ARGS]: runs a joiner in hHOME to its end.
joiner() {
  bed_in "h$1" "$BUILD/varnel-reach" --lobby "$LOBBY" "$3" "$CODE" --bound 30 "${@:4}" >"$BED_DIR/$2.log" 2>&1
}
has() { grep -qE "$2" "$BED_DIR/$1.log" || { echo "  $1.log lacks '$2':"; sed 's/^/    /' "$BED_DIR/$1.log"; return 1; }; }
host_ends() { wait "$HOST_PID"; }

# 1. Cone host, port-restricted guest, and a spectator behind a symmetric router.
if host 1 cone-host 2; then
  joiner 2 restricted-guest --join &
  g=$!
  joiner 3 symmetric-watcher --watch
  w=$?
  wait $g
  check "guest behind a port-restricted router reaches a cone host" test $? -eq 0
  check "  ... by a punched path" has restricted-guest "path punched to host at 203\.0\.113\.1:"
  check "  ... and ENet runs over it on the same socket" has restricted-guest "round trip median"
  check "spectator behind a symmetric router reaches the same host" test $w -eq 0
  check "  ... punched" has symmetric-watcher "path punched to host at 203\.0\.113\.1:"
  check "  ... and the host learnt the symmetric router's port for it" has cone-host "path (punched|direct) to spectator [0-9]+ at 203\.0\.113\.3:"
  check "the host served both and ended" host_ends
  check "the lobby saw the routers' public addresses" has lobby "room $CODE: guest [0-9]+ joined from 203\.0\.113\.2:"
else
  check "cone host made a room" false
fi

# 2. Host behind the UPnP router, guest behind a symmetric one.
if host 4 upnp-host 1; then
  joiner 3 symmetric-guest --join
  check "guest behind a symmetric router reaches a host with a UPnP mapping" test $? -eq 0
  check "  ... the host's router mapped the port by UPnP" has upnp-host "mapped 203\.0\.113\.4:[0-9]+ by UPnP"
  check "  ... and the guest took the mapped path" has symmetric-guest "path mapped to host at 203\.0\.113\.4:"
  check "the host ended and removed its mapping" host_ends
  check "  ... which the router no longer holds" \
    bash -c "! ip netns exec $(bed_ns r4) nft list chain inet upnpnat prerouting_miniupnpd | grep -q dnat"
  check "  ... as miniupnpd says" has miniupnpd-4 "DeletePortMapping|mapping removed"
else
  check "UPnP host made a room" false
fi

# 2b. The UPnP router drops the mapping mid-match (as on a reboot): its
# rules go, and so does the state of the flows through them, which a drop
# rule for the host's port stands in for here (removing a rule alone leaves
# a running flow's conntrack entry). Both sides end saying the other stopped.
if host 4 upnp-host2 1; then
  joiner 3 symmetric-guest4 --join --pings 100000 &
  g=$!
  if bed_wait_line "$BED_DIR/symmetric-guest4.log" "enet connected" 150; then
    port=$(grep -oE "mapped 203\.0\.113\.4:[0-9]+" "$BED_DIR/upnp-host2.log" | head -1 | cut -d: -f2)
    bed_in r4 nft flush chain inet upnpnat prerouting_miniupnpd
    bed_in r4 nft flush chain inet upnpfilter miniupnpd
    bed_in r4 nft insert rule inet upnpfilter forward ip daddr 10.4.0.2 udp dport "$port" drop
    wait "$g"
    check "mapping dropped mid-match: the guest ends with a failure" test $? -ne 0
    check "  ... saying the other side stopped answering" has symmetric-guest4 "the other side stopped answering"
    ! host_ends
    check "  ... and so does the host" has upnp-host2 "peer gone: the other side stopped answering"
    bed_in r4 nft flush chain inet upnpfilter forward
    bed_in r4 nft add rule inet upnpfilter forward jump miniupnpd
  else
    check "the guest connected to the UPnP host before the mapping went" false
    kill "$g"
  fi
else
  check "UPnP host made a second room" false
fi

# 3. Both behind symmetric routers: no direct path answers within 3 s, the
# relay does.
if host 5 symmetric-host 1; then
  joiner 3 symmetric-guest2 --join
  check "two symmetric routers: the guest reaches the host" test $? -eq 0
  check "  ... after no direct path answered" has symmetric-guest2 "no direct path answered within 3 s; trying the relay"
  check "  ... through the relay" has symmetric-guest2 "path relayed to host at 203\.0\.113\.5:"
  check "  ... and ENet runs through it" has symmetric-guest2 "round trip median"
  check "  ... the host sees the guest at the relayed address" has symmetric-host "path relayed to guest 0 at 203\.0\.113\.10:"
  check "the host served it and ended" host_ends
else
  check "symmetric host made a room" false
fi

# 3b. The relay stopped mid-way: both sides end saying the other stopped
# answering, within ENet's 3 s of silence.
if host 5 symmetric-host3 1; then
  joiner 3 symmetric-guest3 --join --pings 100000 &
  g=$!
  if bed_wait_line "$BED_DIR/symmetric-guest3.log" "enet connected" 150; then
    kill "$COTURN_PID"
    wait "$g"
    check "relay stopped mid-way: the guest ends with a failure" test $? -ne 0
    check "  ... saying the other side stopped answering" has symmetric-guest3 "the other side stopped answering"
    ! host_ends
    check "  ... and so does the host" has symmetric-host3 "peer gone: the other side stopped answering"
  else
    check "the guest connected through the relay before it was stopped" false
    kill "$g"
  fi
else
  check "symmetric host made a second room" false
fi

# 5. No lobby: the UPnP host's code carries its mapping; a host whose router
# maps nothing says what is missing.
bed_bg h4 "$BED_DIR/direct-host.log" "$BUILD/varnel-reach" --host --bound 40
HOST_PID=${BED_PIDS[-1]}
if bed_wait_line "$BED_DIR/direct-host.log" "code [A-Z]{4}-[A-Z]{4}-[A-Z]{4}" 100; then
  CODE=$(grep -oE "code [A-Z]{4}-[A-Z]{4}-[A-Z]{4}" "$BED_DIR/direct-host.log" | cut -c6-)
  bed_in h6 "$BUILD/varnel-reach" --join "$CODE" --bound 30 >"$BED_DIR/direct-guest.log" 2>&1
  check "no lobby: a guest joins by the UPnP host's direct code" test $? -eq 0
  check "  ... at the mapped address" has direct-guest "path mapped to host at 203\.0\.113\.4:.*direct code"
  check "  ... and ENet runs over it" has direct-guest "round trip median"
  check "  ... and the host ends, its mapping removed" host_ends
else
  check "no lobby: the UPnP host shows a direct code" false
fi
bed_in h2 "$BUILD/varnel-reach" --host --bound 10 >"$BED_DIR/unmapped-host.log" 2>&1
check "no lobby and no mapping: the host fails" test $? -ne 0
check "  ... saying a lobby address is needed" has unmapped-host "a lobby address is needed"

# 4. An unknown code from behind a router is refused, by the lobby's word.
CODE=KXRTQM
grep -q "room KXRTQM" "$BED_DIR/lobby.log" && CODE=KXRTQN
joiner 6 unknown-guest --join
check "an unknown code is refused" has unknown-guest "the lobby refused: no room has that code"

echo "$passes passed, $failures failed"
[ "$failures" -eq 0 ]
