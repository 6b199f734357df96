#!/usr/bin/env bash
# Installs what is missing, builds everything and runs every test.
# Set BUILD_DIR and CMAKE_ARGS to test another configuration (the sanitizer
# build uses them).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
build="${BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo ${CMAKE_ARGS:-}
cmake --build "$build" -j"$(nproc)"
ctest --test-dir "$build" --output-on-failure -j"$(nproc)"
