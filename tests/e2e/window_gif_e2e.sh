#!/usr/bin/env bash
# The window's GIF recordings under Xvfb: Ctrl+F7 starts one in the menu;
# Ctrl+F5 screenshots taken while it runs (the menu, the editor, the
# pointer at three places) must each be a frame of it, in order, once
# Ctrl+F7 has stopped it. A second run records at the 4:3 picture
# (--gif-aspect 4:3) and ends the program with ESC while recording: the
# file is whole, its frames are the screenshots' 4:3 copies and its last
# frame is the farewell screen.
#   window_gif_e2e.sh VELLUMARK PNG_REGION DATA_DIR GIF_FRAMES_PY PYTHON
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/window_runs.sh"

vellumark=$(realpath "$1") png_region=$(realpath "$2") data=$(realpath "$3")
gif_frames=$(realpath "$4") python=$5

require_tools Xvfb xdotool "$python"
"$python" -c "import PIL" 2>/dev/null || { echo "skipped: $python has no Pillow"; exit 77; }
make_work
start_display 1920x1080
mkdir "$work/DATA"
cp "$data"/* "$work/DATA/"
cd "$work"

window_title() { xdotool getwindowname "$window" 2>/dev/null; }
titled() { window_title | grep -qF "$1"; }

# ---- at the frame's own size, Ctrl+F7 to Ctrl+F7 ------------------------------
"$vellumark" --mouse seamless >/dev/null 2>run.err </dev/null &
pid=$!
run_err=run.err
focus_window "for the recording"
xdotool key ctrl+F7
gif=$shots/vellumark-0001.gif
# The title's texts come from the header the window makes them of.
# shellcheck disable=SC2059 # the texts are formats
started() {
  [[ $(window_title) == "$(title kRecording "$gif" 0:0)"?"$(title_text kTitleSeparator)$(title_text kRecordingStarted)"* ]]
}
wait_for 15 started || fail "the title does not say it records: $(window_title)"
# A screenshot of a screen that stayed the same for 0.3 s: a GIF keeps a
# screen that shows for at least its shortest delay (20 ms), and the next
# change comes well after.
settled() {
  screenshot
  local before=$shot
  sleep 0.3
  screenshot
  "$png_region" same "$shot" "$before" 0 0 640 400 >/dev/null
}
pictures=()
wait_for 30 settled || fail "the menu does not settle"
pictures+=("$shot")
xdotool key Return
wait_for 30 editor_shown || fail "the editor did not come up"
wait_for 30 settled || fail "the editor does not settle"
pictures+=("$shot")
# The pointer over three places of the picture: 2x the editor's 4:3 shape,
# 2 window pixels a column and 2.4 a line.
for place in "200 240" "700 300" "1100 800"; do
  read -r x y <<<"$place"
  xdotool mousemove --window "$window" "$x" "$y"
  wait_for 30 settled || fail "the screen does not settle with the pointer at $place"
  pictures+=("$shot")
done
counting() {
  local t
  t=$(window_title)
  [[ $t == "$(title kRecording "$gif" 0:)"[0-5][0-9]* && $t != "$(title kRecording "$gif" 0:00)"* ]]
}
wait_for 15 counting ||
  fail "the title does not count the recording's seconds: $(window_title)"
xdotool key ctrl+F7
# shellcheck disable=SC2059
saved_notice=$(printf "$(title_text kGifSaved)" "$gif" "")
wait_for 15 titled "${saved_notice% ()}" || fail "no notice of the saved GIF: $(window_title)"
"$python" "$gif_frames" same "$gif" "${pictures[@]}" ||
  fail "the screenshots are not frames of $gif"
xdotool key Escape
wait_for 15 ended 0 || fail "no exit status in the title after ESC: $(window_title)"
xdotool key space
expect_exit 0 "after the recording"

# ---- the 4:3 picture; ESC ends the program while it records -------------------
rm -rf "$shots"
"$vellumark" --gif-aspect 4:3 --close-on-exit >/dev/null 2>run.err </dev/null &
pid=$!
focus_window "for the 4:3 recording"
xdotool key ctrl+F7
wait_for 15 titled "$(title kRecording "$gif" 0:0)" ||
  fail "the title does not say it records: $(window_title)"
wait_for 30 settled || fail "the menu does not settle"
menu_copy=${shot%.png}-4x3.png
xdotool key Return
wait_for 30 editor_shown || fail "the editor did not come up"
wait_for 30 settled || fail "the editor does not settle"
editor_copy=${shot%.png}-4x3.png
xdotool key Escape
expect_exit 0 "after ESC while recording"
"$python" "$gif_frames" same "$gif" "$menu_copy" "$editor_copy" ||
  fail "the 4:3 copies are not frames of $gif"
# The last frame is the farewell notice, at 720x540.
"$python" - "$gif" <<'PY' || fail "the GIF does not end on the farewell screen"
import sys
from PIL import Image
with Image.open(sys.argv[1]) as gif:
    assert gif.size == (720, 540), gif.size
    gif.seek(gif.n_frames - 1)
    last = gif.convert("RGB")
# The farewell's title line: yellow on blue along the top row of cells.
assert last.getpixel((2, 2)) == (0, 0, 170), last.getpixel((2, 2))
PY

echo "window GIFs end to end: all checks passed"
