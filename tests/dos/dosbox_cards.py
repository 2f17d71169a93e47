#!/usr/bin/env python3
"""Every card of the menu on one of DOSBox's SVGA and VESA machines.

    dosbox_cards.py MACHINE --dos-dir DIR --harness VELLUMARK --work DIR --grab WINDOW_GRAB

One DOSBox session of the machine runs the program 17 times in a row, once
for each card of the menu. Where the machine's video BIOS takes the card's
mode call (TAKEN), the screen after Enter must equal the harness's pixel for
pixel, and so must the screen after a click on a button; where it refuses
the call, the screen stays black. Either way ESC then ends the program, and
its redirected output and status must equal the harness's for the same
keys. Exit status 0: every check passed; 1: a check failed; 77: DOSBox,
Xvfb or xdotool is missing.
"""

import argparse
import os
import shutil
import sys

import dosbox
import dosbox_cases
import pngio

MACHINES = ["svga_s3", "svga_et3000", "svga_et4000", "svga_paradise", "vesa_nolfb",
            "vesa_oldvbe"]
CARDS = range(1, 18)

# The cards whose mode call each machine's video BIOS takes for the
# 256-colour mode the card's row means, with the size of the picture: the
# VESA calls on the S3 machines, mode 2Fh on the ET4000, mode 5Eh on the
# Paradise.
TAKEN = {
    "svga_s3": {5: (640, 400), 6: (640, 480)},
    "svga_et3000": {},
    "svga_et4000": {7: (640, 400)},
    "svga_paradise": {1: (640, 400), 8: (640, 400), 13: (640, 400)},
    "vesa_nolfb": {5: (640, 400), 6: (640, 480)},
    "vesa_oldvbe": {5: (640, 400), 6: (640, 480)},
}
# Calls that a machine's BIOS takes for a mode of its own of that number:
# the Tseng BIOSes' mode 25h is 640x480 in 16 colours, not RealTek's
# 640x400 in 256, so the program's unchained writes show a garbled picture
# of that size.
OTHER_MODE = {
    "svga_et3000": {14: (640, 480)},
    "svga_et4000": {14: (640, 480)},
}
# Every other card's call is refused: the screen stays black.

# Within CTest's limit of 300 s for the test.
MACHINE_SECONDS = 280

# How long the screen after Enter must stay as it is, once it shows what a
# card without the editor gives, so that the card's mode call, which comes
# after the files load, has come.
REFUSED_SETTLE = 2.0

# The click on a taken card: the X pointer waits at POINTER_START of the
# window while the editor comes up, then moves to LOAD RAW of the PICTURE
# panel and clicks (the path of the mouse case).
BUTTON, DX, DY = dosbox_cases.CLICKS[0]


def card_keys(card):
    """The menu's keys from its preselected card 5 to `card`, then Enter."""
    return (["down"] * (card - 5) if card >= 5 else ["up"] * (5 - card)) + ["enter"]


def batch(cards):
    """RUN.BAT: the program once for each card, its output in Onn.TXT and its
    status in Snn.TXT."""
    lines = ["@echo off"]
    for card in cards:
        lines += dosbox.status_lines(f"VELLUMRK.COM > O{card:02}.TXT", f"S{card:02}.TXT",
                                     f"c{card}")
    return "\r\n".join(lines + ["pause > nul", ""])


