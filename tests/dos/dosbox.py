"""DOSBox on a private X display, driven as a user would drive it.

A session writes its own dosbox.conf (S3 SVGA card, the window the size of
the emulated picture, screenshots into the work folder, the pointer passed
to the emulated mouse driver without capture), mounts a folder of the work
folder as drive C and runs RUN.BAT there. The batch file runs one command,
writes its ERRORLEVEL to STATUS.TXT and holds the final screen with
`pause > nul` until the session sends a key. Keys and pointer motion go
through xdotool. Screenshots are read off DOSBox's window through X
(window_grab): with no scaler and the window the size of the emulated
picture, the window shows exactly the picture DOSBox's own Ctrl+F5 capture
writes, without DOSBox's capture, which loses keys while the window changes
and ends DOSBox when it comes during a mode change. Whatever a session
starts it stops.
"""

import os
import random
import signal
import subprocess
import time

import pngio

CONF = """\
[sdl]
fullscreen=false
output=surface
autolock=false
windowresolution=original
[dosbox]
machine={machine}
memsize=16
captures={captures}
[render]
frameskip=0
aspect=false
scaler=none
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
[midi]
mpu401=none
[sblaster]
sbtype=none
[gus]
gus=false
[autoexec]
mount c "{drive}"
c:
call RUN.BAT
exit
"""

# How long DOSBox may take to show its window and draw into it. Generous: a
# machine with every core busy slows DOSBox down many times.
STARTUP_SECONDS = 60

# The shortest time between two screenshots that count as a settled screen.
SETTLE_GAP = 0.2

# DOSBox's shell has no way to print ERRORLEVEL; a chain of tests from the
# top down finds it.
STATUSES = range(9, -1, -1)


def status_lines(command, status_file="STATUS.TXT", tag=""):
    """Batch lines that run command and write its ERRORLEVEL to status_file;
    tag keeps the labels of several such runs in one batch file apart."""
    lines = [command]
    lines += [f"if errorlevel {n} goto {tag}s{n}" for n in STATUSES]
    for n in STATUSES:
        lines += [f":{tag}s{n}", f"echo {n}> {status_file}", f"goto {tag}end"]
    return lines + [f":{tag}end"]


def batch_file(command):
    lines = ["@echo off", *status_lines(command), "pause > nul", ""]
    return "\r\n".join(lines)


class Failure(Exception):
    pass


def wait_for(seconds, probe, what):
    end = time.monotonic() + seconds
    while True:
        result = probe()
        if result:
            return result
        if time.monotonic() > end:
            raise Failure(f"timed out after {seconds} s waiting for {what}")
        time.sleep(0.05)


def wait_for_quietly(seconds, probe):
    try:
        return wait_for(seconds, probe, "")
    except Failure:
        return None


# Every process a session starts, so that stop_all can end them whatever
# happened.
_started = []
_STOP_SIGNALS = {signal.SIGTERM, signal.SIGALRM, signal.SIGINT}


def spawn(command, **options):
    """subprocess.Popen in a process group of its own, registered before a
    signal can come between the start and the registration."""
    old = signal.pthread_sigmask(signal.SIG_BLOCK, _STOP_SIGNALS)
    try:
        proc = subprocess.Popen(command, start_new_session=True, **options)
        _started.append(proc)
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, old)
    return proc


def stop_all():
    """Ends every process started through spawn, signals held meanwhile."""
    old = signal.pthread_sigmask(signal.SIG_BLOCK, _STOP_SIGNALS)
    try:
        for proc in reversed(_started):
            stop(proc, signal.SIGTERM)
    finally:
        signal.pthread_sigmask(signal.SIG_SETMASK, old)


def stop(proc, first=signal.SIGKILL):
    """Ends proc's process group: `first`, then SIGKILL after 2 s."""
    if not proc or proc.poll() is not None:
        return
    for sig in (first, signal.SIGKILL):
        try:
            os.killpg(proc.pid, sig)
        except ProcessLookupError:
            break
        try:
            proc.wait(timeout=2)
            return
        except subprocess.TimeoutExpired:
            pass
    proc.wait()


def alive(pid):
    try:
        os.kill(pid, 0)
    except ProcessLookupError:
        return False
    except PermissionError:
        pass
    return True


def display_held(lock):
    """Whether a live server holds the display of `lock`. A lock file left by
    a server that was killed names a process that is gone; Xvfb takes such a
    display over, removing the stale lock and socket itself."""
    try:
        holder = int(open(lock).read().strip() or 0)
    except FileNotFoundError:
        return False
    except (OSError, ValueError):
        return True  # being written by a server that is starting
    return holder <= 0 or alive(holder)


