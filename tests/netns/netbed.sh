# The network test bed, sourced by the namespace tests: a "public" network
# (203.0.113.0/24, a documentation range, on a bridge in its own namespace)
# holding a server (the lobby and coturn), and homes: a router doing NAT with
# nftables in front of one player. Every name carries this run's prefix, and
# bed_cleanup (on EXIT, also after a failure) kills what the bed started and
# removes every namespace it made. Nothing is routed to the machine's own
# network: the namespaces have no link out.
#
#   bed_start                 public network and server 203.0.113.10 (and .11)
#   bed_home N KIND           router rN (203.0.113.N, 10.N.0.1) and player hN
#                             (10.N.0.2); KIND: cone (endpoint-independent
#                             mapping and filtering), restricted (port-
#                             restricted cone), symmetric (a new port per
#                             destination), upnp (restricted, with miniupnpd
#                             granting mappings by UPnP-IGD and NAT-PMP)
#   bed_in NAME CMD...        runs CMD in namespace NAME (srv, rN, hN)
#   bed_bg NAME LOG CMD...    the same in the background, killed at cleanup
#   bed_lobby_world SECRET [KIND...]
#                             coturn and varnel-lobby on the server, homes 1-5
#                             (cone, restricted, symmetric, upnp, symmetric)
#                             and one more home from 6 on per KIND; sets LOBBY

BED_PREFIX="vr$$"
BED_DIR=$(mktemp -d /tmp/varnel-netbed.XXXXXX)
BED_PIDS=()
BED_NAMESPACES=()

bed_skip_unless_able() {
  if [ "$(id -u)" -ne 0 ]; then
    echo "SKIP: the namespace tests need root to make network namespaces"
    exit 77
  fi
  for tool in ip nft; do
    command -v "$tool" >/dev/null || { echo "SKIP: $tool is missing (tools/install-deps.sh installs it)"; exit 77; }
  done
  if ! ip netns add "${BED_PREFIX}probe" 2>/dev/null; then
    echo "SKIP: this machine does not let us make network namespaces"
    exit 77
  fi
  ip netns del "${BED_PREFIX}probe"
}

bed_ns() { echo "${BED_PREFIX}$1"; }
bed_in() {
  local name=$1
  shift
  ip netns exec "$(bed_ns "$name")" "$@"
}
bed_bg() {
  local name=$1 log=$2
  shift 2
  ip netns exec "$(bed_ns "$name")" "$@" </dev/null >"$log" 2>&1 &
  BED_PIDS+=($!)
}

bed_cleanup() {
  local pid ns
  for pid in "${BED_PIDS[@]}"; do kill "$pid" 2>/dev/null; done
  for pid in "${BED_PIDS[@]}"; do
    for _ in 1 2 3 4 5 6 7 8 9 10; do kill -0 "$pid" 2>/dev/null || break; sleep 0.1; done
    kill -9 "$pid" 2>/dev/null
    wait "$pid" 2>/dev/null
  done
  # Anything else still running inside our namespaces (a daemon that forked).
  for ns in "${BED_NAMESPACES[@]}"; do
    for pid in $(ip netns pids "$ns" 2>/dev/null); do kill -9 "$pid" 2>/dev/null; done
  done
  for ns in "${BED_NAMESPACES[@]}"; do ip netns del "$ns" 2>/dev/null; done
  rm -rf "$BED_DIR"
}

bed_make_ns() {
  local ns
  ns=$(bed_ns "$1")
  ip netns add "$ns"
  BED_NAMESPACES+=("$ns")
  ip -n "$ns" link set lo up
}

# A link from the public bridge to namespace NAME, whose end is called wan.
bed_plug_public() {
  local name=$1 port=$2
  ip -n "$(bed_ns pub)" link add "$port" type veth peer name wan netns "$(bed_ns "$name")"
  ip -n "$(bed_ns pub)" link set "$port" master pubbr up
  ip -n "$(bed_ns "$name")" link set wan up
}

bed_start() {
  trap bed_cleanup EXIT
  trap 'exit 1' INT TERM
  bed_make_ns pub
  ip -n "$(bed_ns pub)" link add pubbr type bridge
  ip -n "$(bed_ns pub)" link set pubbr up
  bed_make_ns srv
  bed_plug_public srv psrv
  ip -n "$(bed_ns srv)" addr add 203.0.113.10/24 dev wan
  ip -n "$(bed_ns srv)" addr add 203.0.113.11/24 dev wan
}

bed_home() {
  local n=$1 kind=$2 r h
  r=$(bed_ns "r$n")
  h=$(bed_ns "h$n")
  bed_make_ns "r$n"
  bed_make_ns "h$n"
  bed_plug_public "r$n" "pr$n"
  ip -n "$r" addr add "203.0.113.$n/24" dev wan
  ip -n "$r" link add lan type veth peer name eth0 netns "$h"
  ip -n "$r" addr add "10.$n.0.1/24" dev lan
  ip -n "$r" link set lan up
  ip -n "$h" addr add "10.$n.0.2/24" dev eth0
  ip -n "$h" link set eth0 up
  ip -n "$h" route add default via "10.$n.0.1"
  ip netns exec "$r" sysctl -qw net.ipv4.ip_forward=1
  local post="oifname \"wan\" masquerade" pre=""
  case "$kind" in
    cone)
      # Endpoint-independent: the port kept, and anyone may send to it.
      post="oifname \"wan\" masquerade persistent"
      pre="iifname \"wan\" udp dport 1024-65535 dnat to 10.$n.0.2"
      ;;
    restricted | upnp) ;;
    symmetric) post="oifname \"wan\" masquerade random" ;;
    *) echo "bed_home: no such router kind $kind" >&2; return 1 ;;
  esac
  ip netns exec "$r" nft -f - <<NFT