class Cards(dosbox_cases.Case):
    def harness_run(self, card):
        """The harness with the same keys, click and ESC: (status, output,
        the editor's picture, the picture after the motion, the picture after
        the click)."""
        steps = [f"key {k}" for k in card_keys(card)] + [
            "passes 2", "capture editor.png", f"move {DX} {DY}", "passes 2", "capture moved.png",
            "press left", "passes 2", "release left", "passes 2", "capture clicked.png", "key esc"]
        status, out, folder = self.harness(steps, name=f"harness-{card:02}")
        pictures = [pngio.read_png(os.path.join(folder, f"{name}.png"))
                    for name in ("editor", "moved", "clicked")]
        return (status, out, *pictures)

    def no_picture(self, card, shot):
        lit = next((i // 3 for i in range(0, len(shot.rgb), 3) if shot.rgb[i:i + 3] != b"\0\0\0"),
                   None)
        if lit is None:
            print(f"ok: card {card}: refused, no picture ({shot.width}x{shot.height}, all black)")
            return
        x, y = lit % shot.width, lit // shot.width
        path = os.path.join(self.work, f"card-{card:02}-dosbox.png")
        pngio.write_png(path, shot)
        self.fail(f"card {card}: DOSBox shows a picture ({shot.width}x{shot.height}, pixel "
                  f"({x}, {y}) is {shot.pixel(x, y)}), where its BIOS should refuse the call; "
                  f"{path}")

    def other_mode(self, card, shot, editor, size):
        """A mode of the chip's own: a picture of its size, not the editor."""
        path = os.path.join(self.work, f"card-{card:02}-dosbox.png")
        pngio.write_png(path, shot)
        lit = any(shot.rgb[i] for i in range(len(shot.rgb)))
        if (shot.width, shot.height) == size and lit and shot != editor:
            print(f"ok: card {card}: the chip's own mode, {size[0]}x{size[1]}, not the editor "
                  f"({path})")
        else:
            self.fail(f"card {card}: DOSBox shows {shot.width}x{shot.height} "
                      f"({'a picture' if lit else 'all black'}), where the chip's own mode of "
                      f"{size[0]}x{size[1]} was expected; {path}")

    def run_machine(self, machine):
        taken = TAKEN[machine]
        expected = {card: self.harness_run(card) for card in CARDS}
        for card, size in taken.items():
            editor = expected[card][2]
            if (editor.width, editor.height) != size:
                self.fail(f"card {card}: the harness's editor is {editor.width}x{editor.height}, "
                          f"not {size}")
            if expected[card][3] == expected[card][4]:
                self.fail(f"card {card}: the harness's click on {BUTTON} changes nothing: the "
                          "check would prove nothing")
        folder = os.path.join(self.work, "dosbox")
        drive = os.path.join(folder, "c")
        self.prepare(drive)
        shutil.copy(os.path.join(self.args.dos_dir, "VELLUMRK.COM"), drive)
        with dosbox.Session(folder, None, self.args.grab, machine=machine,
                            batch=batch(CARDS)) as session:
            for card in CARDS:
                self.run_card(session, machine, card, expected[card])
            session.release()

    def run_card(self, session, machine, card, expected):
        status, out, editor, moved, clicked = expected
        taken = card in TAKEN[machine]
        session.wait_for_screen(dosbox_cases.menu_shown, f"the menu before card {card}")
        if taken:
            # (Only where it moves: xdotool waits for motion that never comes
            # when the pointer is there already.)
            session.pointer_to(*dosbox_cases.POINTER_START)
        self.dosbox_keys(session, [f"key {k}" for k in card_keys(card)])
        if taken:
            _, shot = session.stable_screenshot(settle=dosbox_cases.SETTLE_SECONDS,
                                                done=lambda p: p == editor,
                                                what=f"the editor on card {card}")
        else:
            # First the screen the card should give (black, or the chip's own
            # mode), however long the files take to load on a busy machine;
            # then it must stay so, since the mode call comes after them.
            other = OTHER_MODE.get(machine, {}).get(card)
            shown = ((lambda p: (p.width, p.height) == other and any(p.rgb)) if other
                     else (lambda p: not any(p.rgb)))
            what = f"the screen after Enter on card {card}"
            _, shot = session.stable_screenshot(settle=dosbox_cases.SETTLE_SECONDS, done=shown,
                                                what=what)
            if shown(shot):
                _, shot = session.stable_screenshot(settle=REFUSED_SETTLE, what=what)
        if taken:
            self.check_picture(f"card {card}: the editor", shot, editor, f"card-{card:02}-editor")
            # DOSBox hands the motion on over several of its frames; a press
            # that came before the last of it would be read with the pointer
            # still on its way (and the colour readout taken mid-press).
            session.pointer_by(DX, DY)
            _, shot = session.stable_screenshot(settle=dosbox_cases.SETTLE_SECONDS,
                                                done=lambda p: p == moved,
                                                what=f"the screen after the motion on card {card}")
            self.check_picture(f"card {card}: the screen after the motion to {BUTTON}", shot,
                               moved, f"card-{card:02}-moved")
            session.click()
            _, shot = session.stable_screenshot(settle=dosbox_cases.SETTLE_SECONDS,
                                                done=lambda p: p == clicked,
                                                what=f"the screen after the click on card {card}")
            self.check_picture(f"card {card}: the screen after the click on {BUTTON}", shot,
                               clicked, f"card-{card:02}-clicked")
        elif card in OTHER_MODE.get(machine, {}):
            self.other_mode(card, shot, editor, OTHER_MODE[machine][card])
        else:
            self.no_picture(card, shot)
        session.keys("Escape")
        emulator_status = session.status(name=f"S{card:02}.TXT")
        emulator_out = open(os.path.join(session.drive, f"O{card:02}.TXT"), "rb").read()
        self.check_output(f"card {card}: standard output", emulator_out, out)
        self.check_equal(f"card {card}: status", emulator_status, status)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("machine", choices=MACHINES)
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--harness", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--grab", required=True, help="the window_grab program")
    args = parser.parse_args()
    for name in ("dos_dir", "harness", "work", "grab"):
        setattr(args, name, os.path.abspath(getattr(args, name)))
    return dosbox_cases.run_case(Cards, args, lambda case: case.run_machine(args.machine),
                                 MACHINE_SECONDS)

if __name__ == "__main__":
    sys.exit(main())
