#!/usr/bin/env bash
# The real game in a window under Xvfb, driven through the X server with
# xdotool: title, game menu, training, loadout, Start, then player 1 walks
# and strikes. Checks the trace, the presented frame (stage, both bars, the
# fighters where the trace puts them), and that the recorded session
# replayed headless gives the same trace.
# usage: real_window.sh PATH/TO/varnel   — exit 77 (skipped) without an X server.
set -euo pipefail
game=$(readlink -f "$1")
here=$(cd "$(dirname "$0")" && pwd)
stage="$here/../../data/pictures/SystemList/14_NormalBack.bmp"
work=$(mktemp -d /tmp/varnel-e2e.XXXXXX)
# The bout's replay goes to the scratch folder, not the user's.
export XDG_DATA_HOME="$work/data"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  wait 2>/dev/null || true
  if [ -n "${KEEP_E2E:-}" ]; then echo "kept $work"; else rm -rf "$work"; fi
}
trap cleanup EXIT

# shellcheck source=xvfb.sh
. "$here/xvfb.sh"
need_tools xdotool python3
start_server 1024x768
export DISPLAY=$display

# The game: a window at 60 frames a second, audio on the dummy driver.
shot_tick=420
(cd "$(dirname "$game")" && SDL_AUDIODRIVER=dummy exec "$game" --trace "$work/trace.txt" --record "$work/rec.txt" \
  --screenshot "$shot_tick:$work/frame.png" --frames 480) >"$work/game.log" 2>&1 &
game_pid=$!
pids+=($game_pid)
win=$(xdotool search --sync --onlyvisible --name '^Varnel$' | head -1)
xdotool windowfocus --sync "$win" 2>/dev/null || xdotool windowfocus "$win"
sleep 0.5

click() {  # surface pixels, through the X server's pointer
  xdotool mousemove --window "$win" "$1" "$2"
  sleep 0.1
  xdotool click 1
  sleep 0.4
}
click 50 150    # SingleButton: the game menu
click 507 312   # TreButton: training, to the loadout
click 319 455   # Start: the bout
sleep 0.3
xdotool keydown Right; sleep 0.8; xdotool keyup Right
sleep 0.2
xdotool keydown z; sleep 0.1; xdotool keyup z
# The window itself, from the X server, once the blow is over (the fighters
# stand still until the game closes at tick 480).
have_xwd=""
if command -v xwd >/dev/null; then
  sleep 1.2
  xwd -silent -id "$win" >"$work/window.xwd" && have_xwd=1
fi
wait "$game_pid" || { echo "FAIL: the game exited with $?"; cat "$work/game.log"; exit 1; }

python3 - "$work/trace.txt" "$shot_tick" >"$work/checks.txt" <<'PY' || { cat "$work/checks.txt"; exit 1; }
import json, sys
lines = [json.loads(l) for l in open(sys.argv[1])]
shot = int(sys.argv[2])
def fail(m):
    print("FAIL:", m); sys.exit(1)
if len(lines) != 480: fail(f"{len(lines)} trace lines, expected 480")
screens = [l["screen"] for l in lines]
if 2 not in screens: fail("the loadout was never shown")
first = screens.index(3) if 3 in screens else fail("the bout never started")
bout = lines[first:]
if any(l["screen"] != 3 for l in bout): fail("the bout was left")
xs = [l["p1"]["x"] for l in bout]
if max(xs) <= xs[0]: fail("player 1 did not walk")
if not any(l["p1"]["attackKind"] for l in bout): fail("player 1 did not strike")
print(f"bout from tick {first + 1}; player 1 walked {xs[0]:.0f} -> {max(xs):.0f} and struck")
print(json.dumps(lines[shot - 1]), file=open(sys.argv[1] + ".shot", "w"))
PY
cat "$work/checks.txt"
python3 "$here/check_frame.py" "$work/frame.png" "$stage" "$(cat "$work/trace.txt.shot")"

# What the X server shows in the window, against the last traced state.
if [ -n "$have_xwd" ]; then
  echo "window capture:"
  python3 "$here/check_frame.py" "$work/window.xwd" "$stage" "$(tail -1 "$work/trace.txt")"
else
  echo "(xwd is not installed: the window's own contents were not captured)"
fi

# The recorded session, replayed headless, gives the same trace.
(cd "$(dirname "$game")" && "$game" --headless --replay "$work/rec.txt" --frames 480 --trace "$work/replayed.txt") \
  >>"$work/game.log" 2>&1
if ! cmp -s "$work/trace.txt" "$work/replayed.txt"; then
  echo "FAIL: the recorded session replayed headless traced differently:"
  diff "$work/trace.txt" "$work/replayed.txt" | head -5
  exit 1
fi
echo "recorded session replayed headless: same trace"
echo "PASS"