def start_xvfb():
    """An Xvfb of our own on a display number no other server holds: Xvfb
    refuses a number whose lock file names a live process, and ours is
    ready once its lock file names it. Returns (process, DISPLAY)."""
    rng = random.Random(os.getpid() ^ time.time_ns())
    for _ in range(20):
        number = rng.randrange(200, 900)
        lock = f"/tmp/.X{number}-lock"
        if display_held(lock):
            continue
        proc = spawn(
            # -noreset: a server that resets whenever its last client
            # leaves refuses connections meanwhile.
            ["Xvfb", f":{number}", "-screen", "0", "1024x768x24", "-nolisten", "tcp",
             "-noreset"],
            stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)

        def ready():
            if proc.poll() is not None:
                return "gone"
            try:
                holder = int(open(lock).read().strip() or 0)
            except (OSError, ValueError):
                return None
            if holder != proc.pid:
                # A stale lock stays until our server has removed it.
                return "taken" if alive(holder) else None
            if not os.path.exists(f"/tmp/.X11-unix/X{number}"):
                return None
            probe = subprocess.run(["xdotool", "getmouselocation"], capture_output=True,
                                   env=dict(os.environ, DISPLAY=f":{number}"), timeout=10)
            return "ours" if probe.returncode == 0 else None

        state = wait_for_quietly(10, ready)
        if state == "ours":
            return proc, f":{number}"
        stop(proc, signal.SIGTERM)  # so that it removes its lock file
    raise Failure("no free X display for Xvfb")


