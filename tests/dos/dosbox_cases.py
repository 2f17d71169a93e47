#!/usr/bin/env python3
"""The DOS program in DOSBox against the same steps on the headless harness.

    dosbox_cases.py CASE --dos-dir DIR --harness VELLUMARK --fixtures DIR
                    --work DIR [--glyphs FILE]

Each case runs VELLUMRK.COM in DOSBox (through dosbox.py) and the harness
with a script of the same keys and pointer motion, then compares what the
two show and print: screenshots pixel for pixel, text screens cell by cell
through DOSBox's own glyphs, redirected standard output byte for byte, and
exit statuses. On a difference the case keeps both pictures and a
difference picture in its work folder and names the first differing pixel.
Exit status 0: every check passed; 1: a check failed; 77: DOSBox, Xvfb or
xdotool is missing.
"""

import argparse
import os
import pty
import random
import re
import shutil
import signal
import subprocess
import sys
import time

import dosbox
import pngio
import text_screen

# Within CTest's limit of 300 s for the test: a machine with every core busy
# slows DOSBox down many times.
CASE_SECONDS = 280

# How long a screen that is not yet the one expected may stay unchanged
# before it is taken as the final one (and the check fails): longer than any
# pause while the program loads its files on a busy machine.
SETTLE_SECONDS = 10

# Screenshots of a text screen to find one without the blinking cursor: at
# least this many, and for at least this long, since on a busy machine the
# program may still be on its way to the screen.
TEXT_SCREENSHOTS = 20
TEXT_SECONDS = 30

KEY_NAMES = {"enter": "Return", "esc": "Escape", "down": "Down", "up": "Up"}

# Damaged data files: the file, the offset, the bytes written there.
DAMAGES = {
    "damaged font": ("FONT37.FNT", 0, b"\0\0"),  # glyphs 0 pixels wide
    "damaged pointer": ("MOUSE.DAT", 4, b"\x09"),  # 9 images, at most 4: status 2
}

# Cards whose mode call DOSBox's S3 BIOS refuses, one of each kind of call:
# 005Eh (card 1), 0070h with BX = 0014h (card 9), 6F05h with BX = 0066h
# (card 11), VESA 4F02h with BX = 0201h (card 15).
REFUSED_CARDS = [1, 9, 11, 15]

# The menu is up, and takes keys, once its bar stands on the preselected card
# (VESA, the fifth): the top line of the bar's cells, text row 7, columns 24
# to 52, in the bar's blue. DOSBox loses keys that come while the window
# changes for the program's mode set, so no key goes before this.
MENU_BAR = (192, 424, 112)
MENU_BLUE = (0, 0, 170)


def menu_shown(picture):
    x0, x1, y = MENU_BAR
    return (picture.height > y and
            sum(picture.pixel(x, y) == MENU_BLUE for x in range(x0, x1)) >= 200)


def chart_shown(picture):
    """Whether CHARS.COM's chart is on the screen, not DOSBox's own start-up
    text: every cell light grey on black, and DBh solid."""
    try:
        return text_screen.read_glyphs(picture)[0xDB] == b"\xff" * 16
    except ValueError:
        return False


# The pointer's path for the mouse case: the X pointer waits at POINTER_START
# of the window while the editor comes up, then moves by each CLICKS entry
# in turn and clicks; the path stays inside the 640x400 window. On the
# harness the same motion counts as mickeys, from the editor's starting
# place (100, 100) of its pointer.
POINTER_START = (300, 60)
CLICKS = [  # the button, the motion to it
    ("LOAD RAW of the PICTURE panel", -51, 278),
    ("the line tool", 50, -103),
    ("HELP", -81, 43),
]


class Stopped(Exception):
    """SIGTERM, or the case's time is up; unlike dosbox.Failure no wait
    swallows it."""


