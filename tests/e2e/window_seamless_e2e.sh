#!/usr/bin/env bash
# The seamless mouse end to end, on a private Xvfb display with the openbox
# window manager: the host pointer is put onto known pixels of the editor
# (the corners, the LOAD RAW button, a cell of the palette grid), at the
# first window size (1280x960) and at 1000x700, after a slow sweep, after
# leaving and re-entering the window, after a resize and in fullscreen. Each
# time the position readouts of a Ctrl+F5 screenshot must equal, pixel for
# pixel, those of the harness's capture of the editor with its pointer moved
# to that pixel. Then the capture mode:
# Ctrl+F10 puts the host pointer back where the picture's pointer is.
# Last, at --scale 1 with square pixels, what the window itself shows after
# the pointer's moves (each of which updates only the rows it changed) must
# equal the screenshot of the program's screen, drawn into the window's
# surface and through the renderer.
#   window_seamless_e2e.sh VELLUMARK PNG_REGION DATA_DIR WINDOW_GRAB
set -euo pipefail
source "$(dirname "$0")/helpers.sh"

vellumark=$(realpath "$1") png_region=$(realpath "$2") data=$(realpath "$3")
window_grab=$(realpath "$4")

require_tools Xvfb xdotool openbox
make_work


# A display of its own and a window manager.
start_display 1920x1080
openbox >/dev/null 2>&1 &
wm=$!
# The desktop number is there once the window manager runs.
wait_for 30 xdotool get_desktop >/dev/null 2>&1 || fail "openbox did not start"
mkdir "$work/DATA"
cp "$data"/* "$work/DATA/"
cd "$work"

# ---- the harness's picture of the pointer on a pixel --------------------------
# The editor places its pointer at (100, 100); one move takes it to (X, Y).
reference() {
  local x=$1 y=$2
  [ -f "ref-$x-$y.png" ] && return
  "$vellumark" --headless --script - >/dev/null <<SCRIPT
key enter
passes 1
move $((x - 100)) $((y - 100))
passes 3
capture ref-$x-$y.png
key esc
SCRIPT
}

# ---- the window -----------------------------------------------------------------
"$vellumark" --mouse seamless --close-on-exit >/dev/null </dev/null &
pid=$!
window=
find_window() { window=$(xdotool search --onlyvisible --name "^$(title_text kWindowName)" 2>/dev/null | tail -1) && [ -n "$window" ]; }
# Gives the window of the run just started the focus and waits for its menu.
open_menu() {
  xdotool windowactivate --sync "$window" 2>/dev/null || xdotool windowfocus --sync "$window"
  await_menu "in its window"
}
wait_for 30 find_window || fail "no window appeared"
open_menu

xdotool key Return
wait_for 30 editor_shown || fail "the editor did not come up"

# The picture's rectangle in the window, for the window's size: the largest
# 4:3 rectangle, centred (the placement is worked out here, not asked for).
picture=
size=
measure() {
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  local w=${size%x*} h=${size#*x} pw ph
  if ((w * 3 <= h * 4)); then
    pw=$w ph=$(((w * 3 + 2) / 4))
  else
    ph=$h pw=$(((h * 4 + 1) / 3))
  fi
  picture="$(((w - pw) / 2)) $(((h - ph) / 2)) $pw $ph"
}
# The window position over the centre of pixel ($1, $2), in $wx $wy.
window_point() {
  local ox oy pw ph
  read -r ox oy pw ph <<<"$picture"
  wx=$((ox + (2 * $1 + 1) * pw / 1280))
  wy=$((oy + (2 * $2 + 1) * ph / 800))
}
# The pixel under window position ($1, $2), in $px $py.
pixel_under() {
  local ox oy pw ph
  read -r ox oy pw ph <<<"$picture"
  px=$(((2 * ($1 - ox) + 1) * 640 / (2 * pw)))
  py=$(((2 * ($2 - oy) + 1) * 400 / (2 * ph)))
}

# The position readouts: X-COORD and Y-COORD at (41, 269) and (41, 280).
# (The pointer's own picture may differ: the editor gives it a new shape
# when it enters or leaves a picture window, and draws that shape at the
# next move, so it depends on the way the pointer came.)
readouts=(40 268 14 19)

# The screenshot's readouts must show pixel ($1, $2); $3 says when.
expect_pixel() {
  local x=$1 y=$2 what=$3
  reference "$x" "$y"
  on_pixel() {
    screenshot
    "$png_region" same "$shot" "ref-$x-$y.png" "${readouts[@]}" >"$work/diff" 2>&1
  }
  if ! wait_for 30 on_pixel; then
    local keep
    keep=$(mktemp -d /tmp/vellumark-seamless-XXXXXX)
    cp "$shot" "$keep/actual.png"
    cp "ref-$x-$y.png" "$keep/expected.png"
    fail "$what: not on ($x, $y) at $size: $(cat "$work/diff"); see $keep/actual.png and $keep/expected.png"
  fi
}
move_to_pixel() {
  window_point "$1" "$2"
  xdotool mousemove --window "$window" "$wx" "$wy"
  expect_pixel "$1" "$2" "$3"
}

# The window's top left corner on the screen. (xdotool's window geometry
# counts the window manager's frame in.)
origin() {
  xdotool mousemove --window "$window" 0 0
  eval "$(xdotool getmouselocation --shell)"
  echo "$X $Y"
}

# Known pixels: the corners, LOAD RAW of the PICTURE panel, a palette cell.
targets=("0 0" "639 399" "30 376" "305 125" "639 0" "0 399")
measure
[ "$size" = 1280x960 ] || fail "the window is $size, not 1280x960"
first_origin=$(origin)
for t in "${targets[@]}"; do move_to_pixel $t "1280x960, a jump"; done

# A slow sweep, one window unit at a time, from the palette into the zoom
# window (where the pointer takes another shape) and down out of it.
window_point 305 125
x0=$wx y0=$wy
window_point 18 318
x1=$wx y1=$wy
for ((x = x0; x >= x1; x -= 2)); do xdotool mousemove --window "$window" "$x" "$y0"; done
for ((y = y0; y <= y1; y += 2)); do xdotool mousemove --window "$window" "$x1" "$y"; done
xdotool mousemove --window "$window" "$x1" "$y1"
expect_pixel 18 318 "after a slow sweep"

# Out of the window and back in, onto a pixel.
xdotool mousemove 5 5
sleep 0.3
move_to_pixel 305 125 "after re-entering"

# A resize, the host pointer still: the pixel under it now. The window
# keeps its top left corner.
window_point 305 125
still_x=$wx still_y=$wy
xdotool windowsize "$window" 1000 700
resized() {
  measure
  [ "$size" = 1000x700 ]
}
wait_for 30 resized || fail "the window did not take 1000x700: $size"
[ "$picture" = "33 0 933 700" ] || fail "the picture's rectangle at 1000x700 is $picture"
pixel_under "$still_x" "$still_y"
expect_pixel "$px" "$py" "after a resize, without motion"
[ "$(origin)" = "$first_origin" ] || fail "the window moved in the resize: $(origin), not $first_origin"
for t in "${targets[@]}"; do move_to_pixel $t "1000x700, a jump"; done

# Fullscreen: the window covers the screen, so window and screen positions
# are the same.
xdotool key F11
fullscreen() {
  measure
  [ "$size" = 1920x1080 ]
}
wait_for 30 fullscreen || fail "F11 did not make the window fullscreen: $size"
eval "$(xdotool getmouselocation --shell)"
pixel_under "$X" "$Y"
expect_pixel "$px" "$py" "after going fullscreen, without motion"
for t in "0 0" "639 399" "30 376"; do move_to_pixel $t "fullscreen"; done

xdotool key Escape
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status"

# ---- capture: the release puts the host pointer on the picture's pointer --------
"$vellumark" --close-on-exit >/dev/null </dev/null &
pid=$!
wait_for 30 find_window || fail "no window appeared for the capture run"
open_menu
xdotool key Return
wait_for 30 editor_shown || fail "the editor did not come up in the capture run"
measure
capture_origin=$(origin)
xdotool mousemove --window "$window" 200 100
xdotool click 1
captured() { xdotool getwindowname "$window" | grep -qxF "$(title kReleaseHint)"; }
wait_for 30 captured || fail "the click did not capture the mouse"
# (-70, 276) emulated pixels from (100, 100): LOAD RAW at (30, 376).
xdotool mousemove_relative -- -140 663
expect_pixel 30 376 "captured, after a move"
xdotool key ctrl+F10
released() { ! captured; }
wait_for 30 released || fail "Ctrl+F10 did not release the mouse"
eval "$(xdotool getmouselocation --shell)"
read -r ox oy <<<"$capture_origin"
window_point 30 376
[ "$((X - ox)) $((Y - oy))" = "$wx $wy" ] ||
  fail "after the release the host pointer is at $((X - ox)),$((Y - oy)) in the window, not over (30, 376) at $wx,$wy"

xdotool key Escape
status=0
wait "$pid" || status=$?
pid=
[ "$status" -eq 0 ] || fail "exit status $status in the capture run"
# ---- the window's own picture, row updates and all --------------------------------
# Drawn as the window chooses (under Xvfb into its surface, as the renderer
# would rasterize in software), then through the renderer, forced with
# VELLUMARK_WINDOW_DRAW.
own_picture() {
  local how=$1
  VELLUMARK_WINDOW_DRAW=${how/default/} "$vellumark" --mouse seamless --aspect square --scale 1 --close-on-exit >/dev/null </dev/null &
  pid=$!
  wait_for 30 find_window || fail "no window appeared at --scale 1 ($how)"
  open_menu
  xdotool key Return
  square_editor_shown() {
    screenshot
    [ "$("$png_region" info "$shot")" = "640 400 0 0" ] # square pixels: no pHYs chunk
  }
  wait_for 30 square_editor_shown || fail "the editor did not come up at --scale 1 ($how)"
  size=$(xdotool getwindowgeometry "$window" | sed -n 's/.*Geometry: //p')
  [ "$size" = 640x400 ] || fail "the window at --scale 1, square, is $size ($how)"
  # Square pixels at 1x: window position and pixel are the same. Each move is
  # taken by the program before the next.
  for point in "305 125" "20 300" "600 20" "330 390" "100 100"; do
    xdotool mousemove --window "$window" $point
    expect_pixel $point "at --scale 1 ($how)"
  done
  # The window presents the screen a moment after the program drew it.
  shows_screen() {
    screenshot
    "$window_grab" "$window" shown.png || fail "cannot read the window's picture"
    "$png_region" same shown.png "$shot" 0 0 640 400 >"$work/diff"
  }
  if ! wait_for 30 shows_screen; then
    keep=$(mktemp -d /tmp/vellumark-seamless-XXXXXX)
    cp shown.png "$keep/window.png"
    cp "$shot" "$keep/screen.png"
    fail "the window ($how) shows another picture than the screen: $(cat "$work/diff"); see $keep/window.png and $keep/screen.png"
  fi
  xdotool key Escape
  status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq 0 ] || fail "exit status $status at --scale 1 ($how)"
}
own_picture default
own_picture renderer

echo "seamless mouse and release end to end: all checks passed"
