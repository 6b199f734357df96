#!/usr/bin/env bash
# Installs what is missing, builds the game and starts it from the program's
# own folder, where the tune "2.ptcop" and save.dat lie. Extra arguments go to
# the game (for example --scale 2, or --headless --replay FILE --trace FILE
# --frames N); file names in them are read from the folder the launcher was
# started in. BUILD_DIR names the build folder (default: build).
set -euo pipefail
started_in=$PWD
cd "$(dirname "$0")/.."
tools/install-deps.sh
build="${BUILD_DIR:-build}"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build "$build" -j"$(nproc)" --target varnel

# The game runs in another folder: file names given relative to where the
# launcher started are made absolute ("-" stays standard output).
absolute() {
  case $1 in
    - | /*) printf '%s' "$1" ;;
    *) printf '%s/%s' "$started_in" "$1" ;;
  esac
}
args=()
next=""
for a in "$@"; do
  case $next in
    file) a=$(absolute "$a") ;;
    shot) [[ $a == *:* ]] && a="${a%%:*}:$(absolute "${a#*:}")" ;;
  esac
  next=""
  case $a in
    --replay | --record | --trace | --config | --watch) next=file ;;
    --screenshot) next=shot ;;
  esac
  args+=("$a")
done
cd "$build"
exec ./varnel ${args[@]+"${args[@]}"}
