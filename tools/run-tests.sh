#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Set BUILD_DIR and CMAKE_ARGS to test another configuration (the sanitizer
# build uses them), TEST_JOBS to run that many tests at once.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build="${BUILD_DIR:-build}"
# Most of the suite's time is spent waiting on the clock (online bouts and
# windows in real time), not computing, so a few more tests than cores run
# at once (bench/README.md, "CI on two cores").
jobs="${TEST_JOBS:-$(($(nproc) + 4))}"
TIMEFORMAT="run-tests $build: %R s wall, %U s user, %S s sys"
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
time cmake --build "$build" -j"$(nproc)"
time ctest --test-dir "$build" --output-on-failure -j"$jobs"