def run_on_terminal(command, folder):
    """Runs command with a pseudo-terminal as standard output; returns
    (status, what it printed there, standard error)."""
    master, slave = pty.openpty()
    proc = subprocess.Popen(command, cwd=folder, stdin=subprocess.DEVNULL, stdout=slave,
                            stderr=subprocess.PIPE)
    os.close(slave)
    printed = bytearray()
    try:
        while True:
            try:
                chunk = os.read(master, 65536)
            except OSError:  # EIO: the program has ended and closed it
                break
            if not chunk:
                break
            printed += chunk
        err = proc.stderr.read()
        return proc.wait(timeout=60), bytes(printed), err
    finally:
        os.close(master)
        if proc.poll() is None:
            proc.kill()
            proc.wait()


def run_harness(harness, folder, script, options=(), terminal=False, exit_dump=True):
    """The harness with the script file `script` in `folder`, the final
    screen dumped to FOLDER/exit.* (with exit_dump); returns (status, DOS's standard output,
    the harness's standard error). With terminal set, DOS's standard output
    is the screen and the harness's a terminal, as in DOSBox when nothing is
    redirected; otherwise it goes to FOLDER/dos-stdout.txt (--dos-stdout),
    as `VELLUMRK > OUT.TXT` sends it. Every harness run of the DOSBox tests
    goes through here."""
    command = [harness, "--headless", "--script", script, *options]
    if exit_dump:
        command += ["--exit-dump", "exit"]
    if terminal:
        return run_on_terminal(command, folder)
    out_file = os.path.join(folder, "dos-stdout.txt")
    done = subprocess.run(command + ["--dos-stdout", out_file], cwd=folder, capture_output=True,
                          timeout=60)
    out = open(out_file, "rb").read() if os.path.exists(out_file) else b""
    return done.returncode, out, done.stderr


