#!/usr/bin/env bash
# The window against hostile files and endings, under Xvfb: a row each, with
# the exit status and the words on standard error it must give. A named
# pipe or a folder in place of a data file is a file DOS cannot open, and
# the window still closes at once; an output that cannot be written
# (/dev/full, a full tmpfs where one can be mounted) ends the run with
# status 4 naming it; SIGTERM, SIGINT and SIGHUP end it with 128 + N, the
# trace written whole and, after the program's end, its exit dump; the X
# server going away after the program ended with 0 keeps that 0.
#   window_attacks_e2e.sh VELLUMARK PNG_REGION DATA_DIR WINDOW_CLOSE
set -euo pipefail
source "$(dirname "$0")/helpers.sh"
source "$(dirname "$0")/window_runs.sh"

vellumark=$(realpath "$1") png_region=$(realpath "$2") data=$(realpath "$3")
window_close=$(realpath "$4")

require_tools Xvfb xdotool
make_work
other_xvfb=
cleanup() {
  umount -l "$work/row/full" 2>/dev/null || true
  stop_started
}
trap cleanup EXIT
start_display 1920x1080
main_display=$DISPLAY main_xvfb=$xvfb
cd "$work"

# ---- what a row sets up in its folder ---------------------------------------
with_data() { mkdir DATA && cp "$data"/* DATA/; }
fifo_font() { with_data && rm DATA/FONT37.FNT && mkfifo DATA/FONT37.FNT; }
folder_picture() { with_data && rm DATA/ANGER.DAT && mkdir DATA/ANGER.DAT; }
# A tmpfs of 16 KB, filled up. Skipped with a word where mounting is not
# allowed (no root, or a container without the capability).
full_tmpfs() {
  with_data
  mkdir full
  if ! mount -t tmpfs -o size=16k tmpfs full 2>/dev/null; then
    echo "skipped: cannot mount a tmpfs here"
    return 1
  fi
  dd if=/dev/zero of=full/filler bs=4096 2>/dev/null || true
}

# ---- what a row does with the window -----------------------------------------
# Enter in the menu: the program fails to start; once the title shows its
# status, closing the window must end the process at once.
enter_then_close() {
  focus_window "($row)"
  xdotool key Return
  wait_for 15 ended "$status" || fail "$row: no exit status $status in the title ($(run_state))"
  "$window_close" "$window"
}
nothing() { :; }
escape() { focus_window "($row)" && xdotool key Escape; }
# The signal named in the row's name, in the menu or after the program's end.
signal_in_menu() { focus_window "($row)" && kill -s "${row%% *}" "$pid"; }
signal_after_end() {
  focus_window "($row)"
  xdotool key Escape
  wait_for 15 ended 0 || fail "$row: no exit status 0 in the title ($(run_state))"
  kill -s "${row%% *}" "$pid"
}
# ESC, and the X server goes away while the window shows the farewell.
display_gone_after_end() {
  focus_window "($row)"
  xdotool key Escape
  wait_for 15 ended 0 || fail "$row: no exit status 0 in the title ($(run_state))"
  kill "$other_xvfb"
}
# A display of the row's own, which it may take away.
on_own_display() {
  with_data
  rm -f "$work/display"
  start_display 1024x768
  other_xvfb=$xvfb xvfb=$main_xvfb
}

# ---- what a row checks afterwards --------------------------------------------
trace_whole() {
  [ -s trace.txt ] || fail "$row: the trace is empty"
  [ "$(tail -c 1 trace.txt | od -An -c | tr -d ' ')" = '\n' ] || fail "$row: the trace ends inside a line"
}
dump_written() {
  trace_whole
  for f in end.png end.vram end.dac end.text; do [ -s "$f" ] || fail "$row: no exit dump $f"; done
}
no_dump() { [ ! -e end.png ] || fail "$row: an exit dump before the program's end"; }
dump_left_alone() { [ ! -e "full/end.png" ] || fail "$row: an exit dump on the full disk"; }

# name | set-up | options | action | status | on standard error | check
rows=$(
  cat <<'ROWS'
a named pipe as the font|fifo_font||enter_then_close|1|ERROR: Couldn't open DATA\FONT37.FNT|:
a folder as the head picture|folder_picture||enter_then_close|2|ERROR: Couldn't open DATA\ANGER.DAT !|:
DOS's standard output on /dev/full|with_data|--dos-stdout /dev/full|nothing|4|cannot write DOS's standard output to /dev/full: No space left on device|:
the trace on /dev/full|with_data|--trace /dev/full --close-on-exit|escape|4|cannot write the trace /dev/full: No space left on device|:
the recording on /dev/full|with_data|--record /dev/full --close-on-exit|escape|4|cannot write the recording /dev/full|:
DOS's standard output on a full tmpfs|full_tmpfs|--dos-stdout full/out.txt|nothing|4|cannot write DOS's standard output to full/out.txt: No space left on device|:
the exit dump on a full tmpfs|full_tmpfs|--exit-dump full/end --close-on-exit|escape|4|cannot write the exit dump full/end.png: No space left on device|dump_left_alone
TERM in the menu|with_data|--trace trace.txt --exit-dump end|signal_in_menu|143||trace_whole; no_dump
INT in the menu|with_data|--trace trace.txt --exit-dump end|signal_in_menu|130||trace_whole; no_dump
HUP in the menu|with_data|--trace trace.txt --exit-dump end|signal_in_menu|129||trace_whole; no_dump
TERM after the end|with_data|--trace trace.txt --exit-dump end|signal_after_end|143||dump_written
the X server gone at the farewell|on_own_display|--trace trace.txt --exit-dump end|display_gone_after_end|0||dump_written
ROWS
)

# One row, in a subshell of its own: a failure ends the row, and the rows
# after it still run. What it starts is written to ./started for the
# clean-up after it.
run_row() {
  if ! "$setup"; then
    echo "$row: skipped"
    return 0
  fi
  echo "${other_xvfb:-}" >started
  run_err=$PWD/stderr.txt
  # shellcheck disable=SC2086 # the options are words
  "$vellumark" $options >/dev/null 2>"$run_err" </dev/null &
  pid=$!
  echo "$pid" >>started
  window=
  "$action"
  # However the run ends, it ends within seconds.
  wait_for 15 eval '! kill -0 "$pid" 2>/dev/null' || fail "$row: still running ($(run_state))"
  expect_exit "$status" "$row"
  if [ -n "$message" ]; then
    grep -qF -- "$message" "$run_err" || fail "$row: standard error does not say '$message': $(cat "$run_err")"
  fi
  eval "$check"
  echo "ok: $row"
}

failed=()
while IFS='|' read -r row setup options action status message check; do
  mkdir "$work/row" && cd "$work/row"
  (run_row) || failed+=("$row")
  if [ -f started ]; then
    for p in $(cat started); do
      kill -9 "$p" 2>/dev/null || true
      wait_for 10 eval "! kill -0 $p 2>/dev/null" || true
    done
  fi
  umount -l "$work/row/full" 2>/dev/null || true
  cd "$work" && rm -rf row
done <<<"$rows"

[ ${#failed[@]} -eq 0 ] || fail "${#failed[@]} of the rows failed: $(printf '%s; ' "${failed[@]}")"
echo "window attacks end to end: all checks passed"
