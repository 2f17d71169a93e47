#!/usr/bin/env bash
# The install as a desktop sees it: `cmake --install` into a fresh prefix
# (with a blank in its path) gives the program, its data files, a desktop
# entry that passes desktop-file-validate (when installed), its metainfo,
# its icons at every size, the manual page and the licences. On a private Xvfb display, from a folder without DATA as a launcher
# starts it, the installed program run from a terminal shows the menu; run
# through the entry's Exec line with standard output to /dev/null it shows
# the same menu, pixel for pixel, finds its data files (the editor comes up
# after Enter) and says nothing on standard error. After ESC both keep the
# final screen until a key.
#   install_e2e.sh CMAKE BUILD_DIR PNG_REGION
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/window_runs.sh"

cmake=$1 build=$(realpath "$2") png_region=$(realpath "$3")

require_tools Xvfb xdotool script
make_work

# ---- the install ------------------------------------------------------------------
prefix="$work/installed prefix"
"$cmake" --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -5 "$work/install.log")"
app=io.github.vellumark.Vellumark
entry=$prefix/share/applications/$app.desktop
for file in bin/vellumark share/vellumark/DATA/FONT37.FNT share/vellumark/DATA/ANGER.DAT \
  share/vellumark/DATA/MOUSE.DAT share/vellumark/DATA/BUTTON3S.DAT \
  share/vellumark/DATA/BUTTON3M.DAT share/applications/$app.desktop \
  share/metainfo/$app.metainfo.xml share/man/man1/vellumark.1.gz \
  share/doc/vellumark/LICENSE share/doc/vellumark/NOTICES; do
  [ -f "$prefix/$file" ] || fail "the install has no $file: $(cat "$work/install.log")"
done
[ -x "$prefix/bin/vellumark" ] || fail "the installed program cannot be run"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$entry" || fail "desktop-file-validate refuses $entry"
fi
# The icons: each size as its folder says, named as the entry names its icon.
for size in 16 32 48 64 128 256; do
  icon_info=$("$png_region" info "$prefix/share/icons/hicolor/${size}x${size}/apps/$app.png") ||
    fail "no ${size}x${size} icon"
  [ "$icon_info" = "$size $size 0 0" ] || fail "the ${size}x${size} icon is '$icon_info'"
done
grep -qxF "Icon=$app" "$entry" || fail "the entry names no icon $app: $(cat "$entry")"
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net "$prefix/share/metainfo/$app.metainfo.xml" ||
    fail "appstreamcli refuses the metainfo"
fi
grep -qxF "Terminal=false" "$entry" || fail "the entry asks for a terminal: $(cat "$entry")"

# The Exec line as a launcher reads it: a quoted path, no arguments.
exec_line=$(sed -n 's/^Exec=//p' "$entry")
if [[ $exec_line == \"* ]]; then
  rest=${exec_line#\"}
  program=${rest%%\"*}
  arguments=${rest#*\"}
else
  program=${exec_line%% *}
  arguments=${exec_line#"$program"}
fi
[ -z "${arguments// /}" ] || fail "the Exec line has arguments: $exec_line"
[ "$program" = "$prefix/bin/vellumark" ] || fail "the Exec line names $program, not the installed program"

# ---- the window: a start from a terminal, a start through the entry --------------
start_display 1920x1080
mkdir "$work/home"
cd "$work/home" # no DATA here, as in a home folder

window=
run_err=
# ESC in the menu or the editor, then a key once the title gives the status.
leave() {
  xdotool key Escape
  wait_for 30 ended 0 || fail "no exit status in the title $1: $(xdotool getwindowname "$window" 2>&1)"
  xdotool key space
  expect_exit 0 "$1"
}

script -qec "'$prefix/bin/vellumark'" "$work/terminal.txt" >/dev/null </dev/null &
pid=$!
run_err=$work/terminal.txt
focus_window "from a terminal"
terminal_menu=$shot
leave "from a terminal"

(exec "$program" >/dev/null 2>"$work/entry.err" </dev/null) &
pid=$!
run_err=$work/entry.err
focus_window "through the desktop entry"
screenshot
"$png_region" same "$shot" "$terminal_menu" 0 0 720 400 >/dev/null ||
  fail "the menu through the entry differs from the terminal's: $("$png_region" same "$shot" "$terminal_menu" 0 0 720 400)"
xdotool key Return
wait_for 30 editor_shown || fail "no editor through the desktop entry (last screenshot: $("$png_region" info "$shot"); $(run_state))"
leave "through the desktop entry"
[ ! -s "$work/entry.err" ] || fail "standard error through the entry: $(cat "$work/entry.err")"

echo "install end to end: all checks passed"
