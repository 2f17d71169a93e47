// The blink phases that show and the screen's changes since the last present.
#include "host/window_look.h"

#include <cstring>

namespace host {

Blinking blinking(const platform::Machine& m) {
    Blinking b;
    if (m.vga.display == platform::Display::graphics) return b;
    const int page = m.video.active_page;
    const int row = m.video.cursor[page] >> 8, col = m.video.cursor[page] & 0xFF;
    b.cursor = !(m.video.cursor_shape & 0x2000) && row < 25 && col < 80;
    for (int r = 0; r < 25 && !b.characters; ++r)
        for (int c = 0; c < 80 && !b.characters; ++c)
            b.characters = (platform::text_cell_attr(m, page, c, r) & 0x80) != 0;
    return b;
}

TextLook visible_look(const platform::Machine& m, TextLook look) {
    if (m.vga.display == platform::Display::graphics) return TextLook{9, true, false};
    const Blinking b = blinking(m);
    if (!b.cursor) look.cursor_on = false;
    if (!b.characters) look.blink_on = true;
    return look;
}

Change ScreenWatch::changed(const platform::Machine& m, const TextLook& look) const {
    const platform::Vga& vga = m.vga;
    if (!valid_ || generation_ != vga.generation || display_ != vga.display) return Change::content;
    if (std::memcmp(rgba_, vga.dac.rgba, sizeof rgba_) != 0) return Change::content;
    if (vga.display == platform::Display::graphics)
        return lines_ != vga.graphics_lines || vram_ != vga.vram ? Change::content : Change::none;
    const int page = m.video.active_page;
    if (page_ != page || cursor_ != m.video.cursor[page] || cursor_shape_ != m.video.cursor_shape ||
        std::memcmp(text_.data(), vga.text_memory, sizeof vga.text_memory) != 0)
        return Change::content;
    return blink_on_ != look.blink_on || cursor_on_ != look.cursor_on ? Change::phases
                                                                      : Change::none;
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
