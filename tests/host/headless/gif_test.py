"""The harness's animated GIFs, decoded by Pillow (and once by ImageMagick): the frames are the
harness's captures at the same points of the script, the delays add up to
the script's pace (or to the fixed time per poll without one), a DAC change
shows in the frames, frames hold only what changed, and a run that ends
while recording leaves a whole file.

  gif_test.py --harness VELLUMARK --data DATA_DIR --fixture GIF_PALETTE_FIXTURE
"""

import argparse
import os
import shutil
import subprocess
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), ".."))
import gif_frames  # noqa: E402

ARGS = None

# A paced script: each capture stands where the screen has settled after
# the command paced before it.
PACED = """\
capture c0.png
at 1000
key enter
passes 2
capture c1.png
at 1500
move -51 278
passes 2
capture c2.png
at 2000
press left
passes 2
capture c3.png
at 2300
release left
passes 2
capture c4.png
at 3000
key esc
"""


class HarnessGif(unittest.TestCase):
    def setUp(self):
        self.dir = tempfile.mkdtemp(prefix="vellumark-gif-")
        shutil.copytree(ARGS.data, os.path.join(self.dir, "DATA"))
        self.keep = False

    def tearDown(self):
        # A folder with a mismatch stays for a look.
        if self.keep:
            print("kept for a look: %s" % self.dir)
        else:
            shutil.rmtree(self.dir, ignore_errors=True)

    def path(self, name):
        return os.path.join(self.dir, name)

    def run_script(self, script, *args):
        with open(self.path("run.script"), "w") as f:
            f.write(script)
        return subprocess.run([ARGS.harness, "--headless", "--script", "run.script", *args],
                              cwd=self.dir, capture_output=True, text=True, timeout=60)

    def assert_same(self, frame, png, what):
        self.assertIsNotNone(frame, what + ": no frame")
        diff = gif_frames.difference(frame.image, gif_frames.rgb(self.path(png)))
        if diff:
            self.keep = True
            frame.image.save(self.path("frame-" + png))
            self.fail("%s: %s\n  expected: %s\n  actual:   %s" % (
                what, diff, self.path(png), self.path("frame-" + png)))

    def test_frames_are_the_captures_at_the_same_points_of_the_pace(self):
        r = self.run_script(PACED, "--gif", "run.gif", "--exit-dump", "end")
        self.assertEqual(r.returncode, 0, r.stderr)
        frames = gif_frames.frames(self.path("run.gif"))
        for ms, png in [(0, "c0.png"), (1000, "c1.png"), (1500, "c2.png"), (2000, "c3.png"),
                        (2300, "c4.png"), (3000, "end.png")]:
            self.assert_same(gif_frames.frame_at(frames, ms), png, "at %d ms" % ms)
        # Each command's effect starts a frame at its pace; the farewell
        # stays 2 s at the end.
        self.assertEqual([f.start_ms for f in frames], [0, 1000, 1500, 2000, 2300, 3000])
        self.assertEqual(sum(f.duration_ms for f in frames), 5000)
        width, height, _, loops, blocks = gif_frames.structure(self.path("run.gif"))
        self.assertEqual((width, height), (640, 400))
        self.assertTrue(loops, "no loop extension")
        # The menu and the editor fill the screen; the pointer's move and the
        # button's press change only their corner of it.
        self.assertEqual(blocks[0].box, (0, 0, 640, 400))
        self.assertEqual(blocks[1].box, (0, 0, 640, 400))
        for b in blocks[2:5]:
            left, top, w, h = b.box
            self.assertLess(w * h, 640 * 400 // 10, "frame %s is not the changed area" % (b.box,))
        # A second decoder, ImageMagick, composes the same frames.
        convert = shutil.which("convert")
        if not convert:
            self.skipTest("ImageMagick's convert is not installed")
        subprocess.run([convert, "run.gif", "-coalesce", "magick-%d.png"], cwd=self.dir, check=True)
        for i, frame in enumerate(frames):
            self.assert_same(frame, "magick-%d.png" % i, "ImageMagick's frame %d" % i)

    def test_without_a_pace_each_poll_counts_20_ms(self):
        # gif-start to gif-stop in the editor, 6 polls: the pointer moves at
        # the second and the fourth; the program draws the pointer in the
        # pass that reads the move and the readouts in the next.
        script = ("key enter\npasses 2\ngif-start part.gif\ncapture p0.png\npasses 2\n"
                  "move 10 10\npasses 2\ncapture p1.png\n"
                  "move 10 10\npasses 2\ncapture p2.png\ngif-stop\nkey esc\n")
        r = self.run_script(script)
        self.assertEqual(r.returncode, 0, r.stderr)
        frames = gif_frames.frames(self.path("part.gif"))
        self.assertEqual([(f.start_ms, f.duration_ms) for f in frames],
                         [(0, 40), (40, 20), (60, 20), (80, 20), (100, 20)])
        for at, png in [(0, "p0.png"), (60, "p1.png"), (100, "p2.png")]:
            self.assert_same(gif_frames.frame_at(frames, at), png, png)

    def test_the_screen_grows_to_the_largest_frame(self):
        # The menu's 640x400 text, then the 640x480 card's editor.
        r = self.run_script("capture a.png\nkey down\nkey enter\npasses 2\ncapture b.png\n"
                            "key esc\n", "--gif", "run.gif", "--exit-dump", "end")
        self.assertEqual(r.returncode, 0, r.stderr)
        self.assertEqual(gif_frames.structure(self.path("run.gif"))[:2], (640, 480))
        frames = gif_frames.frames(self.path("run.gif"))
        got = [self.path(n) for n in ("a.png", "b.png", "end.png")]
        self.assertEqual(gif_frames.main(["same", self.path("run.gif")] + got), 0)
        self.assertEqual(frames[0].image.getpixel((0, 479)), (0, 0, 0))

    def test_the_same_script_gives_the_same_bytes(self):
        self.run_script(PACED, "--gif", "a.gif")
        self.run_script(PACED, "--gif", "b.gif")
        a, b = (open(self.path(n), "rb").read() for n in ("a.gif", "b.gif"))
        self.assertTrue(len(a) > 0 and a == b)

    def test_a_dac_change_shows_in_the_frames(self):
        r = subprocess.run([ARGS.fixture, self.dir], capture_output=True, text=True, timeout=60)
        self.assertEqual(r.returncode, 0, r.stderr)
        frames = gif_frames.frames(self.path("palette.gif"))
        self.assertEqual([f.start_ms for f in frames], [0, 400, 800])
        for frame, png in zip(frames, ["step-0.png", "step-1.png", "step-2.png"]):
            self.assert_same(frame, png, png)
        _, _, global_size, _, blocks = gif_frames.structure(self.path("palette.gif"))
        self.assertEqual(global_size, 256)
        self.assertEqual(blocks[0].local_table, 0)
        # Entry 1 alone: only its block, in a table of its own (red is not
        # in the first frame's); then every entry: the whole screen.
        self.assertEqual(blocks[1].box, (300, 180, 40, 40))
        self.assertGreater(blocks[1].local_table, 0)
        self.assertEqual(blocks[2].box, (0, 0, 640, 400))
        self.assertGreater(blocks[2].local_table, 0)

    def test_a_run_that_ends_while_recording_leaves_a_whole_file(self):
        cases = [
            # The script ends in the editor (status 3), its last screen captured.
            ("key enter\npasses 2\nmove 5 5\npasses 2\ncapture end.png\n", ["--gif", "run.gif"],
             3),
            # ESC ends the program while gif-start records; the exit dump
            # holds the farewell.
            ("key enter\npasses 2\ngif-start run.gif\nmove 5 5\npasses 2\nkey esc\n",
             ["--exit-dump", "end"], 0),
        ]
        for script, args, status in cases:
            with self.subTest(script=script):
                r = self.run_script(script, *args)
                self.assertEqual(r.returncode, status, r.stderr)
                frames = gif_frames.frames(self.path("run.gif"))
                self.assert_same(frames[-1], "end.png", "the last frame")
                # It stays 2 s past the end, besides the time it showed before.
                self.assertGreaterEqual(frames[-1].duration_ms, 2000)
                self.assertLess(frames[-1].duration_ms, 2100)

    def test_what_cannot_be_written_or_recorded_ends_the_run_with_status_4(self):
        cases = [
            ("key esc\n", ["--gif", "no/such/folder/run.gif"], "cannot write the GIF no/such/folder/run.gif"),
            # full.gif leads to /dev/full, where every write fails.
            ("gif-start full.gif\nkey enter\npasses 2\ngif-stop\n", [], "cannot write the GIF full.gif"),
            ("gif-start a.gif\ngif-start b.gif\n", [], "script line 2: a GIF is being recorded already"),
            ("key enter\ngif-stop\n", [], "script line 2: no GIF is being recorded"),
            ("gif-start no/such/folder/a.gif\n", [], "script line 1: cannot write no/such/folder/a.gif"),
        ]
        os.symlink("/dev/full", self.path("full.gif"))
        for script, args, message in cases:
            with self.subTest(script=script):
                r = self.run_script(script, *args)
                self.assertEqual(r.returncode, 4, r.stderr)
                self.assertIn(message, r.stderr)


def main():
    global ARGS
    parser = argparse.ArgumentParser()
    parser.add_argument("--harness", required=True)
    parser.add_argument("--data", required=True)
    parser.add_argument("--fixture", required=True)
    ARGS, rest = parser.parse_known_args()
    unittest.main(argv=[sys.argv[0]] + rest, verbosity=2)


if __name__ == "__main__":
    main()
