#!/usr/bin/env bash
# A session in the window under Xvfb, recorded and replayed by the harness.
# The program starts; at its menu Down, then Ctrl+F6 starts a recording
# (the title says so), and xdotool plays a user: Up and Enter, a click that captures the
# mouse, moves, a click on LOAD RAW, a drag with the button held, the right
# button held while a screenshot is taken, keys, and Ctrl+F5 screenshots
# on the way; ESC ends the program and the recording. All this while busy
# processes load the machine. The harness's replay of the recording must
# give every capture equal to the window's screenshot of the same name
# pixel for pixel, and the window's final text screen and status. A second
# run records with --record from the start and plays the first recording
# with --play: its own recording replays to the same end. Last, a recording
# made on the page plays in the window to the harness's final screen.
#   window_record_e2e.sh VELLUMARK PNG_REGION DATA_DIR
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/window_runs.sh"

vellumark=$(realpath "$1") png_region=$(realpath "$2") data=$(realpath "$3")

require_tools Xvfb xdotool
make_work
start_display 1920x1080
mkdir "$work/DATA"
cp "$data"/* "$work/DATA/"
cd "$work"

# Busy processes for the length of the session: the recording must not
# depend on how fast the program ran.
busy=()
stop_busy() {
  local p
  for p in "${busy[@]}"; do kill "$p" 2>/dev/null || true; done
  busy=()
}
for _ in 1 2 3 4 5 6; do
  (while :; do :; done) &
  busy+=($!)
done
trap 'stop_busy; stop_started' EXIT

title() { xdotool getwindowname "$window" 2>/dev/null; }

# ---- the session in the window -------------------------------------------------
"$vellumark" --exit-dump window-exit --close-on-exit >/dev/null 2>window.err </dev/null &
pid=$!
run_err=window.err
focus_window "for the recorded session"
# Down before the recording starts: the recording must hold it too.
xdotool key Down
sleep 0.3
xdotool key ctrl+F6
recording() { title | grep -qF "($(title_text kRecordingActivity))"; }
wait_for 30 recording || fail "the title does not say it records: $(title)"
# The menu with its bar moved, a text screen.
screenshot

xdotool key Up Return
# The editor is up once a screenshot is 640x400; a wait that took one of
# the menu would compare text, which the window draws 9 dots wide.
graphics() { [ "$("$png_region" info "$1")" = "640 400 6 5" ]; }
wait_editor() {
  sleep 0.3
  screenshot
  graphics "$shot"
}
wait_for 30 wait_editor || fail "the editor did not come up"

xdotool mousemove --window "$window" 200 100
xdotool click 1
captured() { title | grep -qF "$(title_text kReleaseHint)"; }
wait_for 30 captured || fail "the click did not capture the mouse: $(title)"
# Onto LOAD RAW (-51, 278 emulated pixels from (100, 100)) in two moves.
xdotool mousemove_relative -- -60 300
xdotool mousemove_relative -- -42 367
sleep 0.3
screenshot
xdotool click 1
sleep 0.3
screenshot
# A drag: pressed, moved in steps, released.
xdotool mousedown 1
for _ in 1 2 3 4 5; do xdotool mousemove_relative -- 12 -10; sleep 0.05; done
sleep 0.2
screenshot
xdotool mouseup 1
# The right button held in the frame window while a screenshot is taken.
xdotool mousemove_relative -- 800 -400
xdotool mousedown 3
sleep 0.4
screenshot
xdotool mouseup 3
xdotool mousemove_relative -- 3 3
xdotool key a ctrl+c F1
sleep 0.3
screenshot
xdotool key Escape
expect_exit 0 "after ESC in the recorded session"
stop_busy

recording=$shots/vellumark-0001.script
[ -f "$recording" ] || fail "no recording beside the screenshots: $(ls "$shots")"
head -1 "$recording" | grep -qxF "# vellumark recording" || fail "the recording has no header: $(head -3 "$recording")"
grep -qxF "# front-end window" "$recording" || fail "the header does not name the window"
grep -q "^# the input before the recording started" "$recording" ||
  fail "the recording does not hold the input before Ctrl+F6"
# Nothing but the program's input and the names of captures.
if grep -vE '^(#.*|calls [0-9]+|at [0-9]+|stroke [^ ]+|move -?[0-9]+ -?[0-9]+|(press|release) (left|right|middle)|capture vellumark-[0-9]{4}\.png)$' "$recording"; then
  fail "the recording holds other lines (above)"
fi
grep -q "^press right" "$recording" || fail "the held right button is not in the recording"

# ---- the harness's replay ---------------------------------------------------------
mkdir replay
cp -r DATA replay/
(cd replay && "$vellumark" --headless --script "$recording" --exit-dump harness-exit 2>replay.err) ||
  fail "the replay ended with status $?: $(cat replay/replay.err)"
captures=$(grep -c '^capture ' "$recording")
[ "$captures" -ge 6 ] || fail "only $captures captures in the recording"
# The window draws text 9 dots a cell, the harness 8: a text screen is
# compared without each cell's ninth column.
compared=0 texts=0
for name in $(sed -n 's/^capture //p' "$recording"); do
  [ -f "$shots/$name" ] || fail "the recording names $name, which the window did not save"
  if graphics "$shots/$name"; then
    "$png_region" same "replay/$name" "$shots/$name" 0 0 640 400 >/dev/null ||
      fail "the replay's $name differs from the window's: $("$png_region" same "replay/$name" "$shots/$name" 0 0 640 400)"
  else
    "$png_region" text "replay/$name" "$shots/$name" >/dev/null ||
      fail "the replay's text screen $name differs from the window's: $("$png_region" text "replay/$name" "$shots/$name")"
    texts=$((texts + 1))
  fi
  compared=$((compared + 1))
done
[ $((compared - texts)) -ge 6 ] || fail "only $((compared - texts)) captures of the editor"
cmp -s replay/harness-exit.text window-exit.text || fail "the final text screens differ"
cmp -s replay/harness-exit.vram window-exit.vram || fail "the final video memories differ"
echo "recorded in the window: $compared captures ($texts of them text) equal to the window's screenshots, the same final screen"

# ---- --play, recorded with --record ------------------------------------------------
# At its pace: from its first `at` to its last takes at least as long.
ats=$(sed -n 's/^at //p' "$recording")
span=$(( $(tail -1 <<<"$ats") - $(head -1 <<<"$ats") ))
started=$(date +%s%3N)
"$vellumark" --play "$recording" --record replayed.script --exit-dump played-exit --close-on-exit \
  >/dev/null 2>play.err </dev/null &
pid=$!
run_err=play.err
wait_for 30 find_window || fail "no window for --play ($(run_state))"
playing() { title | grep -qF "(playing $recording"; }
wait_for 30 playing || fail "the title does not say it plays: $(title)"
expect_exit 0 "after the played session's ESC"
took=$(( $(date +%s%3N) - started ))
[ "$took" -ge "$span" ] || fail "--play took $took ms, less than the recording's $span ms"
cmp -s played-exit.text window-exit.text || fail "--play ended on another text screen"
cmp -s played-exit.vram window-exit.vram || fail "--play ended with other video memory"
grep -qxF "# front-end window" replayed.script || fail "--record wrote no header"
(cd replay && "$vellumark" --headless --script ../replayed.script --exit-dump again-exit 2>again.err) ||
  fail "the replay of the played session ended with status $?: $(cat replay/again.err)"
cmp -s replay/again-exit.vram window-exit.vram || fail "the played session's recording replays elsewhere"

# ---- a recording made on the page, played in the window ------------------------------
# (tests/e2e/fixtures/page-session.script: End in the menu, then recorded:
# Home, Enter, the line tool clicked, LOAD RAW pressed and dragged off, the
# right button held in the frame window, ESC.)
fixture=$(dirname "$(realpath "$0")")/fixtures/page-session.script
(cd replay && "$vellumark" --headless --script "$fixture" --exit-dump page-harness 2>page.err) ||
  fail "the harness's replay of the page's recording ended with status $?: $(cat replay/page.err)"
"$vellumark" --play "$fixture" --exit-dump page-window --close-on-exit >/dev/null 2>page-play.err </dev/null &
pid=$!
run_err=page-play.err
expect_exit 0 "after the page's recording played in the window"
cmp -s page-window.text replay/page-harness.text || fail "the page's recording ends on another text screen in the window"
cmp -s page-window.vram replay/page-harness.vram || fail "the page's recording ends with other video memory in the window"

echo "window recording end to end: all checks passed"
