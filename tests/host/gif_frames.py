"""Animated GIFs as the tests see them: decoded by Pillow, frame by frame,
with each frame's start and length, and the file's blocks as a parser of
the format's structure sees them (which frames carry their own colour
table, where each sub-image lies).

As a command:
  gif_frames.py same GIF PNG...  each PNG, in order, equals a frame of GIF,
                                 each at or after the one before; exit 1
                                 with the first differing pixel otherwise.
                                 A frame smaller than the GIF's screen (as
                                 large as its largest frame) is its top
                                 left, black beside and below.
"""

import sys

from PIL import Image


class Frame:
    def __init__(self, start_ms, duration_ms, image):
        self.start_ms = start_ms
        self.duration_ms = duration_ms
        self.image = image  # RGB, the whole screen as a browser shows it


def frames(path):
    """The GIF's frames as a decoder composes them."""
    out = []
    with Image.open(path) as gif:
        start = 0
        for i in range(gif.n_frames):
            gif.seek(i)
            duration = gif.info.get("duration", 0)
            out.append(Frame(start, duration, gif.convert("RGB")))
            start += duration
    return out


def frame_at(all_frames, ms):
    """The frame that shows `ms` after the first one started."""
    shown = None
    for f in all_frames:
        if f.start_ms <= ms:
            shown = f
    return shown


def rgb(path):
    with Image.open(path) as png:
        return png.convert("RGB")


def difference(got, want):
    """None when the pictures are equal, or what differs first."""
    if got.size != want.size:
        return "size %dx%d, want %dx%d" % (got.size + want.size)
    a, b = got.tobytes(), want.tobytes()
    if a == b:
        return None
    i = next(k for k in range(len(a)) if a[k] != b[k]) // 3
    x, y = i % got.size[0], i // got.size[0]
    return "first differing pixel (%d, %d) is %s, want %s" % (
        x, y, got.getpixel((x, y)), want.getpixel((x, y)))


class Block:
    def __init__(self, box, local_table, delay_cs, size):
        self.box = box  # left, top, width, height
        self.local_table = local_table  # its size in entries, or 0
        self.delay_cs = delay_cs
        self.size = size  # bytes, from the image's descriptor to its end


def structure(path):
    """(screen width, screen height, global table size, loops, blocks)."""
    data = open(path, "rb").read()
    if data[:6] != b"GIF89a":
        raise ValueError("not a GIF89a file: %r" % data[:6])
    width = data[6] | data[7] << 8
    height = data[8] | data[9] << 8
    flags = data[10]
    pos = 13
    global_size = 0
    if flags & 0x80:
        global_size = 2 << (flags & 7)
        pos += 3 * global_size
    loops = False
    blocks = []
    delay = None

    def sub_blocks(p):
        chunks = []
        while data[p]:
            chunks.append(data[p + 1:p + 1 + data[p]])
            p += 1 + data[p]
        return chunks, p + 1

    while True:
        kind = data[pos]
        if kind == 0x3B:
            return width, height, global_size, loops, blocks
        if kind == 0x21:
            label = data[pos + 1]
            chunks, pos = sub_blocks(pos + 2)
            if label == 0xF9:
                delay = chunks[0][1] | chunks[0][2] << 8
            if label == 0xFF and chunks[0] == b"NETSCAPE2.0":
                loops = True
            continue
        if kind != 0x2C:
            raise ValueError("unknown block %#x at %d" % (kind, pos))
        begin = pos
        left, top, w, h = (data[pos + 1 + 2 * k] | data[pos + 2 + 2 * k] << 8 for k in range(4))
        image_flags = data[pos + 9]
        pos += 10
        local = 0
        if image_flags & 0x80:
            local = 2 << (image_flags & 7)
            pos += 3 * local
        pos += 1  # the LZW code size
        _, pos = sub_blocks(pos)
        blocks.append(Block((left, top, w, h), local, delay, pos - begin))
        delay = None


def shown_part(image, want):
    """The frame's picture at `want`'s size, when the rest of it is black."""
    if image.size == want.size:
        return image
    w, h = want.size
    if w > image.size[0] or h > image.size[1]:
        return image
    rest = Image.new("RGB", image.size)
    rest.paste(image.crop((0, 0, w, h)))
    return image.crop((0, 0, w, h)) if rest.tobytes() == image.tobytes() else image


def main(argv):
    if len(argv) < 3 or argv[0] != "same":
        print(__doc__)
        return 2
    all_frames = frames(argv[1])
    at = 0
    for png in argv[2:]:
        want = rgb(png)
        while at < len(all_frames) and difference(shown_part(all_frames[at].image, want), want):
            at += 1
        if at == len(all_frames):
            first = difference(shown_part(all_frames[-1].image, want), want)
            print("%s is no frame of %s at or after the one before (%d frames; against the "
                  "last: %s)" % (png, argv[1], len(all_frames), first))
            return 1
    print("%d pictures found among %d frames" % (len(argv) - 2, len(all_frames)))
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
