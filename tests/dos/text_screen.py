"""Text screens compared through the emulator's own font.

DOSBox draws text with its ROM font, the harness with ours, so pictures of
the same text differ in every glyph. Instead, the harness's text page (a
character and an attribute a cell) is drawn again with the glyphs read off
a DOSBox screenshot of all 256 characters, in the text colours, and that
picture must equal DOSBox's screenshot pixel for pixel: every cell is
checked, characters and colours.
"""

import pngio

# The 16 colours of the text modes' default palette (DAC values 00h, 2Ah,
# 15h, 3Fh, widened to 8 bits as 0, 170, 85, 255).
TEXT_COLOURS = [
    (0, 0, 0), (0, 0, 170), (0, 170, 0), (0, 170, 170),
    (170, 0, 0), (170, 0, 170), (170, 85, 0), (170, 170, 170),
    (85, 85, 85), (85, 85, 255), (85, 255, 85), (85, 255, 255),
    (255, 85, 85), (255, 85, 255), (255, 255, 85), (255, 255, 255),
]
CELL_W, CELL_H, COLS, ROWS = 8, 16, 80, 25


def read_glyphs(chart):
    """The 256 glyphs of a screenshot of CHARS.COM (character C light grey
    on black at row C // 16, column C % 16): 16 row bytes each, bit 7 the
    leftmost pixel."""
    if (chart.width, chart.height) != (COLS * CELL_W, ROWS * CELL_H):
        raise ValueError(f"the character chart is {chart.width}x{chart.height}, not 640x400")
    fg, bg = bytes(TEXT_COLOURS[7]), bytes(TEXT_COLOURS[0])
    glyphs = []
    for code in range(256):
        x0, y0 = (code % 16) * CELL_W, (code // 16) * CELL_H
        rows = []
        for y in range(CELL_H):
            bits = 0
            for x in range(CELL_W):
                i = 3 * ((y0 + y) * chart.width + x0 + x)
                pixel = chart.rgb[i:i + 3]
                if pixel not in (fg, bg):
                    raise ValueError(f"character {code:02X}h: pixel ({x0 + x}, {y0 + y}) is "
                                     f"{tuple(pixel)}, neither light grey nor black")
                bits = (bits << 1) | (pixel == fg)
            rows.append(bits)
        glyphs.append(bytes(rows))
    return glyphs


def cell_colours(attr, blink_on):
    """(foreground, background) of an attribute with bit 7 as blinking."""
    bg = TEXT_COLOURS[(attr >> 4) & 7]
    fg = bg if (attr & 0x80) and not blink_on else TEXT_COLOURS[attr & 15]
    return fg, bg


def draw(page, glyphs, blink_on=True):
    """A 640x400 picture of a text page (4,000 bytes, character then
    attribute) in the given glyphs, without the cursor."""
    width = COLS * CELL_W
    out = bytearray(3 * width * ROWS * CELL_H)
    for row in range(ROWS):
        for col in range(COLS):
            ch, attr = page[2 * (row * COLS + col)], page[2 * (row * COLS + col) + 1]
            fg, bg = (bytes(c) for c in cell_colours(attr, blink_on))
            for y in range(CELL_H):
                bits = glyphs[ch][y]
                i = 3 * ((row * CELL_H + y) * width + col * CELL_W)
                out[i:i + 3 * CELL_W] = b"".join(fg if bits & (0x80 >> x) else bg
                                                 for x in range(CELL_W))
    return pngio.Picture(width, ROWS * CELL_H, bytes(out))


def describe_cell(picture, col, row, glyphs):
    """What a screenshot's cell shows: its colours and the characters whose
    glyph it is."""
    width = picture.width
    pixels = []
    for y in range(CELL_H):
        i = 3 * ((row * CELL_H + y) * width + col * CELL_W)
        pixels.append([picture.rgb[i + 3 * x:i + 3 * x + 3] for x in range(CELL_W)])
    colours = sorted({bytes(p) for line in pixels for p in line})
    names = [TEXT_COLOURS.index(tuple(c)) if tuple(c) in TEXT_COLOURS else tuple(c)
             for c in colours]
    # Each colour as the foreground, and (for a cell of one colour) none.
    patterns = [bytes(sum(0x80 >> x for x in range(CELL_W) if line[x] == fg) for line in pixels)
                for fg in colours] + ([bytes(CELL_H)] if len(colours) == 1 else [])
    matches = [f"{code:02X}h" for rows in patterns for code in range(256) if glyphs[code] == rows]
    return f"colours {names}, the glyph of {', '.join(sorted(set(matches))) or 'no character'}"


def differing_cells(a, b):
    """The (column, row) cells where two 640x400 pictures differ."""
    cells = []
    for row in range(ROWS):
        for col in range(COLS):
            for y in range(CELL_H):
                i = 3 * ((row * CELL_H + y) * a.width + col * CELL_W)
                if a.rgb[i:i + 3 * CELL_W] != b.rgb[i:i + 3 * CELL_W]:
                    cells.append((col, row))
                    break
    return cells
