#!/usr/bin/env bash
# Whole-program figures of the game, each the median of several runs:
#   start-up to the first presented frame, headless (bench/first_frame.py),
#   and a whole run of one tick, start-up to exit;
#   peak resident memory and time of a 10,000-frame headless bout;
#   CPU use while a bout runs in a real window at 60 Hz under Xvfb, over 10 s:
#   the busy bout below, and one where both fighters walk to and fro, jump
#   and strike.
# usage: bench/whole_program.sh PATH/TO/varnel [RUNS]
set -euo pipefail
game=$(readlink -f "$1")
runs=${2:-7}
work=$(mktemp -d /tmp/varnel-bench.XXXXXX)
xvfb_pid=""
trap '[ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null; rm -rf "$work"' EXIT
here=$(cd "$(dirname "$0")" && pwd)
cd "$(dirname "$game")"

median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# A busy bout: training with the first magic weapon; player 1 holds Down and
# Z (casting again and again), player 2's pad holds its stick down and its
# first button.
cat >"$work/bout.txt" <<'R'
0 pad attach
2 mouse down left 50 150
2 mouse up left 50 150
4 mouse down left 507 312
4 mouse up left 507 312
5 mouse down left 320 40
5 mouse up left 320 40
6 mouse down left 319 455
6 mouse up left 319 455
8 key Down down
8 key Z down
8 pad axis 1 32767
8 pad button 0 down
R

# The moving bout: the same start, then every 40 ticks both turn round; player
# 1 jumps every third turn and strikes in each, player 2 strikes in each.
{
  head -n 9 "$work/bout.txt"
  for k in $(seq 8 40 1300); do
    if [ $(((k / 40) % 2)) -eq 0 ]; then d=Right o=Left axis=-32768; else d=Left o=Right axis=32767; fi
    echo "$k key $o up"
    echo "$k key $d down"
    echo "$k pad axis 0 $axis"
    [ $(((k / 40) % 3)) -eq 0 ] && { echo "$((k + 5)) key Up down"; echo "$((k + 9)) key Up up"; }
    echo "$((k + 10)) pad button 0 down"
    echo "$((k + 14)) pad button 0 up"
    echo "$((k + 20)) key Z down"
    echo "$((k + 24)) key Z up"
  done
} | sort -n -s -k1,1 >"$work/moving.txt"

for _ in $(seq "$runs"); do
  /usr/bin/time -f "%e" -o "$work/t" "$game" --headless --frames 1 >/dev/null 2>&1
  cat "$work/t" >>"$work/startup"
  /usr/bin/time -f "%e %M" -o "$work/t" "$game" --headless --replay "$work/bout.txt" --frames 10000 >/dev/null 2>&1
  cat "$work/t" >>"$work/bout"
done
whole_ms=$(awk '{ print $1 * 1000 }' "$work/startup" | median)
first_frame=$(python3 "$here/first_frame.py" "$game" "$runs" | tail -1)
bout_s=$(awk '{ print $1 }' "$work/bout" | median)
bout_mb=$(awk '{ print $2 / 1024 }' "$work/bout" | median)
echo "$first_frame   (target <= 100 ms)"
printf 'whole run of one tick, headless:     %6.0f ms   (start-up, one frame, shutdown)\n' "$whole_ms"
printf '10,000-frame bout, headless:         %6.2f s, peak RSS %.1f MB   (target <= 48 MB)\n' "$bout_s" "$bout_mb"

# CPU in a real window: 10 s of the same bout at 60 frames a second.
if ! command -v Xvfb >/dev/null; then
  echo "window CPU: skipped (no Xvfb)"
  exit 0
fi
display=""
for n in $(seq 121 150); do
  [ -e "/tmp/.X11-unix/X$n" ] || [ -e "/tmp/.X$n-lock" ] || { display=":$n"; break; }
done
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
xvfb_pid=$!
sleep 1
ticks=$(getconf CLK_TCK)
window_cpu() {  # REPLAY OUT: three runs of 10 s each
  for _ in $(seq 3); do
    DISPLAY=$display SDL_AUDIODRIVER=dummy "$game" --replay "$1" --frames 1200 >/dev/null 2>&1 &
    pid=$!
    sleep 3  # the bout is on by tick 6; let it settle
    read -r u0 s0 < <(awk '{ print $14, $15 }' "/proc/$pid/stat")
    sleep 10
    read -r u1 s1 < <(awk '{ print $14, $15 }' "/proc/$pid/stat")
    echo "$u0 $s0 $u1 $s1" | awk -v hz="$ticks" '{ print (($3 + $4) - ($1 + $2)) / hz / 10 * 100 }' >>"$2"
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
  done
}
window_cpu "$work/bout.txt" "$work/cpu"
window_cpu "$work/moving.txt" "$work/cpu-moving"
printf 'busy bout in a window at 60 Hz (Xvfb):   %6.1f %% of one core   (target <= 3 %%; runs: %s)\n' \
  "$(median <"$work/cpu")" "$(tr '\n' ' ' <"$work/cpu")"
printf 'moving bout in a window at 60 Hz (Xvfb): %6.1f %% of one core   (target <= 3 %%; runs: %s)\n' \
  "$(median <"$work/cpu-moving")" "$(tr '\n' ' ' <"$work/cpu-moving")"