class Session:
    def __init__(self, work, command, grab, machine="svga_s3", batch=None):
        """work: the case's folder; drive C is work/c, which the caller fills.
        command: the line RUN.BAT runs, for example `VELLUMRK.COM > OUT.TXT`;
        batch, if given, is the whole of RUN.BAT instead. grab: the
        window_grab program, which writes a window's pixels as a PNG.
        machine: DOSBox's machine type (the video card it emulates)."""
        self.grab = grab
        self.shots = 0
        self.work = work = os.path.abspath(work)
        self.drive = os.path.join(work, "c")
        self.captures = os.path.join(work, "captures")
        os.makedirs(self.drive, exist_ok=True)
        os.makedirs(self.captures, exist_ok=True)
        with open(os.path.join(self.drive, "RUN.BAT"), "w", newline="") as f:
            f.write(batch if batch is not None else batch_file(command))
        self.conf = os.path.join(work, "dosbox.conf")
        with open(self.conf, "w") as f:
            f.write(CONF.format(captures=self.captures, drive=self.drive, machine=machine))
        self.xvfb = self.dosbox = None
        self.window = None

    # ---- start and stop ----------------------------------------------------
    def __enter__(self):
        try:
            self._start()
        except BaseException:
            self.close()
            raise
        return self

    def __exit__(self, *exc):
        self.close()

    def _start(self):
        self.xvfb, display = start_xvfb()
        self.env = dict(os.environ, DISPLAY=display, SDL_AUDIODRIVER="dummy")
        self.env.pop("XAUTHORITY", None)
        self.log = open(os.path.join(self.work, "dosbox.log"), "wb")
        self.dosbox = spawn(
            ["dosbox", "-conf", self.conf, "-noconsole"], cwd=self.work, env=self.env,
            stdin=subprocess.DEVNULL, stdout=self.log, stderr=subprocess.STDOUT)

        def find():
            if b"caca" in open(self.log.name, "rb").read(4096):
                raise Failure("DOSBox could not open the X display and fell back to the "
                              "terminal")
            if self.dosbox.poll() is not None:
                raise Failure(f"DOSBox ended at once (status {self.dosbox.returncode}); "
                              f"see {self.log.name}")
            out = self._xdotool("search", "--class", "dosbox", check=False)
            return out.split()[0] if out.split() else None

        self.window = wait_for(STARTUP_SECONDS, find, "DOSBox's window")
        self._wait_for_drawing()

    def close(self):
        old = signal.pthread_sigmask(signal.SIG_BLOCK, _STOP_SIGNALS)
        try:
            stop(self.dosbox)
            stop(self.xvfb, signal.SIGTERM)  # so that it removes its lock file
        finally:
            signal.pthread_sigmask(signal.SIG_SETMASK, old)
        self.dosbox = self.xvfb = None

    # ---- input -------------------------------------------------------------
    def _xdotool(self, *args, check=True):
        done = subprocess.run(["xdotool", *args], env=self.env, capture_output=True,
                              text=True, timeout=20)
        if check and done.returncode != 0:
            raise Failure(f"xdotool {' '.join(args)}: {done.stderr.strip()}")
        return done.stdout

    def keys(self, *names):
        """X key names: Return, Escape, Down, ctrl+F5 ..."""
        # To the focused window: xdotool's --window sends synthetic events,
        # which DOSBox ignores. A mode change that resizes the window can
        # leave no window focused (there is no window manager), so the focus
        # is set again first.
        for name in names:
            self._focus()
            self._xdotool("key", name)
            time.sleep(0.1)

    def _focus(self):
        found = self._xdotool("search", "--class", "dosbox", check=False).split()
        if found:
            self.window = found[0]
        self._xdotool("windowfocus", "--sync", self.window, check=False)

    def pointer_to(self, x, y):
        """Puts the X pointer at (x, y) of the window."""
        self._xdotool("mousemove", "--window", self.window, "--sync", str(x), str(y))

    def pointer_by(self, dx, dy):
        """Moves the X pointer by (dx, dy): as many mickeys reach the mouse
        driver. Motion that would leave the window is lost."""
        self._xdotool("mousemove_relative", "--sync", "--", str(dx), str(dy))

    def click(self, button=1, hold=0.15):
        """A click held long enough for the driver's polled state to see it."""
        self._xdotool("mousedown", str(button))
        time.sleep(hold)
        self._xdotool("mouseup", str(button))

    # ---- output ------------------------------------------------------------
    def screenshot(self):
        """What DOSBox's window shows now: (path, picture)."""
        self.shots += 1
        path = os.path.join(self.captures, f"shot-{self.shots:04d}.png")
        if self.dosbox.poll() is not None:
            raise Failure(f"DOSBox has ended (status {self.dosbox.returncode}); see "
                          f"{self.log.name}")
        self._focus()  # a mode change may have made a new window
        done = subprocess.run([self.grab, self.window, path], env=self.env,
                              capture_output=True, text=True, timeout=20)
        if done.returncode != 0:
            raise Failure(f"window_grab {self.window}: {done.stderr.strip()}")
        return path, pngio.read_png(path)

    def _wait_for_drawing(self):
        """Keys sent while DOSBox starts up are lost; once it has drawn into
        its window, its loop runs and takes them."""
        def drawn():
            _, picture = self.screenshot()
            return any(picture.rgb)

        wait_for(STARTUP_SECONDS, drawn, "DOSBox to draw into its window")

    def wait_for_screen(self, shown, what, seconds=STARTUP_SECONDS):
        """Screenshots until shown(picture) holds; returns (path, picture)."""
        last = [None]

        def probe():
            last[0] = self.screenshot()
            return last[0] if shown(last[0][1]) else None

        try:
            return wait_for(seconds, probe, what)
        except Failure as failure:
            raise Failure(f"{failure}; last screenshot {last[0][0] if last[0] else 'none'}")

    def stable_screenshot(self, seconds=60, settle=0.0, done=lambda picture: False,
                          what="the screen"):
        """Screenshots until two in a row are equal and either `done` takes
        the picture or it has stayed the same for `settle` seconds (so that
        a pause in drawing, a black screen while files load, is not taken
        for the end); returns (path, picture)."""
        previous, since = None, None
        end = time.monotonic() + seconds
        while True:
            path, picture = self.screenshot()
            now = time.monotonic()
            if picture == previous:
                if done(picture) or now - since >= settle:
                    return path, picture
            else:
                previous, since = picture, now
            if now > end:
                raise Failure(f"{what} did not settle within {seconds} s; last screenshot {path} "
                              f"({picture.width}x{picture.height})")
            time.sleep(SETTLE_GAP)

    def status(self, seconds=30, name="STATUS.TXT"):
        """Waits for RUN.BAT's STATUS.TXT (or the status file `name`) and
        returns the program's status."""
        path = os.path.join(self.drive, name)

        def read():
            if self.dosbox.poll() is not None:
                raise Failure(f"DOSBox ended before the batch file wrote {name} "
                              f"(see {self.log.name})")
            if os.path.exists(path):
                text = open(path, "rb").read().strip()
                return text or None
            return None

        return int(wait_for(seconds, read, f"the program's end ({name})"))

    def release(self, seconds=15):
        """Lets the batch file past its pause; DOSBox then exits."""
        self.keys("space")
        try:
            wait_for(seconds, lambda: self.dosbox.poll() is not None, "DOSBox to exit")
        except Failure:
            pass  # close() stops it either way
