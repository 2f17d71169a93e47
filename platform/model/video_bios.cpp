// INT 10h: mode sets (BIOS, VESA and the vendor calls of the card menu), the
// cursor, character and attribute services, and the teletype that DOS's
// console device writes through.
#include <cstring>

#include "platform/model/machine.h"

namespace platform {

namespace {

constexpr int kPageBytes = 0x1000;
constexpr int kColumns = 80, kRows = 25;

int cell_offset(int page, int column, int row) {
    return (page & 7) * kPageBytes + row * kColumns * 2 + column * 2;
}

// The 64 colours of the EGA palette that mode 3 loads into the DAC: bits 0-2
// are blue, green and red at 2/3, bits 3-5 the same at 1/3.
void load_text_palette(Dac& dac) {
    for (int i = 0; i < 64; ++i) {
        auto level = [i](int strong, int weak) {
            return static_cast<uint8_t>(((i >> strong) & 1) * 42 + ((i >> weak) & 1) * 21);
        };
        const uint8_t c[3] = {level(2, 5), level(1, 4), level(0, 3)};
        std::memcpy(&dac.rgb[i * 3], c, 3);
        dac.set_entry(i, c);
    }
}

void load_default_palette(Dac& dac) {
    std::memcpy(dac.rgb, default_vga_palette, sizeof dac.rgb);
    for (int i = 0; i < 256; ++i) dac.set_entry(i, &dac.rgb[i * 3]);
}

void set_text_mode(Machine& m, bool clear) {
    Vga& vga = m.vga;
    vga.display = Display::text;
    vga.seq[kSeqClockingMode] = 0x00;
    vga.seq[kSeqMapMask] = 0x03;
    vga.seq[kSeqMemoryMode] = 0x02;
    vga.gc[kGcReadMapSelect] = 0x00;
    vga.gc[0x05] = 0x10;
    vga.gc[kGcMiscellaneous] = 0x0E;
    vga.crtc[kCrtcUnderline] = 0x1F;
    vga.crtc[kCrtcModeControl] = 0xA3;
    vga.update_window();
    load_text_palette(vga.dac);
    if (clear)
        for (int i = 0; i < 0x8000; i += 2) {
            vga.text_memory[i] = ' ';
            vga.text_memory[i + 1] = 0x07;
        }
    m.video.mode = 3;
    m.video.active_page = 0;
    m.video.cursor_shape = 0x0607;
    for (auto& c : m.video.cursor) c = 0;
    ++vga.generation;
}

void set_256_colour_mode(Machine& m, uint8_t mode_number, int lines, bool clear) {
    Vga& vga = m.vga;
    vga.display = Display::graphics;
    vga.graphics_lines = lines;
    vga.seq[kSeqClockingMode] = 0x01;
    vga.seq[kSeqMapMask] = 0x0F;
    vga.seq[kSeqMemoryMode] = 0x0E; // chain-4 on, as for mode 13h
    vga.gc[kGcReadMapSelect] = 0x00;
    vga.gc[0x05] = 0x40;
    vga.gc[kGcMiscellaneous] = 0x05;
    vga.crtc[kCrtcUnderline] = 0x40;
    vga.crtc[kCrtcModeControl] = 0xA3;
    vga.update_window();
    if (clear) std::fill(vga.vram.begin(), vga.vram.end(), 0);
    load_default_palette(vga.dac);
    m.video.mode = mode_number;
    m.video.active_page = 0;
    ++vga.generation;
}

// The 640x400 and 640x480 256-colour modes of the cards in the menu: BIOS
// mode numbers (AH = 00h) of the vendor BIOSes.
bool vendor_400_line_mode(uint8_t mode) {
    switch (mode) {
    case 0x25:
    case 0x2F:
    case 0x5C:
    case 0x5E:
    case 0x60:
    case 0x61:
    case 0x78:
        return true;
    default:
        return false;
    }
}

void set_mode(Machine& m, Regs& r) {
    const uint8_t mode = low(r.ax) & 0x7F;
    const bool clear = (low(r.ax) & 0x80) == 0;
    if (mode == 0x03)
        set_text_mode(m, clear);
    else if (vendor_400_line_mode(mode))
        set_256_colour_mode(m, mode, 400, clear);
    // A mode no card of this machine has changes nothing.
}

void vesa(Machine& m, Regs& r) {
    if (low(r.ax) != 0x02) {
        r.ax = 0x014F;
        return;
    }
    const uint16_t mode = r.bx & 0x3FFF;
    const bool clear = (r.bx & 0x8000) == 0;
    if (mode == 0x100)
        set_256_colour_mode(m, 0x5E, 400, clear);
    else if (mode == 0x101 || mode == 0x201)
        set_256_colour_mode(m, 0x5F, 480, clear);
    else {
        r.ax = 0x014F; // mode not supported
        return;
    }
    r.ax = 0x004F;
}

void scroll_up(Machine& m, int page, uint8_t fill_attribute) {
    uint8_t* base = m.vga.text_memory + (page & 7) * kPageBytes;
    std::memmove(base, base + kColumns * 2, (kRows - 1) * kColumns * 2);
    for (int c = 0; c < kColumns; ++c) {
        base[(kRows - 1) * kColumns * 2 + c * 2] = ' ';
        base[(kRows - 1) * kColumns * 2 + c * 2 + 1] = fill_attribute;
    }
    ++m.vga.generation;
}

void write_cells(Machine& m, int page, uint8_t ch, uint8_t attribute, uint16_t count) {
    const uint16_t pos = m.video.cursor[page & 7];
    int cell = high(pos) * kColumns + low(pos);
    for (int k = 0; k < count && cell < kColumns * kRows; ++k, ++cell) {
        const int o = (page & 7) * kPageBytes + cell * 2;
        m.vga.text_memory[o] = ch;
        m.vga.text_memory[o + 1] = attribute;
    }
    ++m.vga.generation;
}

// Moves a page's cursor one cell on, wrapping at the row's end and scrolling
// at the bottom with the given fill attribute.
void advance(Machine& m, int page, int column, int row, uint8_t fill_attribute) {
    if (++column >= kColumns) {
        column = 0;
        if (++row >= kRows) {
            row = kRows - 1;
            scroll_up(m, page, fill_attribute);
        }
    }
    m.video.cursor[page & 7] = static_cast<uint16_t>(row << 8 | column);
}

void line_feed(Machine& m, int page, int column, int row, uint8_t fill_attribute) {
    if (++row >= kRows) {
        row = kRows - 1;
        scroll_up(m, page, fill_attribute);
    }
    m.video.cursor[page & 7] = static_cast<uint16_t>(row << 8 | column);
}

// Shared by the teletype and the runtime's console: control characters, and
// printable ones written with or without their attribute.
void put_text(Machine& m, char c, bool with_attribute, uint8_t attribute) {
    const int page = m.video.active_page;
    const uint16_t pos = m.video.cursor[page];
    const int row = high(pos) < kRows ? high(pos) : kRows - 1;
    const int column = low(pos) < kColumns ? low(pos) : kColumns - 1;
    const int here = cell_offset(page, column, row);
    // The teletype scrolls in a line of the attribute found at the cursor.
    const uint8_t fill = with_attribute ? attribute : m.vga.text_memory[here + 1];
    switch (c) {
    case '\a':
        return;
    case '\b':
        if (column > 0) m.video.cursor[page] = static_cast<uint16_t>(row << 8 | (column - 1));
        return;
    case '\r':
        m.video.cursor[page] = static_cast<uint16_t>(row << 8);
        return;
    case '\n':
        line_feed(m, page, column, row, fill);
        return;
    default:
        break;
    }
    m.vga.text_memory[here] = static_cast<uint8_t>(c);
    if (with_attribute) m.vga.text_memory[here + 1] = attribute;
    ++m.vga.generation;
    advance(m, page, column, row, fill);
}

} // namespace

void teletype(Machine& m, char c) {
    put_text(m, c, false, 0);
}

void console_put(Machine& m, char c) {
    put_text(m, c, true, m.console.attribute);
}

uint8_t text_cell_char(const Machine& m, int page, int column, int row) {
    return m.vga.text_memory[cell_offset(page, column, row)];
}

uint8_t text_cell_attr(const Machine& m, int page, int column, int row) {
    return m.vga.text_memory[cell_offset(page, column, row) + 1];
}

void video_bios(Machine& m, Regs& r) {
    m.trace_line("int10 ax=%04X bx=%04X", r.ax, r.bx);
    const int page = high(r.bx) & 7; // pages beyond 7 fold onto the eight there are
    // Everex's extended mode call is AX = 0070h with the mode in BL.
    if (r.ax == 0x0070) {
        if (low(r.bx) == 0x14) set_256_colour_mode(m, 0x70, 400, true);
        return;
    }
    switch (high(r.ax)) {
    case 0x00:
        set_mode(m, r);
        break;
    case 0x01:
        m.video.cursor_shape = r.cx;
        ++m.vga.generation;
        break;
    case 0x02:
        m.video.cursor[page] = r.dx;
        ++m.vga.generation;
        break;
    case 0x03:
        r.cx = m.video.cursor_shape;
        r.dx = m.video.cursor[page];
        break;
    case 0x05:
        m.video.active_page = low(r.ax) & 7;
        ++m.vga.generation;
        break;
    case 0x08: {
        const uint16_t pos = m.video.cursor[page];
        const int o = cell_offset(page, low(pos) % kColumns, high(pos) % kRows);
        r.ax = static_cast<uint16_t>(m.vga.text_memory[o + 1] << 8 | m.vga.text_memory[o]);
        break;
    }
    case 0x09:
        write_cells(m, page, low(r.ax), low(r.bx), r.cx);
        break;
    case 0x0E:
        teletype(m, static_cast<char>(low(r.ax)));
        break;
    case 0x0F:
        r.ax = static_cast<uint16_t>(kColumns << 8 | m.video.mode);
        r.bx = static_cast<uint16_t>(m.video.active_page << 8 | low(r.bx));
        break;
    case 0x4F:
        vesa(m, r);
        break;
    case 0x6F:
        if (low(r.ax) == 0x05 && low(r.bx) == 0x66) set_256_colour_mode(m, 0x66, 400, true);
        break;
    default:
        break;
    }
}

} // namespace platform
