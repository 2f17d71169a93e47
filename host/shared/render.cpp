// The display as a monitor shows it: graphics through the DAC, text through
// the CP437 font in the 16 text colours; all of it, or the rows that changed.
#include <algorithm>
#include <cstring>

#include "host/shared/cp437.h"
#include "host/shared/host.h"
#include "host/shared/present.h"

namespace host {

namespace {

constexpr int kCellHeight = 16, kTextRows = 25;

constexpr uint32_t rgb(uint32_t r, uint32_t g, uint32_t b) {
    return r | (g << 8) | (b << 16) | 0xFF000000u;
}

int frame_width(const platform::Machine& m, const TextLook& look) {
    return m.vga.display == platform::Display::graphics ? 640 : 80 * look.cell_width;
}

int frame_height(const platform::Machine& m) {
    return m.vga.display == platform::Display::graphics ? m.vga.graphics_lines : 400;
}

// Rows first .. end - 1 of the graphics screen. The interleaved planes hold
// the pixels in screen order, row after row; a 480-line screen goes on
// beyond the 64 KB the CPU's window reaches.
void graphics_rows(const platform::Vga& vga, int first, int end, Frame* frame) {
    uint32_t* out = frame->pixels.data() + static_cast<size_t>(first) * 640;
    const size_t pixels = static_cast<size_t>(end - first) * 640;
    if (vga.screen_off()) {
        std::fill(out, out + pixels, rgb(0, 0, 0));
        return;
    }
    convert_pixels(vga.vram.data() + static_cast<size_t>(first) * 640, out, pixels, vga.dac.rgba);
}

// Text row `row` of the active page: 16 lines of the frame.
void text_row(const platform::Machine& m, const TextLook& look, int row, Frame* frame) {
    const int cw = look.cell_width;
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
    for (int col = 0; col < 80; ++col) {
        const uint8_t ch = platform::text_cell_char(m, page, col, row);
        const uint8_t attr = platform::text_cell_attr(m, page, col, row);
        const uint32_t bg = text_colours[(attr >> 4) & 7];
        const bool blanked = (attr & 0x80) && !look.blink_on;
        const uint32_t fg = blanked ? bg : text_colours[attr & 15];
        const bool line_drawing = ch >= 0xC0 && ch <= 0xDF;
        for (int y = 0; y < kCellHeight; ++y) {
            uint32_t* out =
                &frame
                     ->pixels[static_cast<size_t>(row * kCellHeight + y) * frame->width + col * cw];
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

void size_frame(const platform::Machine& m, const TextLook& look, Frame* frame) {
    frame->width = frame_width(m, look);
    frame->height = frame_height(m);
    frame->pixels.resize(static_cast<size_t>(frame->width) * frame->height);
}

} // namespace

const uint32_t text_colours[16] = {
    rgb(0, 0, 0),     rgb(0, 0, 170),    rgb(0, 170, 0),    rgb(0, 170, 170),
    rgb(170, 0, 0),   rgb(170, 0, 170),  rgb(170, 85, 0),   rgb(170, 170, 170),
    rgb(85, 85, 85),  rgb(85, 85, 255),  rgb(85, 255, 85),  rgb(85, 255, 255),
    rgb(255, 85, 85), rgb(255, 85, 255), rgb(255, 255, 85), rgb(255, 255, 255),
};

void render(const platform::Machine& m, const TextLook& look, Frame* frame) {
    size_frame(m, look, frame);
    if (m.vga.display == platform::Display::graphics)
        graphics_rows(m.vga, 0, frame->height, frame);
    else
        for (int row = 0; row < kTextRows; ++row) text_row(m, look, row, frame);
}

void render_rows(const platform::Machine& m, const TextLook& look, platform::DirtyRows* rows,
                 Frame* frame) {
    if (frame->width != frame_width(m, look) || frame->height != frame_height(m)) {
        render(m, look, frame);
        rows->mark_all();
        return;
    }
    const bool graphics = m.vga.display == platform::Display::graphics;
    int first = 0, end = 0;
    for (int from = 0; rows->next_run(from, frame->height, &first, &end); from = end) {
        if (graphics) {
            graphics_rows(m.vga, first, end, frame);
            continue;
        }
        // Whole text rows: the run grows to the cells' edges.
        first = first / kCellHeight;
        end = (end + kCellHeight - 1) / kCellHeight;
        for (int row = first; row < end; ++row) text_row(m, look, row, frame);
        first *= kCellHeight;
        end *= kCellHeight;
        rows->mark_range(first, end);
    }
}

} // namespace host
