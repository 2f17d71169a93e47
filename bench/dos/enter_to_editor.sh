#!/usr/bin/env bash
# The time from Enter in the menu to the finished editor screen, on a
# 486-class machine: VELLBNCH.COM (the program with bench/dos's timing
# wrapped around it) in DOSBox with a fixed count of 20,000 instructions a
# millisecond, on a private X display. Prints the figure TIMING.TXT holds.
#   bench/dos/enter_to_editor.sh [DOS_BUILD_DIR] [RUNS]
set -euo pipefail
dos_dir=$(realpath "${1:-build/dos}")
runs=${2:-3}
work=$(mktemp -d)
pids=()
cleanup() {
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT

mkdir -p "$work/c"
cp "$dos_dir/VELLBNCH.COM" "$work/c/"
cp -r "$dos_dir/DATA" "$work/c/"
cat >"$work/dosbox.conf" <<CONF
[sdl]
autolock=false
[dosbox]
machine=svga_s3
[cpu]
core=normal
cycles=fixed 20000
[mixer]
nosound=true
[autoexec]
mount c "$work/c"
c:
VELLBNCH.COM
exit
CONF

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >/dev/null 2>&1 &
pids+=($!)
sleep 1
for run in $(seq "$runs"); do
  rm -f "$work/c/TIMING.TXT"
  DISPLAY=$display SDL_AUDIODRIVER=dummy dosbox -conf "$work/dosbox.conf" >/dev/null 2>&1 &
  dosbox=$!
  pids+=("$dosbox")
  window=""
  for _ in $(seq 50); do
    window=$(DISPLAY=$display xdotool search --class dosbox 2>/dev/null | head -1) && [ -n "$window" ] && break
    sleep 0.1
  done
  sleep 2
  DISPLAY=$display xdotool key --window "$window" Return 2>/dev/null
  sleep 2
  DISPLAY=$display xdotool key --window "$window" Escape 2>/dev/null
  for _ in $(seq 50); do
    kill -0 "$dosbox" 2>/dev/null || break
    sleep 0.1
  done
  kill "$dosbox" 2>/dev/null || true
  echo "run $run: $(tr -d '\r' <"$work/c/TIMING.TXT" 2>/dev/null || echo 'no TIMING.TXT')"
done
# The emulated PC's time does not depend on the host, as long as the host
# keeps up with the fixed cycle count; which host it was:
awk -F': ' '/^model name/ && !n { n = $2 } /^cpu family/ && !f { f = $2 }
  /^model\t/ && !m { m = $2 } END { printf "DOSBox on %s (family %s, model %s)\n", n, f, m }' /proc/cpuinfo
