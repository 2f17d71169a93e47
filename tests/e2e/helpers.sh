# What the end-to-end scripts share; sourced by them.

fail() {
  echo "FAIL: $*"
  exit 1
}

# The window title's texts, read from the header the window makes its
# title of: `title_text NAME` prints the text (a printf format where it
# takes a value), `title NAME [VALUE...]` the whole title with the values
# filled in.
title_texts_header="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)/host/window/title_texts.h"
title_text() {
  local text
  text=$(sed -n "s/^constexpr char $1\[\] = \"\(.*\)\";\$/\1/p" "$title_texts_header")
  [ -n "$text" ] || fail "no text $1 in $title_texts_header"
  printf '%s' "$text"
}
title() {
  local name=$1
  shift
  # shellcheck disable=SC2059 # the text is the format
  printf "$(title_text kWindowName)$(title_text kTitleSeparator)$(title_text "$name")" "$@"
}

# Waits up to $1 seconds for the command after it to succeed.
wait_for() {
  local limit=$1
  shift
  local end=$((SECONDS + limit))
  until "$@"; do
    [ $SECONDS -lt $end ] || return 1
    sleep 0.2
  done
}

# Exits with 77, CTest's skip, when one of the tools named is missing.
require_tools() {
  local tool
  for tool; do
    if ! command -v "$tool" >/dev/null; then
      echo "skipped: $tool is not installed"
      exit 77
    fi
  done
}

# A scratch folder in $work, and at the exit, whatever happens, the program
# ($pid), the window manager ($wm) and the display ($xvfb) that the script
# started are stopped and the folder is removed. A home folder of its own
# in it, with a pictures folder, where the window saves its screenshots
# ($shots).
make_work() {
  work=$(mktemp -d)
  pid= wm= xvfb=
  trap stop_started EXIT
  export HOME=$work/user
  unset XDG_CONFIG_HOME
  mkdir -p "$HOME/Pictures"
  shots=$HOME/Pictures/Vellumark
}
stop_started() {
  local p
  for p in "$pid" "$wm" "$xvfb"; do
    if [ -n "$p" ]; then kill "$p" 2>/dev/null || true; fi
  done
  rm -rf "$work"
}

# A private X display of size $1 (WIDTHxHEIGHT): Xvfb picks a free number
# itself (-displayfd), so that runs side by side never take the same one.
# Sets DISPLAY and $xvfb (for the caller's cleanup); needs $work.
# -noreset: a server that resets when its last client leaves, as it does
# between two runs of the program, refuses connections meanwhile.
start_display() {
  Xvfb -displayfd 3 -screen 0 "$1x24" -nolisten tcp -noreset 3>"$work/display" 2>"$work/xvfb.log" &
  xvfb=$!
  wait_for 30 test -s "$work/display" || fail "Xvfb did not start: $(cat "$work/xvfb.log")"
  export DISPLAY=:$(cat "$work/display")
}

# Ctrl+F5 in the program's window ($window); the screenshot's path in $shot
# once the title says it is saved.
shopt -s nullglob
shot=
screenshot() {
  local files=("$shots"/vellumark-????.png)
  shot=$shots/$(printf 'vellumark-%04d.png' $((${#files[@]} + 1)))
  xdotool key ctrl+F5
  saved() { xdotool getwindowname "$window" 2>/dev/null | grep -qF "$(title kShotSaved "$shot")"; }
  wait_for 30 saved || fail "no notice of $shot in the title: $(xdotool getwindowname "$window")"
  [ -f "$shot" ] || fail "the title names $shot, which is not there"
}
# Whether the editor is on the screen: a 640x400 screenshot with tall pixels
# ($png_region is the PNG reader the scripts are given).
editor_shown() {
  screenshot
  [ "$("$png_region" info "$shot")" = "640 400 6 5" ]
}
# Whether the video-card menu is on the screen: a 720x400 screenshot.
menu_shown() {
  screenshot
  local info
  info=$("$png_region" info "$shot")
  [ "${info% * *}" = "720 400" ]
}
# Waits until the program just started has read its events since it took the
# focus, and shows its menu. Keys typed before that can be misread: when SDL
# takes in the focus it sets its modifier keys from the keyboard as it is at
# that moment, so a Ctrl pressed meanwhile (that of the next Ctrl+F5) turns
# the Down and Return typed before it into Ctrl+Down and Ctrl+Return, which
# the menu ignores. A screenshot typed after the focus moved is handled after
# the focus.
await_menu() {
  wait_for 30 menu_shown || fail "no menu $1 (last screenshot: $("$png_region" info "$shot"))"
}
