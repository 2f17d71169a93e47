#!/usr/bin/env bash
# The Debian package: CPack makes vellumark_VERSION_amd64.deb from the
# build; lintian finds no error or warning in it; dpkg installs it into a
# scratch root (its own database, nothing of this machine's touched), where
# the desktop entry and the metainfo validate, the manual page renders and
# the installed program runs the tour headless with the installed data,
# giving the documented menu picture; dpkg then removes it again.
#   package_e2e.sh BUILD_DIR SOURCE_DIR VERSION
set -euo pipefail
source "$(dirname "$0")/helpers.sh"

build=$(realpath "$1") source=$(realpath "$2") version=$3

require_tools cpack dpkg dpkg-deb dpkg-shlibdeps lintian desktop-file-validate appstreamcli man
make_work

cpack --config "$build/CPackConfig.cmake" -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack failed: $(tail -5 "$work/cpack.log")"
deb=$work/out/vellumark_${version}_amd64.deb
[ -f "$deb" ] || fail "no $deb: $(ls "$work/out")"

# Lintian's errors and warnings (its notes for information aside).
lintian "$deb" >"$work/lintian.txt" 2>&1 || true
if grep -E '^[EW]: ' "$work/lintian.txt"; then fail "lintian reports the lines above"; fi

# What the package holds and asks for.
control=$(dpkg-deb -f "$deb" Package Version Architecture Depends)
for field in "Package: vellumark" "Version: $version" "Architecture: amd64" "libsdl2-2.0-0" \
  "libpng16-16" "libc6"; do
  grep -qF "$field" <<<"$control" || fail "the control fields lack '$field': $control"
done
dpkg-deb -c "$deb" | awk '{print $6}' | sed 's|^\./||' >"$work/contents.txt"
app=io.github.vellumark.Vellumark
for file in usr/bin/vellumark usr/share/vellumark/DATA/FONT37.FNT usr/share/man/man1/vellumark.1.gz \
  usr/share/applications/$app.desktop usr/share/metainfo/$app.metainfo.xml \
  usr/share/doc/vellumark/copyright usr/share/doc/vellumark/changelog.gz \
  usr/share/doc/vellumark/LICENSE usr/share/doc/vellumark/NOTICES \
  usr/share/icons/hicolor/{16x16,32x32,48x48,64x64,128x128,256x256}/apps/$app.png; do
  grep -qxF "$file" "$work/contents.txt" || fail "the package has no $file"
done

# ---- installed into a scratch root -------------------------------------------
root=$work/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
touch "$root/var/lib/dpkg/status"
# The scratch database knows none of this machine's packages: the
# dependencies (checked above) cannot be met there.
dpkg --root="$root" --force-depends --force-script-chrootless -i "$deb" >"$work/dpkg.log" 2>&1 ||
  fail "dpkg -i failed: $(cat "$work/dpkg.log")"
dpkg --root="$root" -s vellumark | grep -qx "Status: install ok installed" ||
  fail "dpkg does not list vellumark as installed"
file "$root/usr/bin/vellumark" | grep -q ', stripped' || fail "the installed program is not stripped"

desktop-file-validate "$root/usr/share/applications/$app.desktop" ||
  fail "desktop-file-validate refuses the entry"
grep -qx 'Exec="/usr/bin/vellumark"' "$root/usr/share/applications/$app.desktop" ||
  fail "the entry does not start /usr/bin/vellumark: $(grep Exec "$root/usr/share/applications/$app.desktop")"
appstreamcli validate --no-net "$root/usr/share/metainfo/$app.metainfo.xml" >"$work/appstream.txt" 2>&1 ||
  fail "appstreamcli refuses the metainfo: $(cat "$work/appstream.txt")"
grep -qF "<release version=\"$version\"" "$root/usr/share/metainfo/$app.metainfo.xml" ||
  fail "the metainfo has no release $version"
man --warnings -l "$root/usr/share/man/man1/vellumark.1.gz" >"$work/man.txt" 2>"$work/man.err" ||
  fail "man cannot render the installed page"
[ ! -s "$work/man.err" ] || fail "man warns: $(cat "$work/man.err")"

# The installed program, headless, with the installed data: the tour's menu
# is the documented picture.
"$root/usr/bin/vellumark" --version | grep -q "^vellumark $version" || fail "--version: $("$root/usr/bin/vellumark" --version)"
mkdir "$work/run" "$work/run/tour"
(cd "$work/run" &&
  "$root/usr/bin/vellumark" --headless --script "$source/docs/tour.script" \
    --dos-dir "$root/usr/share/vellumark" --exit-dump tour/5-farewell) >"$work/run.log" 2>&1 ||
  fail "the installed program ended with status $?: $(cat "$work/run.log")"
cmp "$work/run/tour/1-menu.png" "$source/docs/menu.png" ||
  fail "the installed program's menu differs from docs/menu.png"

dpkg --root="$root" -r vellumark >"$work/dpkg.log" 2>&1 || fail "dpkg -r failed: $(cat "$work/dpkg.log")"
[ ! -e "$root/usr/bin/vellumark" ] || fail "dpkg -r left usr/bin/vellumark"
[ ! -e "$root/usr/share/vellumark/DATA/FONT37.FNT" ] || fail "dpkg -r left the data"
echo "package end to end: all checks passed"
