#!/usr/bin/env bash
# The manual page renders without a warning from man and groff, and names
# every option --help names, with the same default.
#   manual_test.sh VELLUMARK MANUAL.1
set -euo pipefail
vellumark=$1 manual=$2
command -v man >/dev/null || { echo "man is missing"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

MANWIDTH=100 man --warnings -l "$manual" >"$work/page.txt" 2>"$work/warnings.txt" ||
  fail "man cannot render $manual: $(cat "$work/warnings.txt")"
[ ! -s "$work/warnings.txt" ] || fail "man warns about $manual: $(cat "$work/warnings.txt")"
grep -q '^EXIT STATUS' "$work/page.txt" || fail "no EXIT STATUS section in the page"
grep -q '^WINDOW KEYS' "$work/page.txt" || fail "no WINDOW KEYS section in the page"

"$vellumark" --help >"$work/help.txt"
# The words of both, wrapping and hyphens aside, to compare sentences.
flat() { tr -s ' \n' '  ' <"$1" | sed 's/‐ //g'; }
flat "$work/page.txt" >"$work/page.flat"
options=$(grep -oE '^  --[a-z-]+' "$work/help.txt" | tr -d ' ')
[ "$(echo "$options" | wc -l)" -ge 17 ] || fail "--help lists only: $options"
for option in $options; do
  grep -qE "^ +$option(,| |$)" "$work/page.txt" || fail "the page does not list $option"
done
grep -oE 'Default: [^.]*\.' <(flat "$work/help.txt") | sort -u >"$work/defaults.txt"
while read -r line; do
  grep -qF "$line" "$work/page.flat" || fail "the page lacks '$line'"
done <"$work/defaults.txt"
echo "manual: renders without warnings and lists $(echo "$options" | wc -l) options"
