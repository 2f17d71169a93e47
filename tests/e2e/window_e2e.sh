#!/usr/bin/env bash
# The program in its window under Xvfb, driven with xdotool as a user would:
# Enter in the menu, a click to capture the mouse, the pointer moved onto
# LOAD RAW of the PICTURE panel and clicked, a Ctrl+F5 screenshot whose help
# line must match the harness's capture of the same clicks, then Esc: the
# window stays with the exit status in its title until a key, then exit
# status 0 and the farewell notice on the terminal. A second run, with
# standard output to /dev/null as a desktop launcher starts it, must show
# the same menu, and a click ends it after ESC. A third sends DOS's standard
# output to a file (--dos-stdout), picks the 640x480 card with Down and must
# find the notice in the file; with --close-on-exit it ends at ESC. A fourth
# asks for --scale 3, which does not fit the 1080-line screen. Then DOS's
# current directory: from a folder without DATA the program finds the
# build's; with --dos-dir naming such a folder the start-up error stays on
# the screen until a key, standard error says why and names the folder, and
# the status is 1.
#   window_e2e.sh VELLUMARK PNG_REGION DATA_DIR
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/window_runs.sh"

vellumark=$(realpath "$1") png_region=$(realpath "$2") data=$(realpath "$3")

require_tools Xvfb xdotool script
make_work
# A screen of 1920x1080 makes the window 2x the editor's 4:3 shape.
start_display 1920x1080
mkdir "$work/DATA"
cp "$data"/* "$work/DATA/"
cd "$work"


# ---- the harness's picture of the same clicks ------------------------------
"$vellumark" --headless --script - >/dev/null <<'SCRIPT'
key enter
passes 2
move -70 276
passes 2
capture moved.png
press left
passes 2
release left
passes 2
capture harness.png
key esc
SCRIPT
# The help line's area: the clicked button's handle at (0, 20), its help text
# at (0, 40); the position readouts, X-COORD and Y-COORD at (41, 269) and
# (41, 280).
help_area=(0 20 200 30)
readouts=(40 268 14 19)

# ---- the window, with a terminal as standard output --------------------------
script -qec "$vellumark" terminal.txt >/dev/null </dev/null &
pid=$!
run_err=terminal.txt # the program's standard error is the terminal too

window=
wait_for 30 find_window || fail "no window appeared"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1280x960 ] || fail "the window is $geometry, not 2x the 4:3 shape (1280x960)"
take_focus

screenshot
menu_shot=$shot
info=$("$png_region" info "$shot")
[ "$info" = "720 400 27 20" ] || fail "the menu's screenshot is '$info', not 720x400 at 20:27"
# Beside it, the picture at 4:3 with square pixels, as the window shows it.
copy=${shot%.png}-4x3.png
[ "$("$png_region" info "$copy")" = "720 540 0 0" ] || fail "the menu's 4:3 copy $copy is not 720x540"
xdotool getwindowname "$window" | grep -qxF "$(title kShotSavedWithCopy "$shot")" ||
  fail "the title does not name the screenshot: $(xdotool getwindowname "$window")"

xdotool key Return
wait_for 30 editor_shown || fail "the editor did not come up (last screenshot: $info)"
[ "$("$png_region" info "${shot%.png}-4x3.png")" = "640 480 0 0" ] ||
  fail "the editor's 4:3 copy is not 640x480"
if "$png_region" same "$shot" harness.png "${help_area[@]}" >/dev/null; then
  fail "the help line shows before any click: the comparison would prove nothing"
fi

# The first click captures the mouse and does not reach the program.
# Near the top left, so that the move below stays inside the window.
xdotool mousemove --window "$window" 200 100
xdotool click 1
captured() { xdotool getwindowname "$window" | grep -qxF "$(title kReleaseHint)"; }
wait_for 30 captured || fail "the click did not capture the mouse: $(xdotool getwindowname "$window")"
# (-70, 276) emulated pixels: 2 window pixels a column, 2.4 a line.
xdotool mousemove_relative -- -140 663
# The click must come once the program has taken the move.
moved() {
  screenshot
  "$png_region" same "$shot" moved.png "${readouts[@]}" >/dev/null
}
wait_for 30 moved ||
  fail "the readouts differ from the harness's after the move: $("$png_region" same "$shot" moved.png "${readouts[@]}")"
xdotool click 1
help_shown() {
  screenshot
  "$png_region" same "$shot" harness.png "${help_area[@]}" >/dev/null
}
wait_for 30 help_shown ||
  fail "the help line differs from the harness's: $("$png_region" same "$shot" harness.png "${help_area[@]}")"

xdotool key Escape
# The program has ended; its screen stays, the status in the title, until a key.
wait_for 15 ended 0 || fail "no exit status in the title after ESC: $(xdotool getwindowname "$window" 2>&1)"
kill -0 "$pid" 2>/dev/null || fail "the window closed at the program's end"
xdotool key space
expect_exit 0 "after ESC in the editor and a key"
grep -q "This program HASN'T been developed yet!" terminal.txt ||
  fail "no farewell notice on the terminal"
grep -q -- "-= Vellumark v0.1 =-" terminal.txt || fail "no title line on the terminal"

# ---- standard output to /dev/null, as from a desktop launcher ------------------
run_err=
"$vellumark" >/dev/null </dev/null &
pid=$!
focus_window "with standard output to /dev/null"
screenshot
"$png_region" same "$shot" "$menu_shot" 0 0 720 400 >/dev/null ||
  fail "the menu differs from the terminal's: $("$png_region" same "$shot" "$menu_shot" 0 0 720 400)"
xdotool key Escape
wait_for 15 ended 0 || fail "no exit status in the title after ESC in the menu: $(xdotool getwindowname "$window" 2>&1)"
xdotool mousemove --window "$window" 300 300 click 1
expect_exit 0 "after ESC in the menu and a click"

# ---- DOS's standard output to a file; the 640x480 card --------------------------
"$vellumark" --dos-stdout redirected.txt --close-on-exit >host-stdout.txt </dev/null &
pid=$!
focus_window "for the run with --dos-stdout"
# Down moves the menu's bar from VESA to "VESA (640x480)".
xdotool key Down Return
editor_480() {
  screenshot
  # 640x480 is 4:3 already: square pixels, no pHYs chunk.
  [ "$("$png_region" info "$shot")" = "640 480 0 0" ]
}
wait_for 30 editor_480 || fail "no 640x480 editor after Down and Enter: $("$png_region" info "$shot")"
xdotool key Escape
expect_exit 0 "with --dos-stdout and --close-on-exit"
grep -q "This program HASN'T been developed yet!" redirected.txt ||
  fail "no farewell notice in the redirected output"
if grep -q $'\e\\[' redirected.txt; then fail "the screen was printed into a redirected output"; fi
[ ! -s host-stdout.txt ] || fail "the host's standard output got: $(head -c 300 host-stdout.txt)"

# ---- --scale 3 on the 1080-line screen: shrunk to 2, and said so ----------------
"$vellumark" --scale 3 --close-on-exit >/dev/null 2>scale.txt </dev/null &
pid=$!
run_err=scale.txt
wait_for 30 find_window || fail "no window appeared for --scale 3"
geometry=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
[ "$geometry" = 1280x960 ] || fail "--scale 3 opened a $geometry window, not 1280x960"
grep -qxF "vellumark: a window at --scale 3 would not fit the desktop's usable 1920x1080; it opens at --scale 2" scale.txt ||
  fail "no word of the smaller scale on standard error: $(cat scale.txt)"
take_focus
xdotool key Escape
expect_exit 0 "after ESC in the menu"

# ---- DOS's current directory ---------------------------------------------------
# From a folder without DATA, DOS starts in the program's own folder, whose
# DATA the build made: the editor comes up.
mkdir empty
cd empty
"$vellumark" --close-on-exit >/dev/null 2>../empty.err </dev/null &
pid=$!
run_err=../empty.err
focus_window "from a folder without DATA"
run_err=
xdotool key Return
wait_for 30 editor_shown || fail "no editor from a folder without DATA (last screenshot: $shot)"
xdotool key Escape
expect_exit 0 "from a folder without DATA"
cd ..

# --dos-dir names a folder without DATA: the font is missing. The message
# stays on the screen, the status in the title, until a key; standard error
# says why at once and where DOS was.
"$vellumark" --dos-dir "$work/empty" >/dev/null 2>missing.txt </dev/null &
pid=$!
run_err=missing.txt
focus_window "with --dos-dir"
xdotool key Return
wait_for 15 ended 1 || fail "no exit status 1 in the title: $(xdotool getwindowname "$window" 2>&1)"
# The title names the folder too, for a launcher that drops standard error.
xdotool getwindowname "$window" | grep -qxF "$(title kEndedStatus 1)$(printf "$(title_text kEndedDosFolder)$(title_text kEndedClose)" "$work/empty")" ||
  fail "the title does not name DOS's folder: $(xdotool getwindowname "$window")"
expected_err="vellumark: the program ended with status 1: ERROR: Couldn't open DATA\FONT37.FNT
vellumark: DOS's current directory was the host folder $work/empty"
[ "$(cat missing.txt)" = "$expected_err" ] ||
  fail "standard error does not say why and where: $(cat missing.txt)"
screenshot
[ "$("$png_region" info "$shot")" = "720 400 27 20" ] || fail "no text screen after the error: $("$png_region" info "$shot")"
if "$png_region" same "$shot" "$menu_shot" 0 0 720 400 >/dev/null; then fail "the menu is still shown after the error"; fi
sleep 1
kill -0 "$pid" 2>/dev/null || fail "the window closed before a key"
xdotool key Return
expect_exit 1 "without the font, after a key"

echo "window end to end: all checks passed"
