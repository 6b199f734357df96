#!/usr/bin/env bash
# Installs the Debian packages the game, its tools and its tests need.
# Safe to run again: packages already present are skipped.
set -euo pipefail
pkgs=(
  build-essential cmake pkg-config git
  libsdl2-dev libsdl2-mixer-dev libsdl2-ttf-dev libsdl2-image-dev
  libfontconfig-dev fonts-ipafont-gothic fonts-ipafont-mincho
  libenet-dev
  libvorbis-dev libogg-dev
  libgtest-dev googletest libbenchmark-dev
  clang libclang-rt-14-dev
  xvfb xdotool x11-utils x11-apps openbox python3 time
  # The Debian package and its checks (tests/install).
  dpkg-dev file lintian appstream desktop-file-utils
  # Reaching a friend through home routers, and the namespace tests of it:
  # the routers' NAT (nftables), a UPnP/NAT-PMP router (miniupnpd), the TURN
  # relay (coturn) and the clients' libraries.
  iproute2 nftables miniupnpd coturn libminiupnpc-dev libnatpmp-dev
)
# coturn and miniupnpd are daemons the tests start themselves, inside network
# namespaces, with their own settings; installed, they must not start as
# system services. Debian's maintainer scripts start services through
# invoke-rc.d / deb-systemd-invoke, which obey /usr/sbin/policy-rc.d: one
# that refuses (exit 101) is put in place for the install when none is there,
# and on a machine running systemd both units are masked for good.
no_services=(coturn.service miniupnpd.service)
missing=()
for p in "${pkgs[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -ne 0 ] && SUDO="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update
  made_policy=""
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    printf '#!/bin/sh\nexit 101\n' | $SUDO tee /usr/sbin/policy-rc.d >/dev/null
    $SUDO chmod 755 /usr/sbin/policy-rc.d
    made_policy=1
  fi
  if [ -d /run/systemd/system ]; then
    $SUDO systemctl mask "${no_services[@]}" >/dev/null 2>&1 || true
  fi
  status=0
  $SUDO apt-get install -y --no-install-recommends "${missing[@]}" || status=$?
  [ -n "$made_policy" ] && $SUDO rm -f /usr/sbin/policy-rc.d
  [ "$status" -eq 0 ] || exit "$status"
fi
