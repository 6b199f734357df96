#!/usr/bin/env bash
# The manual page lists the options of --help, each with its argument, in
# the same order.
#   man_page_test.sh VARNEL MANPAGE
set -euo pipefail
exe=$1
page=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# "  --replay FILE          feed ..." -> "--replay FILE"
"$exe" --help | sed -nE 's/^  (--[a-z-]+( [^ ]+)?)  +.*/\1/p' >"$work/help"
# In OPTIONS, the line after each .TP: ".BI \-\-replay " FILE"" -> "--replay FILE"
awk '/^\.SH/ { options = ($2 == "OPTIONS") } options && tp { print } { tp = options && /^\.TP/ }' "$page" |
  sed -E 's/^\.BI? //; s/\\-/-/g; s/"//g; s/ +/ /g; s/ $//' >"$work/man"
[ -s "$work/help" ] || { echo "FAIL: no options read from --help"; exit 1; }
if ! diff -u "$work/help" "$work/man"; then
  echo "FAIL: the manual page (+) and --help (-) list different options"
  exit 1
fi
echo "ok: $(wc -l <"$work/help") options, the same in both"
