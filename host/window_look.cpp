// The blink phases that show and the screen's changes since the last present.
#include "host/window_look.h"

#include <cstring>

namespace host {

TextLook visible_look(const platform::Machine& m, TextLook look) {
    if (m.vga.display == platform::Display::graphics) return TextLook{9, true, false};
    const int page = m.video.active_page;
    const int row = m.video.cursor[page] >> 8, col = m.video.cursor[page] & 0xFF;
    if ((m.video.cursor_shape & 0x2000) || row >= 25 || col >= 80) look.cursor_on = false;
    bool blinking = false;
    for (int r = 0; r < 25 && !blinking; ++r)
        for (int c = 0; c < 80 && !blinking; ++c)
            blinking = (platform::text_cell_attr(m, page, c, r) & 0x80) != 0;
    if (!blinking) look.blink_on = true;
    return look;
}

bool ScreenWatch::changed(const platform::Machine& m, const TextLook& look) const {
    const platform::Vga& vga = m.vga;
    if (!valid_ || generation_ != vga.generation || display_ != vga.display) return true;
    if (std::memcmp(rgba_, vga.dac.rgba, sizeof rgba_) != 0) return true;
    if (vga.display == platform::Display::graphics)
        return lines_ != vga.graphics_lines || vram_ != vga.vram;
    const int page = m.video.active_page;
    return blink_on_ != look.blink_on || cursor_on_ != look.cursor_on || page_ != page ||
           cursor_ != m.video.cursor[page] || cursor_shape_ != m.video.cursor_shape ||
           std::memcmp(text_.data(), vga.text_memory, sizeof vga.text_memory) != 0;
}

void ScreenWatch::remember(const platform::Machine& m, const TextLook& look) {
    const platform::Vga& vga = m.vga;
    valid_ = true;
    generation_ = vga.generation;
    display_ = vga.display;
    lines_ = vga.graphics_lines;
    blink_on_ = look.blink_on;
    cursor_on_ = look.cursor_on;
    page_ = m.video.active_page;
    cursor_ = m.video.cursor[page_];
    cursor_shape_ = m.video.cursor_shape;
    std::memcpy(rgba_, vga.dac.rgba, sizeof rgba_);
    if (vga.display == platform::Display::graphics)
        vram_ = vga.vram;
    else
        text_.assign(vga.text_memory, vga.text_memory + sizeof vga.text_memory);
}

} // namespace host
