#!/usr/bin/env bash
# The page's folder holds the licence and the notices, as the repository
# has them, and the page links both and names the version.
#   licence_test.sh PAGE_FOLDER SOURCE_DIR VERSION
set -euo pipefail
page=$1 source=$2 version=$3
[ -f "$page/index.html" ] || { echo "skipped: no page in $page (scripts/setup web-build)"; exit 77; }
fail() { echo "FAIL: $*" >&2; exit 1; }
cmp "$page/LICENSE.txt" "$source/LICENSE" || fail "LICENSE.txt is not LICENSE"
cmp "$page/NOTICES.txt" "$source/NOTICES" || fail "NOTICES.txt is not NOTICES"
for html in index.html vellumark.html; do
  for text in 'href="LICENSE.txt"' 'href="NOTICES.txt"' "Vellumark $version:"; do
    grep -qF "$text" "$page/$html" || fail "$html lacks $text"
  done
done
echo "the page's licence and notices: all checks passed"
