#!/usr/bin/env python3
"""The DOS program's own reading of damaged data files, against the harness.

    dosbox_damage.py --dos-dir DIR --harness VELLUMARK --work DIR
                     [--sample ci|full] [--instances N]

The cases are those of the model's robustness sweep, made from the build's
data files: every header byte of each file changed (to the sweep's values:
0, 1, 7Fh, 80h, FFh and the byte's neighbours; the font's character map to
one value a byte), and each file cut short at each of its record
boundaries (its header fields, each palette entry the program uses, each
row of the head picture, each image, each glyph). Each case is a folder
with DATA holding the one damaged file and the other four whole.

DOSBox (no window: SDL's dummy video driver) runs the program once for
each case folder from one batch file, with standard input from a file of
two keys, Enter and ESC, so that a run that reaches the editor ends at
once, and standard output to the case's OUT.TXT; the harness runs the same
keys. Output byte for byte and status must be equal. The cases are shared
among several DOSBox instances run side by side. The `ci` sample takes
every other case and the REGRESSIONS; `full` takes all of them.

Exit status 0: every case agreed; 1: a case differed, or a DOSBox run did
not finish; 77: DOSBox is missing.
"""

import argparse
import concurrent.futures
import os
import re
import shutil
import subprocess
import sys
import time

import dosbox
import dosbox_cases

FILES = ["FONT37.FNT", "ANGER.DAT", "MOUSE.DAT", "BUTTON3S.DAT", "BUTTON3M.DAT"]
SWEEP_VALUES = [0x00, 0x01, 0x7F, 0x80, 0xFF]
FONT_HEADER = 261  # widths, the 256-byte character map, the glyph count
FONT_MAP = range(4, 260)
HEAD_PALETTE_USED = 20  # entries 0..19 reach the DAC
CI_EVERY = 2

# Cases on which DOSBox and the harness once differed, in every sample: a
# font cut inside its header loaded what the memory held, and a request
# for no bytes (a picture of width or height 0) found no memory in DOS.
REGRESSIONS = [
    "FONT37.FNT cut to 0 bytes", "FONT37.FNT cut to 2 bytes", "FONT37.FNT cut to 4 bytes",
    "FONT37.FNT cut to 260 bytes", "ANGER.DAT byte 0 from 64h to 00h",
    "ANGER.DAT byte 2 from 66h to 00h", "BUTTON3S.DAT byte 0 from 0Ah to 00h",
    "BUTTON3S.DAT byte 2 from 0Ah to 00h", "BUTTON3M.DAT byte 0 from 0Fh to 00h",
    "BUTTON3M.DAT byte 2 from 0Fh to 00h",
]

# Enter in the menu (card 5), then ESC in the editor; a damaged file may
# end the program at Enter.
KEYS = b"\r\x1b"
HARNESS_STEPS = "key enter\nmay-end\npasses 2\nkey esc\n"

# Each run's status, written into its case folder by a batch file of its
# own: DOS's ERRORLEVEL reaches a batch file that CALL starts.
STATUS_BAT = "\r\n".join(["@echo off", *dosbox.status_lines("rem")[1:], ""])

# A DOSBox instance's time: the start, and per case far more than a run
# that reaches the editor takes.
START_SECONDS, CASE_SECONDS = 20, 3


# The free-memory figures of the out-of-memory messages follow each
# machine's own heap: the model counts a heap's budget less the sizes of
# its live blocks; the DOS program counts the bytes of its first-fit heap's
# free block, where each block takes 8 bytes of header and a rounding up to
# 4, out of the memory DOSBox leaves it. The messages are compared without
# the figures, and DOSBox's figures (the button sets', in the general heap)
# against that heap's rule: from DOSBox's free general heap at the start,
# each block of the head picture, the small set and the failing set as far
# as it fits, the last failing allocation leaving the figure printed.
FIGURES = re.compile(rb"(Not enough mem:)((?: \d+)+)")
BUTTON_FIGURE = re.compile(rb"\r\nERROR: (BS|BM) - Not enough mem: (\d+)\r\n")
FAR_HEAP = 480000  # the harness's general heap in these runs (its default)


def without_figures(out):
    return FIGURES.sub(rb"\1 #", out)


def size_words(data):
    return data[0] | data[1] << 8, data[2] | data[3] << 8


def first_fit(free, size):
    """The free block after a block of `size` is taken from it, or None."""
    size = (size + 3) & ~3
    if size > free:
        return None
    return free - size - 8 if free >= size + 8 + 4 else 0


def button_figure(tag, start, data_dir, damaged):
    """DOSBox's figure for a button set that runs out of memory, by the DOS
    heap's rule, from `start` free bytes of general heap; None when the set
    fits. Only the failing set's file is damaged."""
    def whole(name):
        return open(os.path.join(data_dir, name), "rb").read()

    width, height = size_words(whole("ANGER.DAT"))
    free = first_fit(start, (width & 0xFF) * (height & 0xFF))
    if tag == b"BM":
        small = whole("BUTTON3S.DAT")
        width, height = size_words(small)
        for _ in range(small[4]):
            free = first_fit(free, width * height)
    width, height = size_words(damaged)
    for _ in range(damaged[4]):
        after = first_fit(free, width * height)
        if after is None:
            return free
        free = after
    return None


