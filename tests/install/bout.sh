# Sourced by the install and package tests: a bout played to its result,
# kept as a bout replay, and that replay watched by an installed game.
# Expects $work (a scratch folder) and $build (the build folder).

# Every run keeps its settings and replays in $work, and no shared data
# folder holds a tune: only the install's own folder can give it.
game_env() {
  env XDG_CONFIG_HOME="$work/config" XDG_DATA_HOME="$work/data" XDG_DATA_DIRS="$work/no-shared-data" "$@"
}

fail() {
  echo "FAIL: $*"
  exit 1
}

# Title, versus, a magic weapon for player 1, the sword for player 2, start;
# the CPU plays both until one falls. The built game records it, and watches
# it from its own folder (where its tune lies) for the trace to compare with.
record_bout() {
  local clicks=$work/to-versus.txt
  : >"$clicks"
  for click in "2 50 150" "4 499 136" "6 320 40" "8 319 455" "10 319 455"; do
    set -- $click
    printf '%s mouse down left %s %s\n%s mouse up left %s %s\n' "$1" "$2" "$3" "$1" "$2" "$3" >>"$clicks"
  done
  (cd "$build" && game_env ./varnel --headless --replay "$clicks" --cpu 1:5 --cpu 2:3 --frames 6000 \
    --config "$work/recorder" >/dev/null 2>"$work/record.err") || fail "recording the bout: $(cat "$work/record.err")"
  bout=$(ls "$work"/recorder/replays/*.vrp 2>/dev/null | head -n 1)
  [ -n "$bout" ] || fail "the bout left no replay: $(cat "$work/record.err")"
  (cd "$build" && game_env ./varnel --headless --watch "$bout" --config "$work/watcher" \
    --trace "$work/reference.trace" 2>"$work/reference.err") || fail "watching in the build: $(cat "$work/reference.err")"
  grep -q '"boutOver":true' "$work/reference.trace" || fail "the CPU bout did not reach its result in 6000 ticks"
}

# Watches the bout with EXE started from /: it must play to the result with
# the tune playing through the bout, no beep, and exactly the build's trace.
watch_bout() {
  local exe=$1 name=$2
  (cd / && game_env "$exe" --headless --watch "$bout" --config "$work/watcher" \
    --trace "$work/$name.trace" 2>"$work/$name.err") || fail "$name: the game exited with $?: $(cat "$work/$name.err")"
  grep -q '"boutOver":true' "$work/$name.trace" || fail "$name: the bout did not reach its result"
  if awk '/"screen":3/ && !/"music":"playing"/ { bad = 1 } END { exit !bad }' "$work/$name.trace"; then
    fail "$name: the tune was not playing through the bout: $(cat "$work/$name.err")"
  fi
  if grep -q '"beeps":[1-9]' "$work/$name.trace"; then fail "$name: a beep: $(cat "$work/$name.err")"; fi
  cmp -s "$work/reference.trace" "$work/$name.trace" || fail "$name: the trace differs from the build's"
  echo "ok: $name played the bout to its result from /, the tune playing, no beep"
}

# What lies under a folder, with sizes and times, to show nothing was written.
snapshot() {
  find "$1" -printf '%P %y %s %T@\n' | sort
}
