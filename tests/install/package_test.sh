#!/usr/bin/env bash
# The Debian package of this build: cpack makes it (from the build as it is,
# no second build), lintian finds no error in it, its control fields are
# right, and unpacked with dpkg-deb -x into a scratch root its game, started
# from /, plays a bout replay to its result with its tune.
# It is not installed with dpkg -i: an installed /usr/share/varnel would be
# found by every other test's game through $XDG_DATA_DIRS while they run.
#   package_test.sh BUILD_DIR SOURCE_DIR VERSION APP_ID
# Exits 77 (skipped) when Debian's packaging tools are not installed.
set -euo pipefail
build=$1
source_dir=$2
version=$3
app_id=$4
cpack=${CPACK:-cpack}
for tool in "$cpack" dpkg-deb dpkg-shlibdeps lintian; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed (tools/install-deps.sh installs it)"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/bout.sh"

"$cpack" --config "$build/CPackConfig.cmake" -B "$work/package" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(cat "$work/cpack.log")"
deb=$work/package/varnel_${version}_$(dpkg --print-architecture).deb
[ -f "$deb" ] || fail "no $deb: $(cat "$work/cpack.log")"

field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = varnel ] || fail "Package: $(field Package)"
[ "$(field Version)" = "$version" ] || fail "Version: $(field Version)"
[ "$(field Section)" = games ] || fail "Section: $(field Section)"
# Depends comes from the libraries the game links (dpkg-shlibdeps).
for lib in libc6 libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libenet7 libfontconfig1; do
  field Depends | grep -q "\\b$lib\\b" || fail "Depends lacks $lib: $(field Depends)"
done
[ "$(field Description | wc -l)" -ge 5 ] || fail "the description has no extended part"

# Debian's copyright file is made from LICENSE (cmake/Install.cmake); while
# the tree has none there is nothing true to put in it, and that one error
# is not counted. It counts again as soon as LICENSE exists.
suppress=()
if [ ! -f "$source_dir/LICENSE" ]; then
  suppress=(--suppress-tags no-copyright-file)
  echo "note: no LICENSE yet, so lintian's no-copyright-file is not counted"
fi
lintian --tag-display-limit 0 --fail-on error "${suppress[@]}" "$deb" >"$work/lintian.log" 2>&1 ||
  fail "lintian: $(cat "$work/lintian.log")"
grep -v 'running with root privileges' "$work/lintian.log" || true
echo "ok: lintian finds no error"

root=$work/root
dpkg-deb -x "$deb" "$root"
[ -x "$root/usr/games/varnel" ] || fail "no /usr/games/varnel in the package"
[ "$("$root/usr/games/varnel" --version)" = "varnel $version" ] || fail "--version: $("$root/usr/games/varnel" --version)"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$root/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
fi
record_bout
before=$(snapshot "$root")
watch_bout "$root/usr/games/varnel" unpacked
[ "$(snapshot "$root")" = "$before" ] || fail "the game wrote under its root"
