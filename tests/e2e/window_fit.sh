#!/usr/bin/env bash
# The window on displays of several sizes under Xvfb: for --scale 1..4 and
# auto, the whole window lies on the display, at the largest scale that fits
# (never more than asked for), at its usual place 197,174 when it fits there
# and centred otherwise; a scale that had to fall back says so in one line
# on standard error.
# usage: window_fit.sh PATH/TO/varnel   — exit 77 (skipped) without Xvfb.
set -euo pipefail
game=$(readlink -f "$1")
work=$(mktemp -d /tmp/varnel-fit.XXXXXX)
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=xvfb.sh
. "$here/xvfb.sh"
need_tools xdotool xwininfo

failures=0
check() {  # display WxH, --scale value
  local display=$1 size=$2 asked=$3
  local dw=${size%x*} dh=${size#*x}
  local log="$work/game-$size-$asked.log"
  # Under the address sanitizer, leaks are not checked here: the scaled window
  # draws through the system's OpenGL, whose allocations the leak checker
  # cannot trace to their library (it has no frame pointers).
  (cd "$(dirname "$game")" && DISPLAY=$display SDL_AUDIODRIVER=dummy \
    ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" exec "$game" --scale "$asked" --frames 90) \
    2>"$log" >/dev/null &
  local pid=$!
  local win
  win=$(DISPLAY=$display timeout 20 xdotool search --sync --onlyvisible --name '^Varnel$' | head -1) || true
  local info=""
  [ -n "$win" ] && info=$(DISPLAY=$display xwininfo -id "$win")
  wait "$pid" || { echo "FAIL $size --scale $asked: the game exited with $?"; cat "$log"; failures=$((failures + 1)); return; }
  [ -n "$info" ] || { echo "FAIL $size --scale $asked: no window"; failures=$((failures + 1)); return; }
  local x y w h
  x=$(awk '/Absolute upper-left X/ {print $NF}' <<<"$info")
  y=$(awk '/Absolute upper-left Y/ {print $NF}' <<<"$info")
  w=$(awk '/Width:/ {print $NF}' <<<"$info")
  h=$(awk '/Height:/ {print $NF}' <<<"$info")
  # What should come out.
  local fits=1 k
  for k in 2 3 4; do ((640 * k <= dw && 480 * k <= dh)) && fits=$k; done
  local want=$fits
  [ "$asked" != auto ] && ((asked < fits)) && want=$asked
  local ex=197 ey=174
  if ((197 + 640 * want > dw || 174 + 480 * want > dh)); then
    ex=$(((dw - 640 * want) / 2)) ey=$(((dh - 480 * want) / 2))
  fi
  local lines
  lines=$(grep -c "does not fit the display" "$log" || true)
  local expect_lines=0
  [ "$asked" != auto ] && ((want < asked)) && expect_lines=1
  local got="${w}x${h} at $x,$y, $lines fallback line(s)"
  local expected="$((640 * want))x$((480 * want)) at $ex,$ey, $expect_lines fallback line(s)"
  if [ "$got" != "$expected" ] || ((x < 0 || y < 0 || x + w > dw || y + h > dh)); then
    echo "FAIL $size --scale $asked: $got; expected $expected"
    cat "$log"
    failures=$((failures + 1))
  else
    echo "ok   $size --scale $asked: $got"
  fi
}

# One server per size, the sizes side by side.
sizes=(1024x768 1280x1024 1920x1080)
displays=()
for size in "${sizes[@]}"; do
  start_server "$size"
  displays+=("$display")
done
runs=()
for i in "${!sizes[@]}"; do
  (
    for asked in 1 2 3 4 auto; do check "${displays[$i]}" "${sizes[$i]}" "$asked"; done
    exit $((failures > 0))
  ) >"$work/result-$i.txt" &
  runs+=($!)
done
status=0
for i in "${!runs[@]}"; do
  wait "${runs[$i]}" || status=1
  cat "$work/result-$i.txt"
done
((status == 0)) || { echo "FAIL"; exit 1; }
echo "PASS"
