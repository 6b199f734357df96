#!/bin/sh
# The online table: one long bout (3,600 ticks) per relay setting, two
# scripted peers over ENet on 127.0.0.1 through the tests' seeded relay.
# Usage: bench/online_table.sh [BUILD_DIR] [DELAY] [SETTINGS_AT_ONCE]
set -eu
build=${1:-build}
delay=${2:-1}
parallel=${3:-4}
cmake --build "$build" --target varnel-online-table -j8 >/dev/null
exec "$build/varnel-online-table" "$delay" "$parallel"
