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

// The graphics controller's mode register (05h): shift and read modes.
constexpr uint8_t kGcGraphicsMode = 0x05;

// The registers a mode set loads, one row per kind of mode.
struct ModeRegisters {
    Display display;
    uint8_t clocking_mode, map_mask, memory_mode;          // sequencer
    uint8_t read_map_select, graphics_mode, miscellaneous; // graphics controller
    uint8_t underline, mode_control;                       // CRT controller
};

// 80x25 colour text (mode 3): planes 0 and 1, odd/even addressing.
constexpr ModeRegisters kTextMode = {Display::text, 0x00, 0x03, 0x02, 0x00, 0x10, 0x0E, 0x1F, 0xA3};
// 256 colours, chain-4 on as for mode 13h: every vendor's 640x400 and
// 640x480 mode alike.
constexpr ModeRegisters k256ColourMode = {
    Display::graphics, 0x01, 0x0F, 0x0E, 0x00, 0x40, 0x05, 0x40, 0xA3};

void load_registers(Vga& vga, const ModeRegisters& r) {
    vga.display = r.display;
    vga.seq[kSeqClockingMode] = r.clocking_mode;
    vga.seq[kSeqMapMask] = r.map_mask;
    vga.seq[kSeqMemoryMode] = r.memory_mode;
    vga.gc[kGcReadMapSelect] = r.read_map_select;
    vga.gc[kGcGraphicsMode] = r.graphics_mode;
    vga.gc[kGcMiscellaneous] = r.miscellaneous;
    vga.crtc[kCrtcUnderline] = r.underline;
    vga.crtc[kCrtcModeControl] = r.mode_control;
    vga.update_window();
}

void set_text_mode(Machine& m, bool clear) {
    Vga& vga = m.vga;
    load_registers(vga, kTextMode);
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
    vga.graphics_lines = lines;
    load_registers(vga, k256ColourMode);
    if (clear) std::fill(vga.vram.begin(), vga.vram.end(), 0);
    load_default_palette(vga.dac);
    m.video.mode = mode_number;
    m.video.active_page = 0;
    ++vga.generation;
}

// The 256-colour modes of the cards in the menu, by the call that sets
// them: the BIOS mode number (AH = 00h) of a vendor BIOS, the VESA mode
// (AX = 4F02h), Everex's AX = 0070h with the mode in BL, and Video7's
// AX = 6F05h with the mode in BL. Each notes the BIOS mode number it
// leaves and the lines it shows.
enum class ModeCall : uint8_t { bios, vesa, everex, video7 };
struct GraphicsMode {
    ModeCall call;
    uint16_t number;
    uint8_t bios_mode;
    int lines;
};
constexpr GraphicsMode kGraphicsModes[] = {
    {ModeCall::bios, 0x25, 0x25, 400},   {ModeCall::bios, 0x2F, 0x2F, 400},
    {ModeCall::bios, 0x5C, 0x5C, 400},   {ModeCall::bios, 0x5E, 0x5E, 400},
    {ModeCall::bios, 0x60, 0x60, 400},   {ModeCall::bios, 0x61, 0x61, 400},
    {ModeCall::bios, 0x78, 0x78, 400},   {ModeCall::vesa, 0x100, 0x5E, 400},
    {ModeCall::vesa, 0x101, 0x5F, 480},  {ModeCall::vesa, 0x201, 0x5F, 480},
    {ModeCall::everex, 0x14, 0x70, 400}, {ModeCall::video7, 0x66, 0x66, 400},
};

// Sets the graphics mode `number` of `call`; false when no card of this
// machine has it, and then nothing changes.
bool set_graphics_mode(Machine& m, ModeCall call, uint16_t number, bool clear) {
    for (const GraphicsMode& g : kGraphicsModes)
        if (g.call == call && g.number == number) {
            set_256_colour_mode(m, g.bios_mode, g.lines, clear);
            return true;
        }
    return false;
}

void set_mode(Machine& m, Regs& r) {
    const uint8_t mode = low(r.ax) & 0x7F;
    const bool clear = (low(r.ax) & 0x80) == 0;
    if (mode == 0x03)
        set_text_mode(m, clear);
    else
        set_graphics_mode(m, ModeCall::bios, mode, clear);
}

void vesa(Machine& m, Regs& r) {
    const bool clear = (r.bx & 0x8000) == 0;
    const bool set =
        low(r.ax) == 0x02 && set_graphics_mode(m, ModeCall::vesa, r.bx & 0x3FFF, clear);
    r.ax = set ? 0x004F : 0x014F; // 014Fh: call or mode not supported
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
        set_graphics_mode(m, ModeCall::everex, low(r.bx), true);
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
        if (low(r.ax) == 0x05) set_graphics_mode(m, ModeCall::video7, low(r.bx), true);
        break;
    default:
        break;
    }
}

} // namespace platform
