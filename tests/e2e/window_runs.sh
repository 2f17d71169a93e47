# The window's runs as the end-to-end scripts start them, one at a time:
# the program's process in $pid, its standard error in $run_err (or none),
# its window in $window. Sourced after helpers.sh.

# Waits for the run just started ($pid) to end with status $1; $2 says which.
expect_exit() {
  local status=0
  wait "$pid" || status=$?
  pid=
  [ "$status" -eq "$1" ] || fail "exit status $status, not $1, $2${run_err:+; its standard error: $(tail -c 600 "$run_err")}"
}
# Waits for the window of the run just started, gives it the focus and waits
# for its menu.
focus_window() {
  wait_for 30 find_window || fail "no window appeared $1 ($(run_state))"
  take_focus
  await_menu "$1"
}
# Keys sent before the focus has moved would go elsewhere: set it and wait
# until the server reports it.
focused() {
  xdotool windowfocus "$window" 2>/dev/null
  [ "$(xdotool getwindowfocus 2>/dev/null)" = "$window" ]
}
take_focus() { wait_for 30 focused || fail "the window did not take the focus"; }
# What became of the run just started, for a failure message.
run_state() {
  if kill -0 "$pid" 2>/dev/null; then
    echo "the program is still running; windows: $(xdotool search --name . getwindowname %@ 2>&1 | tr '\n' '|')"
  else
    local status=0
    wait "$pid" || status=$?
    echo "the program ended with status $status"
  fi
  if [ -n "${run_err:-}" ] && [ -s "$run_err" ]; then echo "; its standard error: $(cat "$run_err")"; fi
}

# The first visible window of the program.
find_window() { window=$(xdotool search --onlyvisible --name "^$(title_text kWindowName)" 2>/dev/null | head -1) && [ -n "$window" ]; }
# Whether the title says the program has ended with status $1 and the
# window waits for a key or a click.
ended() {
  local pattern
  # shellcheck disable=SC2059 # the text is the format
  pattern="^$(title kEndedStatus "$1")($(printf "$(title_text kEndedDosFolder)" '.*'))?$(title_text kEndedClose)\$"
  xdotool getwindowname "$window" 2>/dev/null | grep -qE "$pattern"
}