def dos_start_heap(head_size, figures):
    """DOSBox's free general heap at the start, from the largest figure of a
    small set that found no room for its first image: the head picture's
    block alone was taken."""
    return max(figures, default=0) + ((head_size + 3) & ~3) + 8


def header_size(name):
    return FONT_HEADER if name == "FONT37.FNT" else 4 if name == "ANGER.DAT" else 5


def changed_values(name, at, was):
    if name == "FONT37.FNT" and at in FONT_MAP:
        return [(was + 1) & 0xFF]
    values = set(SWEEP_VALUES) | {(was + 1) & 0xFF, (was - 1) & 0xFF}
    return sorted(values - {was})


def boundaries(name, data):
    """Where each record of the file ends (and the file starts)."""
    width = data[0] | data[1] << 8
    height = data[2] | data[3] << 8
    if name == "FONT37.FNT":
        cuts = [0, 2, 4, 260, 261]
        glyph = width * height
        cuts += range(261 + glyph, len(data) + 1, glyph) if glyph else []
    elif name == "ANGER.DAT":
        cuts = [0, 2, 4]
        cuts += [4 + 3 * k for k in range(1, HEAD_PALETTE_USED + 1)] + [772]
        row = width & 0xFF
        cuts += range(772 + row, len(data) + 1, row) if row else []
    else:
        cuts = [0, 2, 4, 5]
        image = (width & 0xFF) * (height & 0xFF) if name == "MOUSE.DAT" else width * height
        cuts += range(5 + image, len(data) + 1, image) if image else []
    return sorted({c for c in cuts if c < len(data)})


def all_cases(data_dir):
    """(name, file, bytes) for every case, in a fixed order."""
    cases = []
    for name in FILES:
        whole = open(os.path.join(data_dir, name), "rb").read()
        for at in range(min(header_size(name), len(whole))):
            for value in changed_values(name, at, whole[at]):
                damaged = bytearray(whole)
                damaged[at] = value
                cases.append((f"{name} byte {at} from {whole[at]:02X}h to {value:02X}h", name,
                              bytes(damaged)))
        for cut in boundaries(name, whole):
            cases.append((f"{name} cut to {cut} bytes", name, whole[:cut]))
    return cases


def write_case(folder, data_dir, name, damaged):
    os.makedirs(os.path.join(folder, "DATA"))
    for other in FILES:
        path = os.path.join(folder, "DATA", other)
        if other == name:
            open(path, "wb").write(damaged)
        else:
            shutil.copy(os.path.join(data_dir, other), path)


def run_harness(harness, folder):
    """The harness in the case's folder: (status, standard output)."""
    with open(os.path.join(folder, "steps.script"), "w") as f:
        f.write(HARNESS_STEPS)
    status, out, _ = dosbox_cases.run_harness(harness, folder, "steps.script",
                                              ["--far-heap", str(FAR_HEAP)], exit_dump=False)
    return status, out


def batch(folders):
    lines = ["@echo off"]
    for folder in folders:
        lines += [f"cd {folder}", r"..\VELLUMRK.COM < ..\KEYS.TXT > OUT.TXT", r"call ..\ST.BAT",
                  "cd .."]
    return "\r\n".join(lines + [""])


