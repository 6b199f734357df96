#!/usr/bin/env bash
# Regenerates src/app/Cp932Table.cpp from glibc's CP932 converter.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
g++ -std=c++20 -O1 -Wall -Wextra -o "$tmp/gen" "$root/tools/cp932/GenCp932Table.cpp"
"$tmp/gen" "$root/src/app/Cp932Table.cpp"
