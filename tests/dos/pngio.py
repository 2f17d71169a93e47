"""PNG files as plain pictures: width, height and one RGB triple a pixel.

Reads the two kinds the tests meet (8-bit RGB from the harness, 8-bit
paletted from DOSBox's screenshots, neither interlaced), writes 8-bit RGB,
and compares two pictures with a difference picture for a mismatch.
"""

import struct
import zlib


class Picture:
    def __init__(self, width, height, rgb):
        self.width = width
        self.height = height
        self.rgb = rgb  # bytes, 3 a pixel, rows top to bottom

    def pixel(self, x, y):
        i = 3 * (y * self.width + x)
        return tuple(self.rgb[i:i + 3])

    def __eq__(self, other):
        if not isinstance(other, Picture):
            return NotImplemented
        return (self.width, self.height, self.rgb) == (other.width, other.height, other.rgb)


def _paeth(a, b, c):
    p = a + b - c
    pa, pb, pc = abs(p - a), abs(p - b), abs(p - c)
    if pa <= pb and pa <= pc:
        return a
    return b if pb <= pc else c


def _unfilter(data, width, height, bpp):
    stride = width * bpp
    out = bytearray(stride * height)
    prev = bytearray(stride)
    pos = 0
    for y in range(height):
        kind = data[pos]
        row = bytearray(data[pos + 1:pos + 1 + stride])
        pos += 1 + stride
        if kind == 1:
            for i in range(bpp, stride):
                row[i] = (row[i] + row[i - bpp]) & 0xFF
        elif kind == 2:
            row = bytearray((r + p) & 0xFF for r, p in zip(row, prev))
        elif kind == 3:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + ((left + prev[i]) >> 1)) & 0xFF
        elif kind == 4:
            for i in range(stride):
                left = row[i - bpp] if i >= bpp else 0
                up_left = prev[i - bpp] if i >= bpp else 0
                row[i] = (row[i] + _paeth(left, prev[i], up_left)) & 0xFF
        elif kind != 0:
            raise ValueError(f"unknown PNG filter {kind}")
        out[y * stride:(y + 1) * stride] = row
        prev = row
    return bytes(out)


def read_png(path):
    with open(path, "rb") as f:
        data = f.read()
    if data[:8] != b"\x89PNG\r\n\x1a\n":
        raise ValueError(f"{path} is not a PNG file")
    pos = 8
    idat = []
    palette = None
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        pos += 12 + length
        if kind == b"IHDR":
            width, height, depth, colour, _, _, interlace = struct.unpack(">IIBBBBB", body)
            if depth != 8 or colour not in (2, 3) or interlace:
                raise ValueError(f"{path}: depth {depth}, colour type {colour}, interlace "
                                 f"{interlace} is not a kind these tests read")
        elif kind == b"PLTE":
            palette = body
        elif kind == b"IDAT":
            idat.append(body)
        elif kind == b"IEND":
            break
    raw = _unfilter(zlib.decompress(b"".join(idat)), width, height, 3 if colour == 2 else 1)
    if colour == 2:
        return Picture(width, height, raw)
    rgb = (palette or b"").ljust(768, b"\0")
    table = [rgb[3 * i:3 * i + 3] for i in range(256)]
    return Picture(width, height, b"".join(table[i] for i in raw))


def write_png(path, picture):
    stride = 3 * picture.width
    raw = b"".join(b"\0" + picture.rgb[y * stride:(y + 1) * stride]
                   for y in range(picture.height))

    def chunk(kind, body):
        return (struct.pack(">I", len(body)) + kind + body +
                struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF))

    header = struct.pack(">IIBBBBB", picture.width, picture.height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) +
                chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def first_difference(a, b):
    """(x, y) of the first pixel, in reading order, where a and b differ."""
    if (a.width, a.height) != (b.width, b.height):
        return None
    for i in range(0, len(a.rgb), 3):
        if a.rgb[i:i + 3] != b.rgb[i:i + 3]:
            return (i // 3) % a.width, (i // 3) // a.width
    return None


def difference_picture(a, b):
    """Equal pixels as a dim grey of a's, differing ones bright red."""
    out = bytearray(len(a.rgb))
    for i in range(0, len(a.rgb), 3):
        if a.rgb[i:i + 3] == b.rgb[i:i + 3]:
            grey = (a.rgb[i] + a.rgb[i + 1] + a.rgb[i + 2]) // 9
            out[i:i + 3] = bytes((grey, grey, grey))
        else:
            out[i:i + 3] = b"\xff\x00\x00"
    return Picture(a.width, a.height, bytes(out))


def differing_rows(a, b):
    """The rows that differ, as a list of (first, last) ranges."""
    stride = 3 * a.width
    ranges = []
    for y in range(a.height):
        if a.rgb[y * stride:(y + 1) * stride] != b.rgb[y * stride:(y + 1) * stride]:
            if ranges and ranges[-1][1] == y - 1:
                ranges[-1] = (ranges[-1][0], y)
            else:
                ranges.append((y, y))
    return ranges
