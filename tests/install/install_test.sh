#!/usr/bin/env bash
# cmake --install into a scratch prefix: the usual layout, a menu entry and a
# metainfo file that validate, and the installed game started from / playing
# a bout replay to its result with its tune, also after the prefix is moved.
# Nothing is written under the prefix while it runs.
#   install_test.sh BUILD_DIR VERSION APP_ID
set -euo pipefail
build=$1
version=$2
app_id=$3
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
source "$(dirname "$0")/bout.sh"

prefix=$work/first/usr
"${CMAKE:-cmake}" --install "$build" --prefix "$prefix" >"$work/install.log" || fail "cmake --install: $(cat "$work/install.log")"
for f in bin/varnel share/varnel/2.ptcop share/varnel/save.dat share/applications/$app_id.desktop \
  share/metainfo/$app_id.metainfo.xml share/man/man6/varnel.6.gz share/doc/varnel/README.md \
  share/doc/varnel/NEWS.md share/doc/varnel/docs/bout.png share/icons/hicolor/scalable/apps/varnel.svg; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
for size in 16 22 24 32 48 64 128 256; do
  [ -f "$prefix/share/icons/hicolor/${size}x$size/apps/varnel.png" ] || fail "no ${size}px icon"
done
[ -x "$prefix/bin/varnel" ] || fail "bin/varnel is not executable"
[ "$("$prefix/bin/varnel" --version)" = "varnel $version" ] || fail "--version: $("$prefix/bin/varnel" --version)"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$prefix/share/applications/$app_id.desktop" || fail "desktop-file-validate"
else
  echo "note: desktop-file-validate is not installed (tools/install-deps.sh installs it)"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate"
else
  echo "note: appstreamcli is not installed (tools/install-deps.sh installs it)"
fi

record_bout
before=$(snapshot "$work/first")
watch_bout "$prefix/bin/varnel" installed
[ "$(snapshot "$work/first")" = "$before" ] || fail "the game wrote under its prefix"

# The same prefix elsewhere: it finds its files beside its new self.
mv "$work/first" "$work/moved"
prefix=$work/moved/usr
watch_bout "$prefix/bin/varnel" moved

# The tune and save.dat nowhere: one beep, and the lines name every folder
# tried.
mv "$prefix/share/varnel/2.ptcop" "$prefix/share/varnel/save.dat" "$work/"
(cd / && game_env "$prefix/bin/varnel" --headless --frames 3 --trace "$work/none.trace" 2>"$work/none.err") ||
  fail "without the tune the game exited with $?"
grep -q '^{"frame":1,.*"beeps":1,"music":"none"' "$work/none.trace" || fail "no beep without the tune"
grep -qF "the tune \"2.ptcop\" could not be loaded; it is in none of /, $prefix/share/varnel/, $work/no-shared-data/varnel/" \
  "$work/none.err" || fail "the missing tune's line does not name every folder tried: $(cat "$work/none.err")"
grep -qF "save.dat not found; it is in none of $work/config/varnel/, $prefix/bin/, $prefix/share/varnel/, $work/no-shared-data/varnel/;" \
  "$work/none.err" || fail "the missing save.dat's line does not name every folder tried: $(cat "$work/none.err")"
# ... and both are found in a folder of $XDG_DATA_DIRS.
mkdir -p "$work/shared/varnel"
mv "$work/2.ptcop" "$work/save.dat" "$work/shared/varnel/"
(cd / && XDG_DATA_DIRS="$work/shared" XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" \
  "$prefix/bin/varnel" --headless --frames 3 --trace "$work/shared.trace" 2>"$work/shared.err") ||
  fail "with the tune in XDG_DATA_DIRS the game exited with $?"
grep -q '^{"frame":1,.*"beeps":0,"music":"stopped"' "$work/shared.trace" ||
  fail "the tune in XDG_DATA_DIRS was not found: $(cat "$work/shared.err")"
if grep -q "not found" "$work/shared.err"; then fail "save.dat in XDG_DATA_DIRS was not found: $(cat "$work/shared.err")"; fi
echo "ok: a missing tune and save.dat name every folder tried; in XDG_DATA_DIRS they are found"
