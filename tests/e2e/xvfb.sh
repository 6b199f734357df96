# Sourced by the e2e scripts: what they need of an X server. Expects $work
# (a scratch folder) and the array pids (stopped by the script's cleanup).

# Exit 77 (skipped) without Xvfb; fail when another tool named is missing.
need_tools() {
  if ! command -v Xvfb >/dev/null; then
    echo "SKIP: Xvfb is not installed (tools/install-deps.sh installs it)"
    exit 77
  fi
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "FAIL: $tool is not installed (tools/install-deps.sh installs it)"; exit 1; }
  done
}

# Starts an X server of size WxH (in this shell, so that cleanup stops it);
# sets $display to its name. Xvfb picks a free display number itself and
# writes it once it listens: no race with another server started at the
# same moment.
start_server() {
  local size=$1 fdfile="$work/display-$1"
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp 3>"$fdfile" >"$work/xvfb-$size.log" 2>&1 &
  pids+=($!)
  for _ in $(seq 100); do
    [ -s "$fdfile" ] && break
    sleep 0.1
  done
  display=":$(tr -d '[:space:]' <"$fdfile")"
  if [ "$display" = ":" ] || ! DISPLAY=$display xdotool getmouselocation >/dev/null 2>&1; then
    echo "SKIP: Xvfb could not start: $(cat "$work/xvfb-$size.log")"
    exit 77
  fi
}
