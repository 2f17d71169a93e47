// What the canvas shows: the display rendered as the window renders it,
// presented row by row where it changed.
#include <cstring>

#include "host/web/web.h"

namespace web {

namespace {

// The cursor blinks at about 1.9 Hz, characters with attribute bit 7 at
// half that rate; each is on for the first half of its period.
constexpr double kCursorPhaseMs = 267;
constexpr double kBlinkPhaseMs = 533;

// Equal bytes, compared a word at a time: the C library's memcmp here goes
// byte by byte and costs more than a pass of the program.
bool same(const void* a, const void* b, size_t bytes) {
    const auto* p = static_cast<const uint8_t*>(a);
    const auto* q = static_cast<const uint8_t*>(b);
    size_t i = 0;
    for (; i + 8 <= bytes; i += 8) {
        uint64_t x, y;
        std::memcpy(&x, p + i, 8);
        std::memcpy(&y, q + i, 8);
        if (x != y) return false;
    }
    for (; i < bytes; ++i)
        if (p[i] != q[i]) return false;
    return true;
}

bool cursor_visible(const platform::Machine& m) {
    const int page = m.video.active_page;
    const int row = m.video.cursor[page] >> 8, col = m.video.cursor[page] & 0xFF;
    return !(m.video.cursor_shape & 0x2000) && row < 25 && col < 80;
}

bool any_blinking(const platform::Machine& m) {
    const int page = m.video.active_page;
    for (int r = 0; r < 25; ++r)
        for (int c = 0; c < 80; ++c)
            if (platform::text_cell_attr(m, page, c, r) & 0x80) return true;
    return false;
}

bool graphics(const platform::Machine& m) {
    return m.vga.display == platform::Display::graphics;
}

} // namespace

host::TextLook Screen::visible_look(const platform::Machine& m, double now) const {
    if (graphics(m)) return host::TextLook{9, true, false};
    const auto t = static_cast<long long>(now);
    const bool blink_on = !any_blinking(m) || (t / static_cast<long long>(kBlinkPhaseMs)) % 2 == 0;
    const bool cursor_on =
        cursor_visible(m) && (t / static_cast<long long>(kCursorPhaseMs)) % 2 == 0;
    return host::TextLook{9, blink_on, cursor_on};
}

double Screen::until_blink(const platform::Machine& m, double now) const {
    if (graphics(m)) return -1;
    double period = 0;
    if (any_blinking(m)) period = kBlinkPhaseMs;
    if (cursor_visible(m)) period = kCursorPhaseMs;
    if (period == 0) return -1;
    const double into = now - period * static_cast<double>(static_cast<long long>(now / period));
    return period - into + 1;
}

bool Screen::changed(const platform::Machine& m, const host::TextLook& look) const {
    const platform::Vga& vga = m.vga;
    if (!valid_ || display_ != vga.display) return true;
    if (!same(rgba_, vga.dac.rgba, sizeof rgba_)) return true;
    if (graphics(m))
        return lines_ != vga.graphics_lines || !same(vram_.data(), vga.vram.data(), vram_.size());
    const int page = m.video.active_page;
    return look_.blink_on != look.blink_on || look_.cursor_on != look.cursor_on || page_ != page ||
           cursor_ != m.video.cursor[page] || cursor_shape_ != m.video.cursor_shape ||
           !same(text_.data(), vga.text_memory, text_.size());
}

void Screen::remember(const platform::Machine& m, const host::TextLook& look) {
    const platform::Vga& vga = m.vga;
    valid_ = true;
    display_ = vga.display;
    lines_ = vga.graphics_lines;
    look_ = look;
    page_ = m.video.active_page;
    cursor_ = m.video.cursor[page_];
    cursor_shape_ = m.video.cursor_shape;
    std::memcpy(rgba_, vga.dac.rgba, sizeof rgba_);
    if (graphics(m))
        vram_ = vga.vram;
    else
        text_.assign(vga.text_memory, vga.text_memory + sizeof vga.text_memory);
}

bool Screen::look(const platform::Machine& m, double now) {
    const host::TextLook look = visible_look(m, now);
    if (!changed(m, look)) return false;
    host::render(m, look, &frame_);
    remember(m, look);
    upload_changed_rows();
    return true;
}

void Screen::present_final(const platform::Machine& m) {
    // No blinking once the program has ended: the characters on, no cursor.
    const host::TextLook look{9, true, false};
    host::render(m, look, &frame_);
    remember(m, look);
    shown_ = host::Frame{};
    upload_changed_rows();
}

// The span from the first to the last row that differs from the canvas; all
// of it when the frame's size changed.
void Screen::upload_changed_rows() {
    const int w = frame_.width, h = frame_.height;
    int first = 0, last = h - 1;
    if (shown_.width == w && shown_.height == h) {
        auto row_same = [&](int y) {
            const size_t o = static_cast<size_t>(y) * w;
            return same(&frame_.pixels[o], &shown_.pixels[o], static_cast<size_t>(w) * 4);
        };
        while (first < h && row_same(first)) ++first;
        if (first == h) return;
        while (last > first && row_same(last)) --last;
    }
    present_rows(frame_, first, last - first + 1, display_ == platform::Display::graphics);
    std::swap(frame_, shown_); // the next render overwrites every pixel
}

} // namespace web
