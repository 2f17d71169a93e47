#!/usr/bin/env bash
# Boots IMAGE in Bochs (headless: terminal display, port E9h to standard
# output) and compares what the image writes to port E9h with EXPECTED.
#   run_bochs.sh IMAGE EXPECTED_FILE WORK_DIR
# Exit 0 on a match, 1 on a difference, 77 when Bochs or its ROMs are
# missing.
set -euo pipefail

image=$(realpath "$1") expected=$(realpath "$2") work=$3
bios=/usr/share/bochs/BIOS-bochs-latest
vgabios=/usr/share/vgabios/vgabios.bin
for f in /usr/bin/bochs "$bios" "$vgabios"; do
  if [ ! -e "$f" ]; then
    echo "skipped: $f is missing (packages bochs, bochs-term, bochsbios, vgabios)"
    exit 77
  fi
done

rm -rf "$work"
mkdir -p "$work"
cd "$work"
cat >bochsrc <<RC
megs: 16
romimage: file=$bios
vgaromimage: file=$vgabios
floppya: 1_44=$image, status=inserted
boot: floppy
display_library: term
sound: driver=dummy
port_e9_hack: enabled=1
cpu: reset_on_triple_fault=0
log: bochs.log
RC
printf 'continue\nquit\n' >commands

# Bochs ignores SIGTERM while it runs, so the time limit kills it outright.
status=0
TERM=${TERM:-xterm} timeout -s KILL 30 bochs -q -f bochsrc -rc commands \
  >stdout.txt 2>stderr.txt </dev/null || status=$?
# Standard output holds Bochs's banner and debugger lines around the bytes
# that came through port E9h.
grep -av -e '^(0)' -e '^Next at t=' -e '^=\+$' -e '^ *Bochs x86 Emulator' \
  -e '^ *Built from' -e '^ *Timestamp:' stdout.txt >e9.txt || true

if [ $status -eq 137 ]; then
  echo "Bochs did not stop within 30 s (the image never wrote \"Shutdown\" to port 8900h)"
fi
if ! grep -q 'Shutdown port: shutdown requested' stderr.txt; then
  echo "Bochs ended without the image's shutdown request; the end of its log:"
  tail -5 bochs.log
fi
if diff -u "$expected" e9.txt >diff.txt; then
  echo "port E9h output as expected:"
  cat e9.txt
  exit 0
fi
echo "port E9h output differs from $expected (- expected, + Bochs); files in $PWD"
cat diff.txt
exit 1