table ip bednat {
  chain pre { type nat hook prerouting priority -100; $pre; }
  chain post { type nat hook postrouting priority 100; $post; }
}
NFT
  [ "$kind" = upnp ] && bed_miniupnpd "$n"
  return 0
}

# miniupnpd on router N, with the chains its nftables backend fills. Its
# public side is a documentation address, which it takes as private: it learns
# by STUN (coturn on the server, with its second address for the changed-
# address tests) that nothing filters in front of it, and then grants mappings.
bed_miniupnpd() {
  local n=$1 r conf
  r=$(bed_ns "r$n")
  ip netns exec "$r" nft -f - <<'NFT'
table inet upnpfilter {
  chain miniupnpd { }
  chain forward { type filter hook forward priority 0; policy accept; jump miniupnpd; }
}
table inet upnpnat {
  chain prerouting_miniupnpd { }
  chain postrouting_miniupnpd { }
  chain prerouting { type nat hook prerouting priority -101; jump prerouting_miniupnpd; }
  chain postrouting { type nat hook postrouting priority 99; jump postrouting_miniupnpd; }
}
NFT
  conf="$BED_DIR/miniupnpd-$n.conf"
  cat >"$conf" <<CONF
ext_ifname=wan
listening_ip=lan
http_port=5000
enable_natpmp=yes
enable_upnp=yes
secure_mode=yes
system_uptime=yes
notify_interval=30
clean_ruleset_interval=600
uuid=00000000-0000-4000-8000-00000000000$n
upnp_table_name=upnpfilter
upnp_nat_table_name=upnpnat
upnp_forward_chain=miniupnpd
upnp_nat_chain=prerouting_miniupnpd
upnp_nat_postrouting_chain=postrouting_miniupnpd
ext_perform_stun=yes
ext_stun_host=203.0.113.10
ext_stun_port=3478
allow 1024-65535 10.$n.0.0/24 1024-65535
deny 0-65535 0.0.0.0/0 0-65535
CONF
  bed_bg "r$n" "$BED_DIR/miniupnpd-$n.log" miniupnpd -d -f "$conf" -P "$BED_DIR/miniupnpd-$n.pid"
}

# coturn on the server: shared-secret credentials, realm varnel, no TLS.
bed_coturn() {
  local secret=$1
  bed_bg srv "$BED_DIR/coturn.log" turnserver -n --listening-ip=203.0.113.10 --listening-ip=203.0.113.11 \
    --relay-ip=203.0.113.10 --listening-port=3478 --min-port=49152 --max-port=49999 \
    --use-auth-secret --static-auth-secret="$secret" --realm=varnel --no-tls --no-dtls --no-cli \
    --fingerprint --log-file=stdout --simple-log --pidfile="$BED_DIR/coturn.pid" --userdb="$BED_DIR/turndb"
  COTURN_PID=${BED_PIDS[-1]}
}

# Waits (bounded) until FILE has a line matching PATTERN.
bed_wait_line() {
  local file=$1 pattern=$2 bound=${3:-200}
  for ((i = 0; i < bound; ++i)); do
    grep -qE "$pattern" "$file" 2>/dev/null && return 0
    sleep 0.1
  done
  echo "no line matching '$pattern' in $file; it has:" >&2
  tail -20 "$file" >&2
  return 1
}

# The world the lobby tests share: the relay with SECRET, the five homes (and
# any more KINDs), the lobby handing out that relay's credentials; returns once
# all three servers say they are ready.
bed_lobby_world() {
  local secret=$1 n=6 kind
  shift
  bed_coturn "$secret"
  echo "$secret" >"$BED_DIR/relay-secret"
  bed_home 1 cone
  bed_home 2 restricted
  bed_home 3 symmetric
  bed_home 4 upnp
  bed_home 5 symmetric
  for kind in "$@"; do
    bed_home "$n" "$kind"
    n=$((n + 1))
  done
  LOBBY=203.0.113.10:7350
  bed_bg srv "$BED_DIR/lobby.log" "$BUILD/varnel-lobby" --listen "$LOBBY" --relay 203.0.113.10:3478 \
    --relay-secret-file "$BED_DIR/relay-secret"
  bed_wait_line "$BED_DIR/lobby.log" "listening on" || return 1
  bed_wait_line "$BED_DIR/coturn.log" "IO method \(admin thread\)" 200 || return 1
  bed_wait_line "$BED_DIR/miniupnpd-4.log" "Listening for NAT-PMP" 450 || return 1
}