class Case:
    def __init__(self, args):
        self.args = args
        self.work = os.path.abspath(args.work)
        self.failures = []

    # ---- the two machines ----------------------------------------------------
    def prepare(self, folder, data="whole"):
        """The program's files as both machines see them: DATA whole,
        missing, or with one of DAMAGES."""
        os.makedirs(folder, exist_ok=True)
        if data == "missing":
            return
        shutil.copytree(os.path.join(self.args.dos_dir, "DATA"), os.path.join(folder, "DATA"))
        damage = DAMAGES.get(data)
        if damage:
            name, offset, value = damage
            path = os.path.join(folder, "DATA", name)
            contents = bytearray(open(path, "rb").read())
            contents[offset:offset + len(value)] = value
            open(path, "wb").write(contents)

    def harness(self, steps, data="whole", options=(), name="harness", terminal=False):
        """Runs the harness's script `steps` in work/NAME; returns
        (status, DOS's standard output, folder). The final screen is dumped
        to FOLDER/exit.*. With terminal set, DOS's standard output is the
        screen and the harness's a terminal, as in DOSBox when nothing is
        redirected; otherwise it goes to a file (--dos-stdout), as
        `VELLUMRK > OUT.TXT` sends it."""
        folder = os.path.join(self.work, name)
        self.prepare(folder, data)
        with open(os.path.join(folder, "steps.script"), "w") as f:
            f.write("\n".join(steps) + "\n")
        status, out, err = run_harness(self.args.harness, folder, "steps.script", options,
                                       terminal)
        if status in (3, 4):
            raise dosbox.Failure(f"the harness script failed (status {status}): "
                                 f"{err.decode(errors='replace')}")
        return status, out, folder

    def dosbox(self, command="VELLUMRK.COM", data="whole", extra=()):
        """A DOSBox session in work/dosbox with the program (and any extra
        fixture .COM files) on drive C."""
        folder = os.path.join(self.work, "dosbox")
        drive = os.path.join(folder, "c")
        self.prepare(drive, data)
        shutil.copy(os.path.join(self.args.dos_dir, "VELLUMRK.COM"), drive)
        for name in extra:
            shutil.copy(os.path.join(self.args.fixtures, name), drive)
        return dosbox.Session(folder, command, self.args.grab)

    @staticmethod
    def dosbox_keys(session, steps):
        """The harness's `key` steps sent to DOSBox."""
        for step in steps:
            if step.startswith("key "):
                session.keys(KEY_NAMES[step[4:]])

    # ---- checks --------------------------------------------------------------
    def fail(self, message):
        print("FAIL:", message)
        self.failures.append(message)

    def check_equal(self, what, emulator, harness):
        if emulator == harness:
            print(f"ok: {what}: {harness!r}")
        else:
            self.fail(f"{what}: DOSBox {emulator!r}, harness {harness!r}")

    def check_output(self, what, emulator, harness):
        if emulator == harness:
            print(f"ok: {what}: {len(harness)} bytes, equal")
            return
        at = next((i for i in range(min(len(emulator), len(harness)))
                   if emulator[i] != harness[i]), min(len(emulator), len(harness)))
        self.fail(f"{what}: DOSBox's {len(emulator)} bytes differ from the harness's "
                  f"{len(harness)} at byte {at}: DOSBox {emulator[at:at + 40]!r}, harness "
                  f"{harness[at:at + 40]!r}")

    def check_picture(self, what, emulator, harness, name):
        """Pixel for pixel; on a difference both pictures and a difference
        picture stay in the work folder."""
        if emulator == harness:
            print(f"ok: {what}: {harness.width}x{harness.height}, every pixel equal")
            return True
        files = self.keep_pictures(name, emulator, harness)
        if (emulator.width, emulator.height) != (harness.width, harness.height):
            self.fail(f"{what}: DOSBox shows {emulator.width}x{emulator.height}, the harness "
                      f"{harness.width}x{harness.height}; {files}")
            return False
        x, y = pngio.first_difference(emulator, harness)
        rows = ", ".join(f"{a}-{b}" if a != b else f"{a}"
                         for a, b in pngio.differing_rows(emulator, harness))
        self.fail(f"{what}: first difference at ({x}, {y}): DOSBox {emulator.pixel(x, y)}, "
                  f"harness {harness.pixel(x, y)}; rows that differ: {rows}; {files}")
        return False

    def keep_pictures(self, name, emulator, harness):
        paths = [os.path.join(self.work, f"{name}-{side}.png")
                 for side in ("dosbox", "harness", "difference")]
        pngio.write_png(paths[0], emulator)
        pngio.write_png(paths[1], harness)
        if (emulator.width, emulator.height) == (harness.width, harness.height):
            pngio.write_png(paths[2], pngio.difference_picture(emulator, harness))
            return "pictures: " + ", ".join(paths)
        return "pictures: " + ", ".join(paths[:2])

    def glyphs(self):
        return [bytes(g) for g in zip(*[iter(open(self.args.glyphs, "rb").read())] * 16)]

    def check_text_screen(self, what, session, page, name):
        """DOSBox's text screen against a harness text page, drawn in
        DOSBox's glyphs. The cursor and blinking characters blink: of
        several screenshots the one in the phase that shows blinking
        characters and no cursor must match."""
        glyphs = self.glyphs()
        expected = text_screen.draw(page, glyphs)
        best = None
        end = time.monotonic() + TEXT_SECONDS
        attempt = 0
        while attempt < TEXT_SCREENSHOTS or time.monotonic() < end:
            if attempt:
                time.sleep(random.uniform(0.02, 0.12))  # no fixed beat against the blinking
            attempt += 1
            _, shot = session.screenshot()
            if shot == expected:
                print(f"ok: {what}: all 2,000 cells equal (characters and colours; "
                      f"screenshot {attempt})")
                return
            cells = (text_screen.differing_cells(shot, expected)
                     if (shot.width, shot.height) == (expected.width, expected.height) else None)
            if best is None or (cells is not None and (best[1] is None
                                                       or len(cells) < len(best[1]))):
                best = (shot, cells)
        shot, cells = best
        if cells is None:
            self.check_picture(what, shot, expected, name)
            return
        listed = []
        for col, row in cells[:6]:
            i = 2 * (row * 80 + col)
            listed.append(f"cell ({col}, {row}): harness {page[i]:02X}h in attribute "
                          f"{page[i + 1]:02X}h, DOSBox "
                          f"{text_screen.describe_cell(shot, col, row, glyphs)}")
        files = self.keep_pictures(name, shot, expected)
        self.fail(f"{what}: {len(cells)} cells differ; " + "; ".join(listed) +
                  f"; the harness's page drawn in DOSBox's glyphs: {files}")

    # ---- the cases -------------------------------------------------------------
    def glyph_chart(self):
        """Reads DOSBox's 256 glyphs off a screenshot of CHARS.COM."""
        with self.dosbox("CHARS.COM", extra=["CHARS.COM"]) as session:
            path, chart = session.stable_screenshot(settle=SETTLE_SECONDS, done=chart_shown,
                                                    what="the character chart")
            glyphs = text_screen.read_glyphs(chart)
            session.keys("space")
            self.check_equal("CHARS.COM's status", session.status(), 0)
        os.makedirs(os.path.dirname(os.path.abspath(self.args.glyphs)), exist_ok=True)
        with open(self.args.glyphs, "wb") as f:
            f.write(b"".join(glyphs))
        # Space and 00h are blank, DBh is solid: a chart read off the wrong
        # screen or cells would not give these.
        self.check_equal("glyphs of 00h, 20h and DBh", (glyphs[0], glyphs[0x20], glyphs[0xDB]),
                         (bytes(16), bytes(16), b"\xff" * 16))
        solid = [g for g in glyphs if g == b"\xff" * 16]
        self.check_equal("characters with a solid glyph", len(solid), 1)
        print(f"glyphs from {path} written to {self.args.glyphs}")

    def menu(self):
        """The menu's text screen with standard output on the console, then
        ESC: status 0 and the final screen."""
        status, _, folder = self.harness(["dump-text menu.text", "key esc"], terminal=True)
        page = open(os.path.join(folder, "menu.text"), "rb").read()
        final = open(os.path.join(folder, "exit.text"), "rb").read()
        with self.dosbox() as session:
            session.wait_for_screen(menu_shown, "the menu")
            self.check_text_screen("the menu's text screen", session, page, "menu")
            session.keys("Escape")
            self.check_equal("status after ESC in the menu", session.status(), status)
            self.check_text_screen("the final text screen after ESC in the menu", session,
                                   final, "menu-final")
            session.release()

    def redirected(self, keys, data="whole", options=(), what="", after_enter=None,
                   expected=lambda picture: False):
        """Standard output redirected: DOSBox's OUT.TXT and status against
        the harness's standard output and status after the same keys.
        after_enter(picture), if given, checks DOSBox's screen after Enter,
        taken once expected(picture) holds or the screen has settled."""
        steps = []
        for n, key in enumerate(keys):
            # No passes after the last key: the program may end with it.
            last = n + 1 == len(keys)
            steps += [f"key {key}", "passes 2"] if key == "enter" and not last else [f"key {key}"]
        status, out, _ = self.harness(steps, data=data, options=options)
        with self.dosbox("VELLUMRK.COM > OUT.TXT", data=data) as session:
            session.wait_for_screen(menu_shown, "the menu")
            for key in keys:
                session.keys(KEY_NAMES[key])
                if key == "enter" and after_enter:
                    _, shot = session.stable_screenshot(settle=SETTLE_SECONDS, done=expected,
                                                        what="the screen after Enter")
                    after_enter(shot)
            emulator_status = session.status()
            session.release()
        emulator_out = open(os.path.join(self.work, "dosbox", "c", "OUT.TXT"), "rb").read()
        self.check_output(f"standard output {what}", emulator_out, out)
        self.check_equal(f"status {what}", emulator_status, status)
        return emulator_out, emulator_status

    def menu_redirected(self):
        self.redirected(["esc"], what="after ESC in the menu")

    def editor_redirected(self):
        self.redirected(["enter", "esc"], what="after ESC in the editor")

    def refused_card(self, card):
        """A card whose mode call DOSBox's S3 BIOS refuses (see
        REFUSED_CARDS): the program runs on without a picture, and ESC
        ends it with the harness's output and status."""
        def lit_pixels(shot):
            return [i // 3 for i in range(0, len(shot.rgb), 3) if shot.rgb[i:i + 3] != b"\0\0\0"]

        def no_picture(shot):
            lit = lit_pixels(shot)
            if lit:
                x, y = lit[0] % shot.width, lit[0] // shot.width
                self.fail(f"DOSBox shows a picture on card {card}: pixel ({x}, {y}) is "
                          f"{shot.pixel(x, y)}, not black")
            else:
                print(f"ok: no picture on card {card} ({shot.width}x{shot.height}, all black)")

        # The menu's bar starts on card 5.
        moves = ["down"] * (card - 5) if card >= 5 else ["up"] * (5 - card)
        self.redirected(moves + ["enter", "esc"], what=f"after ESC on card {card}",
                        after_enter=no_picture, expected=lambda shot: not lit_pixels(shot))

    def no_data(self):
        self.redirected(["enter"], data="missing", what="without DATA")

    def damaged_font(self):
        self.redirected(["enter"], data="damaged font", what="with a damaged font")

    def damaged_pointer(self):
        self.redirected(["enter"], data="damaged pointer", what="with damaged pointer images")

    def editor(self, card_keys=(), name="editor", size=(640, 400)):
        """The editor's screen after Enter (with the card chosen by
        card_keys) pixel for pixel; ESC: status 0 and the farewell screen."""
        steps = [f"key {k}" for k in card_keys] + ["key enter", "passes 2",
                                                   "capture editor.png", "key esc"]
        status, _, folder = self.harness(steps, terminal=True)
        expected = pngio.read_png(os.path.join(folder, "editor.png"))
        if (expected.width, expected.height) != size:
            self.fail(f"the harness's editor is {expected.width}x{expected.height}, not {size}")
        farewell = open(os.path.join(folder, "exit.text"), "rb").read()
        with self.dosbox() as session:
            session.wait_for_screen(menu_shown, "the menu")
            self.dosbox_keys(session, [f"key {k}" for k in card_keys] + ["key enter"])
            _, shot = session.stable_screenshot(
                settle=SETTLE_SECONDS, done=lambda p: p == expected, what="the editor")
            self.check_picture(f"the editor's screen ({size[0]}x{size[1]})", shot, expected, name)
            session.keys("Escape")
            self.check_equal("status after ESC in the editor", session.status(), status)
            self.check_text_screen("the farewell screen", session, farewell, f"{name}-farewell")
            session.release()

    def editor_640x480(self):
        self.editor(card_keys=["down"], name="editor-640x480", size=(640, 480))

    def mouse(self):
        """Relative pointer motion and held clicks through DOSBox's mouse
        driver: the screen after each motion and after each click equals
        the harness's after the same motion."""
        steps = ["key enter", "passes 2", "capture before.png"]
        for n, (_, dx, dy) in enumerate(CLICKS):
            steps += [f"move {dx} {dy}", "passes 2", f"capture moved-{n}.png", "press left",
                      "passes 2", "release left", "passes 2", f"capture clicked-{n}.png"]
        status, _, folder = self.harness(steps + ["key esc"], terminal=True)

        def harness_picture(name):
            return pngio.read_png(os.path.join(folder, name))

        before = harness_picture("before.png")
        with self.dosbox() as session:
            session.wait_for_screen(menu_shown, "the menu")
            session.pointer_to(*POINTER_START)
            session.keys("Return")
            session.stable_screenshot(settle=SETTLE_SECONDS, done=lambda p: p == before, what="the editor")
            for n, (button, dx, dy) in enumerate(CLICKS):
                moved, clicked = harness_picture(f"moved-{n}.png"), harness_picture(
                    f"clicked-{n}.png")
                if moved == clicked:
                    self.fail(f"the harness's click on {button} changes nothing on the "
                              "screen: the check would prove nothing")
                session.pointer_by(dx, dy)
                _, shot = session.stable_screenshot(settle=SETTLE_SECONDS, done=lambda p: p == moved,
                                                    what=f"the screen after the motion to {button}")
                self.check_picture(f"the screen after the motion to {button}", shot, moved,
                                   f"mouse-moved-{n}")
                session.click()
                _, shot = session.stable_screenshot(settle=SETTLE_SECONDS, done=lambda p: p == clicked,
                                                    what=f"the screen after the click on {button}")
                self.check_picture(f"the screen after the click on {button}", shot, clicked,
                                   f"mouse-clicked-{n}")
            session.keys("Escape")
            self.check_equal("status after ESC", session.status(), status)
            session.release()

    def breaks(self):
        """Ctrl+C and Ctrl+Break, in the menu and in the editor, under the
        break handling of MS-DOS (BREAKS.COM, since DOSBox's own DOS has
        none): nothing changes on the screen, the program runs on, and ESC
        ends it with the harness's output and status."""
        keys = ["key ctrl+c", "key ctrl+break"]
        steps = keys + ["key enter", "passes 2", "capture editor.png", "key ctrl+c", "passes 2",
                        "key ctrl+break", "passes 2", "capture after.png", "key esc"]
        status, out, folder = self.harness(steps)
        editor = pngio.read_png(os.path.join(folder, "editor.png"))
        self.check_picture("the harness's editor after Ctrl+C and Ctrl+Break",
                           pngio.read_png(os.path.join(folder, "after.png")), editor,
                           "breaks-harness")
        status_file = os.path.join(self.work, "dosbox", "c", "STATUS.TXT")

        def still_running(where):
            if os.path.exists(status_file):
                self.fail(f"the program ended after Ctrl+C and Ctrl+Break {where}")

        with self.dosbox("BREAKS.COM > OUT.TXT", extra=["BREAKS.COM"]) as session:
            _, menu = session.wait_for_screen(menu_shown, "the menu")
            session.keys("ctrl+c", "ctrl+Pause")
            _, shot = session.stable_screenshot(settle=1.0, what="the menu after the keys")
            still_running("in the menu")
            self.check_picture("the menu after Ctrl+C and Ctrl+Break", shot, menu, "breaks-menu")
            session.keys("Return")
            _, shot = session.stable_screenshot(settle=SETTLE_SECONDS, done=lambda p: p == editor,
                                                what="the editor")
            self.check_picture("the editor", shot, editor, "breaks-editor")
            session.keys("ctrl+c", "ctrl+Pause")
            _, shot = session.stable_screenshot(settle=1.0, what="the editor after the keys")
            still_running("in the editor")
            self.check_picture("the editor after Ctrl+C and Ctrl+Break", shot, editor,
                               "breaks-editor-after")
            session.keys("Escape")
            emulator_status = session.status()
            session.release()
        emulator_out = open(os.path.join(self.work, "dosbox", "c", "OUT.TXT"), "rb").read()
        self.check_output("standard output after ESC", emulator_out, out)
        self.check_equal("status after ESC", emulator_status, status)

    def out_of_memory(self):
        """Started from LAUNCH.COM, which holds all conventional memory but
        68 KB, the program cannot load its first picture: the harness's
        message for a general heap of that size, and status 1."""
        with self.dosbox("LAUNCH.COM > OUT.TXT", extra=["LAUNCH.COM"]) as session:
            session.wait_for_screen(menu_shown, "the menu")
            session.keys("Return")
            emulator_status = session.status()
            session.release()
        out = open(os.path.join(self.work, "dosbox", "c", "OUT.TXT"), "rb").read()
        found = re.fullmatch(rb"(.*)\r\nERROR: Head - Not enough mem: (\d+) (\d+)\r\n", out, re.S)
        if not found:
            self.fail(f"no out-of-memory message for the head picture: {out[-120:]!r}")
            return
        free, size = int(found.group(2)), int(found.group(3))
        if not free < size:
            self.fail(f"the message says {free} bytes free for {size}: it should fit")
        print(f"DOSBox: {free} bytes free for a picture of {size}")
        # The harness with a general heap of the size DOSBox reported.
        status, harness_out, _ = self.harness(["key enter"], options=["--far-heap", str(free)])
        self.check_output("standard output when memory runs out", out, harness_out)
        self.check_equal("status when memory runs out", emulator_status, status)


CASES = {
    "glyphs": Case.glyph_chart,
    "menu": Case.menu,
    "menu-redirected": Case.menu_redirected,
    "editor": Case.editor,
    "editor-640x480": Case.editor_640x480,
    "editor-redirected": Case.editor_redirected,
    **{f"refused-card-{card}": (lambda case, card=card: case.refused_card(card))
       for card in REFUSED_CARDS},
    "no-data": Case.no_data,
    "damaged-font": Case.damaged_font,
    "damaged-pointer": Case.damaged_pointer,
    "mouse": Case.mouse,
    "out-of-memory": Case.out_of_memory,
    "breaks": Case.breaks,
}


def run_case(case_class, args, body, seconds):
    """Runs body(case) on a fresh work folder within `seconds`; the exit
    status: 0 when every check passed, 1 when one failed, 77 when DOSBox,
    Xvfb, xdotool or the DOS build is missing."""
    for tool in ("dosbox", "Xvfb", "xdotool"):
        if not shutil.which(tool):
            print(f"skipped: {tool} is not installed")
            return 77
    if not os.path.exists(os.path.join(args.dos_dir, "VELLUMRK.COM")):
        print(f"skipped: no {args.dos_dir}/VELLUMRK.COM (the DOS build)")
        return 77
    shutil.rmtree(args.work, ignore_errors=True)
    os.makedirs(args.work)
    case = case_class(args)

    # A case that runs too long, or is stopped, still ends what it started:
    # the exception unwinds through the sessions, which stop DOSBox and Xvfb.
    def stopped(signum, _):
        raise Stopped(f"stopped by signal {signum}")

    signal.signal(signal.SIGTERM, stopped)
    signal.signal(signal.SIGALRM, stopped)
    signal.alarm(seconds)
    try:
        body(case)
    except (dosbox.Failure, Stopped) as e:
        case.fail(str(e))
    finally:
        dosbox.stop_all()
    if case.failures:
        print(f"{len(case.failures)} check(s) failed; files in {case.work}")
        return 1
    print("all checks passed")
    return 0


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("case", choices=sorted(CASES))
    parser.add_argument("--dos-dir", required=True)
    parser.add_argument("--harness", required=True)
    parser.add_argument("--fixtures", required=True)
    parser.add_argument("--work", required=True)
    parser.add_argument("--grab", required=True, help="the window_grab program")
    parser.add_argument("--glyphs")
    args = parser.parse_args()
    for name in ("dos_dir", "harness", "fixtures", "work", "glyphs"):
        if getattr(args, name):
            setattr(args, name, os.path.abspath(getattr(args, name)))
    return run_case(Case, args, CASES[args.case], CASE_SECONDS)


if __name__ == "__main__":
    sys.exit(main())
