// The display as a monitor shows it: graphics through the DAC, text through
// the CP437 font in the 16 text colours.
#include "host/host.h"

extern const uint8_t cp437_font[256][16];

namespace host {

namespace {

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16) | 0xFF000000u;
}

void render_graphics(const platform::Vga& vga, Frame* frame) {
    frame->width = 640;
    frame->height = vga.graphics_lines;
    frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
    uint32_t* out = frame->pixels.data();
    if (vga.screen_off()) {
        std::fill(frame->pixels.begin(), frame->pixels.end(), rgb(0, 0, 0));
        return;
    }
    // The interleaved planes hold each row's pixels in screen order; rows
    // beyond offset 65,535 (the 480-line modes) wrap to the start.
    const uint8_t* vram = vga.vram.data();
    for (int y = 0; y < frame->height; ++y) {
        const uint32_t start = (static_cast<uint32_t>(y) * 160u) & 0xFFFF;
        const uint8_t* src = vram + start * 4;
        if (start + 160 <= 65536) {
            for (int x = 0; x < 640; ++x) out[x] = vga.dac.rgba[src[x]];
        } else {
            for (int x = 0; x < 640; ++x) {
                const uint32_t o = (start + static_cast<uint32_t>(x >> 2)) & 0xFFFF;
                out[x] = vga.dac.rgba[vram[o * 4 + (x & 3)]];
            }
        }
        out += 640;
    }
}

void render_text(const platform::Machine& m, const TextLook& look, Frame* frame) {
    const int cw = look.cell_width;
    frame->width = 80 * cw;
    frame->height = 400;
    frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
    const int page = m.video.active_page;
    const uint16_t cursor = m.video.cursor[page];
    const int cursor_row = cursor >> 8, cursor_col = cursor & 0xFF;
    int cursor_start = (m.video.cursor_shape >> 8) & 0x1F;
    int cursor_end = m.video.cursor_shape & 0x1F;
    if (cursor_end <= 7) { // the BIOS's emulation scales 8-line shapes to 16 lines
        cursor_start = cursor_start * 2 + 1;
        cursor_end = cursor_end * 2;
    }
    const bool cursor_hidden = (m.video.cursor_shape & 0x2000) != 0;
    for (int row = 0; row < 25; ++row)
        for (int col = 0; col < 80; ++col) {
            const uint8_t ch = platform::text_cell_char(m, page, col, row);
            const uint8_t attr = platform::text_cell_attr(m, page, col, row);
            const uint32_t bg = text_colours[(attr >> 4) & 7];
            const bool blanked = (attr & 0x80) && !look.blink_on;
            const uint32_t fg = blanked ? bg : text_colours[attr & 15];
            const bool line_drawing = ch >= 0xC0 && ch <= 0xDF;
            for (int y = 0; y < 16; ++y) {
                uint32_t* out =
                    &frame->pixels[static_cast<size_t>(row * 16 + y) * frame->width + col * cw];
                const uint8_t bits = cp437_font[ch][y];
                for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? fg : bg;
                // The ninth column repeats the eighth for the line-drawing codes.
                if (cw == 9) out[8] = (line_drawing && (bits & 1)) ? fg : bg;
                const bool cursor_line = look.cursor_on && !cursor_hidden && row == cursor_row &&
                                         col == cursor_col && y >= cursor_start && y <= cursor_end;
                if (cursor_line)
                    for (int x = 0; x < cw; ++x) out[x] = fg;
            }
        }
}

} // namespace

const uint32_t text_colours[16] = {
    rgb(0, 0, 0),     rgb(0, 0, 170),    rgb(0, 170, 0),    rgb(0, 170, 170),
    rgb(170, 0, 0),   rgb(170, 0, 170),  rgb(170, 85, 0),   rgb(170, 170, 170),
    rgb(85, 85, 85),  rgb(85, 85, 255),  rgb(85, 255, 85),  rgb(85, 255, 255),
    rgb(255, 85, 85), rgb(255, 85, 255), rgb(255, 255, 85), rgb(255, 255, 255),
};

void render(const platform::Machine& m, const TextLook& look, Frame* frame) {
    if (m.vga.display == platform::Display::graphics)
        render_graphics(m.vga, frame);
    else
        render_text(m, look, frame);
}

} // namespace host
