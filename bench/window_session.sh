# shellcheck shell=bash
# What bench/idle and bench/in_use share: the build, a private Xvfb display,
# the program started in its window there, its CPU time, and the CPU the
# figures were taken on. Sourced; `cleanup` runs at the exit. The title's
# texts come from the end-to-end tests' helpers (`title`, `title_text`).
# shellcheck source=tests/e2e/helpers.sh
source "$(dirname "${BASH_SOURCE[0]}")/../tests/e2e/helpers.sh"

# Checks for the tools, builds the program (and TARGETS...), sets `build`.
# Exits 77 when a tool is missing.
session_prepare() {
  local tool
  for tool in Xvfb xdotool; do
    if ! command -v "$tool" >/dev/null; then
      echo "$(basename "$0"): $tool is not installed" >&2
      exit 77
    fi
  done
  build=$(realpath "${VELLUMARK_BUILD:-build}")
  if [ ! -f "$build/CMakeCache.txt" ]; then
    cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
  fi
  cmake --build "$build" -j"$(nproc)" --target vellumark "$@" >/dev/null
}

work='' xvfb='' program='' window=''
cleanup() {
  if [ -n "$program" ]; then kill "$program" 2>/dev/null || true; fi
  if [ -n "$xvfb" ]; then kill "$xvfb" 2>/dev/null || true; fi
  if [ -n "$work" ]; then rm -rf "$work"; fi
}
trap cleanup EXIT

# A display of its own (1920x1080, no window manager): Xvfb picks a free
# number and writes it to fd 3. Sets `work`, a scratch folder with DATA/.
session_display() {
  work=$(mktemp -d)
  Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
  xvfb=$!
  local _
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
  [ -s "$work/display" ] || { echo "$(basename "$0"): Xvfb did not start" >&2; exit 1; }
  export DISPLAY=:$(cat "$work/display")
  mkdir "$work/DATA"
  cp "$build"/DATA/* "$work/DATA/"
}

# Starts the program in its window with OPTIONS..., waits for the window
# and gives it the focus. Sets `program` and `window`. VELLUMARK_PROGRAM
# names another build's program, to compare it with this one.
session_start() {
  # Its home is the scratch folder, so that its screenshots go there.
  (cd "$work" && HOME=$work exec "${VELLUMARK_PROGRAM:-$build/vellumark}" "$@" >/dev/null 2>&1 </dev/null) &
  program=$!
  window=
  local _
  # The last visible one: SDL may make its window anew for the renderer.
  for _ in $(seq 300); do
    window=$(xdotool search --onlyvisible --name "^$(title_text kWindowName)" 2>/dev/null | tail -1) &&
      [ -n "$window" ] && break
    sleep 0.1
  done
  [ -n "$window" ] || { echo "$(basename "$0"): no window appeared" >&2; exit 1; }
  xdotool windowfocus --sync "$window"
}

# Ends the program with ESC. A window that keeps the final screen until a
# key gets one (a build that knows --close-on-exit would end at once).
session_stop() {
  local _
  xdotool key Escape
  for _ in $(seq 30); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  if kill -0 "$program" 2>/dev/null; then xdotool key Return; fi
  for _ in $(seq 30); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
  kill "$program" 2>/dev/null || true
  wait "$program" 2>/dev/null || true
  program=
}

# Nanoseconds on a CPU, summed over the program's threads.
cpu_ns() {
  local total=0 t ns _
  for t in /proc/"$program"/task/*/schedstat; do
    read -r ns _ <"$t"
    total=$((total + ns))
  done
  echo "$total"
}

# Percent of one core in hundredths, from CPU and wall nanoseconds.
hundredths() { echo $(($1 * 10000 / $2)); }
percent() { printf '%d.%02d %%' $(($1 / 100)) $(($1 % 100)); }

# The CPU, as /proc/cpuinfo names it, with its family and model.
cpu_name() {
  awk -F': ' '/^model name/ && !n { n = $2 } /^cpu family/ && !f { f = $2 }
    /^model\t/ && !m { m = $2 } END { printf "%s (family %s, model %s)", n, f, m }' /proc/cpuinfo
}

# The size of the next Ctrl+F5 screenshot: 720x400 in the menu, 640x400 in
# the editor. It goes into the scratch folder: into screenshots/ there, or
# by a build that saves into the pictures folder, into the home's.
shot_size() {
  local count name file _
  count=$(find "$work" -name 'vellumark-????.png' | wc -l)
  name=$(printf 'vellumark-%04d.png' $((count + 1)))
  xdotool key ctrl+F5
  # The title names the file once it is written.
  for _ in $(seq 50); do
    xdotool getwindowname "$window" 2>/dev/null | grep -F "$(title kShotSaved '')" |
      grep -qF "/$name" && break
    sleep 0.1
  done
  file=$(find "$work" -name "$name" | head -1)
  [ -n "$file" ] || return 0
  # The PNG's IHDR: width and height, 4 bytes each, from byte 16.
  od -An -tu1 -j16 -N8 "$file" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }'
}