def run_dosbox(work, folders):
    """One DOSBox instance over the case folders of drive work/c; returns an
    error text, or None when every case wrote its status."""
    drive = os.path.join(work, "c")
    with open(os.path.join(drive, "RUN.BAT"), "w", newline="") as f:
        f.write(batch(folders))
    with open(os.path.join(drive, "ST.BAT"), "w", newline="") as f:
        f.write(STATUS_BAT)
    open(os.path.join(drive, "KEYS.TXT"), "wb").write(KEYS)
    conf = os.path.join(work, "dosbox.conf")
    with open(conf, "w") as f:
        f.write(dosbox.CONF.format(captures=work, drive=drive, machine="svga_s3"))
    env = dict(os.environ, SDL_VIDEODRIVER="dummy", SDL_AUDIODRIVER="dummy")
    with open(os.path.join(work, "dosbox.log"), "wb") as log:
        proc = dosbox.spawn(["dosbox", "-conf", conf, "-noconsole"], cwd=work, env=env,
                            stdin=subprocess.DEVNULL, stdout=log, stderr=subprocess.STDOUT)
        try:
            proc.wait(timeout=START_SECONDS + CASE_SECONDS * len(folders))
        except subprocess.TimeoutExpired:
            dosbox.stop(proc)
    missing = [f for f in folders if not os.path.exists(os.path.join(drive, f, "STATUS.TXT"))]
    if missing:
        return (f"DOSBox in {work} wrote no status for {len(missing)} case(s), the first "
                f"{missing[0]} (see {work}/dosbox.log)")
    return None


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--harness", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--sample", choices=["ci", "full"], default="ci")
    parser.add_argument("--instances", type=int, default=4)
    args = parser.parse_args()
    dos_dir, work = os.path.abspath(args.dos_dir), os.path.abspath(args.work)
    harness = os.path.abspath(args.harness)
    if not shutil.which("dosbox"):
        print("skipped: dosbox is not installed")
        return 77
    if not os.path.exists(os.path.join(dos_dir, "VELLUMRK.COM")):
        print(f"skipped: no {dos_dir}/VELLUMRK.COM (the DOS build)")
        return 77
    started = time.monotonic()
    shutil.rmtree(work, ignore_errors=True)
    data_dir = os.path.join(dos_dir, "DATA")
    cases = all_cases(data_dir)
    if args.sample == "ci":
        cases = [c for k, c in enumerate(cases) if k % CI_EVERY == 0 or c[0] in REGRESSIONS]
    missing = set(REGRESSIONS) - {c[0] for c in cases}
    if missing:
        print(f"FAIL: the data files no longer give the cases {sorted(missing)}")
        return 1
    instances = max(1, min(args.instances, len(cases)))
    # Case k goes to instance k mod instances, as folder Dnnn of its drive.
    placed = []
    for k, (what, name, damaged) in enumerate(cases):
        instance, folder = k % instances, f"D{k // instances:03}"
        path = os.path.join(work, f"dosbox-{instance}", "c", folder)
        write_case(path, data_dir, name, damaged)
        placed.append((what, instance, folder, path, damaged))
    for instance in range(instances):
        shutil.copy(os.path.join(dos_dir, "VELLUMRK.COM"),
                    os.path.join(work, f"dosbox-{instance}", "c"))

    failures = []
    try:
        with concurrent.futures.ThreadPoolExecutor(max_workers=instances + 2) as pool:
            runs = [pool.submit(run_dosbox, os.path.join(work, f"dosbox-{i}"),
                                [p[2] for p in placed if p[1] == i]) for i in range(instances)]
            expected = list(pool.map(lambda p: run_harness(harness, p[3]), placed))
            failures += [e for e in (r.result() for r in runs) if e]
    finally:
        dosbox.stop_all()

    differ = figures = 0
    button_figures = []
    for (what, _, _, path, damaged), (status, out) in zip(placed, expected):
        if status in (3, 4):
            failures.append(f"{what}: the harness's script failed (status {status})")
            continue
        status_path = os.path.join(path, "STATUS.TXT")
        if not os.path.exists(status_path):
            continue  # reported with its DOSBox run
        emulator_status = int(open(status_path, "rb").read().strip())
        emulator_out = open(os.path.join(path, "OUT.TXT"), "rb").read()
        if FIGURES.search(out):
            figures += 1
            ours = BUTTON_FIGURE.search(emulator_out)
            if ours and BUTTON_FIGURE.search(out):
                button_figures.append((what, ours.group(1), int(ours.group(2)), damaged))
            else:
                failures.append(f"{what}: no rule for the figures of DOSBox's "
                                f"{emulator_out[-60:]!r} and the harness's {out[-60:]!r}")
        emulator_out, out = without_figures(emulator_out), without_figures(out)
        if (emulator_status, emulator_out) != (status, out):
            differ += 1
            at = next((i for i in range(min(len(out), len(emulator_out)))
                       if out[i] != emulator_out[i]), min(len(out), len(emulator_out)))
            failures.append(f"{what} ({path}): DOSBox status {emulator_status}, harness {status}; "
                            f"output from byte {at}: DOSBox {emulator_out[at:at + 60]!r}, harness "
                            f"{out[at:at + 60]!r}")
    if button_figures:
        width, height = size_words(open(os.path.join(data_dir, "ANGER.DAT"), "rb").read())
        start = dos_start_heap((width & 0xFF) * (height & 0xFF),
                               [f for _, tag, f, _ in button_figures if tag == b"BS"])
        for what, tag, figure, damaged in button_figures:
            want = button_figure(tag, start, data_dir, damaged)
            if figure != want:
                failures.append(f"{what}: DOSBox's figure {figure}, the DOS heap's rule gives "
                                f"{want} from {start} bytes free at the start")
        print(f"{len(button_figures)} free-memory figures follow the DOS heap's rule from "
              f"{start} bytes of general heap at the start (the harness's: {FAR_HEAP})")
    editor = sum(1 for status, out in expected if status == 0)
    print(f"{len(cases)} cases ({args.sample} sample) in {instances} DOSBox instances, "
          f"{time.monotonic() - started:.0f} s; {editor} reached the editor, "
          f"{len(cases) - editor} ended at start-up ({figures} for want of memory); "
          f"{differ} differ")
    for failure in failures:
        print("FAIL:", failure)
    if failures:
        return 1
    print("all cases agree")
    return 0


if __name__ == "__main__":
    sys.exit(main())
