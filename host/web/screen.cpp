// What the canvas shows: the display rendered as the window renders it,
// presented in the runs of rows that changed.
#include "host/web/web.h"
#include "host/window_look.h"

namespace web {

namespace {

// The cursor blinks at about 1.9 Hz, characters with attribute bit 7 at
// half that rate; each is on for the first half of its period.
constexpr long long kCursorPhaseMs = 267;
constexpr long long kBlinkPhaseMs = 533;
constexpr int kCellHeight = 16;

bool graphics(const platform::Machine& m) {
    return m.vga.display == platform::Display::graphics;
}

host::TextLook look_at(const platform::Machine& m, double now) {
    const auto t = static_cast<long long>(now);
    return host::visible_look(
        m, host::TextLook{9, (t / kBlinkPhaseMs) % 2 == 0, (t / kCursorPhaseMs) % 2 == 0});
}

void mark_text_row(platform::DirtyRows* rows, uint16_t cursor) {
    const int row = cursor >> 8;
    if (row < 25) rows->mark_range(row * kCellHeight, (row + 1) * kCellHeight);
}

} // namespace

double Screen::until_blink(const platform::Machine& m, double now) const {
    const host::Blinking b = host::blinking(m);
    const long long period = b.cursor ? kCursorPhaseMs : b.characters ? kBlinkPhaseMs : 0;
    if (period == 0) return -1;
    const auto t = static_cast<long long>(now);
    return static_cast<double>(period - t % period) + 1;
}

// The model marks what the program stored; the blinking is the front end's:
// the cursor's rows where it was and where it is, and every row when the
// characters' phase turned.
platform::DirtyRows Screen::blink_rows(const platform::Machine& m,
                                       const host::TextLook& look) const {
    platform::DirtyRows rows;
    if (graphics(m) || !shown_) return rows;
    const int page = m.video.active_page;
    if (look.blink_on != look_.blink_on) rows.mark_all();
    if (look.cursor_on != look_.cursor_on || page != page_ || cursor_ != m.video.cursor[page] ||
        cursor_shape_ != m.video.cursor_shape) {
        mark_text_row(&rows, cursor_);
        mark_text_row(&rows, m.video.cursor[page]);
    }
    return rows;
}

bool Screen::look(platform::Machine& m, double now) {
    const host::TextLook look = look_at(m, now);
    platform::DirtyRows rows = platform::take_dirty_rows(m);
    rows |= blink_rows(m, look);
    if (!rows.any()) return false;
    present(m, look, rows);
    return true;
}

void Screen::present_final(platform::Machine& m) {
    // No blinking once the program has ended: the characters on, no cursor.
    platform::DirtyRows rows;
    rows.mark_all();
    present(m, host::TextLook{9, true, false}, rows);
}

void Screen::present(platform::Machine& m, const host::TextLook& look, platform::DirtyRows rows) {
    const int width = frame_.width, height = frame_.height;
    host::render(m, look, &frame_);
    if (!shown_ || frame_.width != width || frame_.height != height) rows.mark_all();
    int first = 0, end = 0;
    for (int row = 0; rows.next_run(row, frame_.height, &first, &end); row = end)
        present_rows(frame_, first, end - first, graphics(m));
    shown_ = true;
    look_ = look;
    page_ = m.video.active_page;
    cursor_ = m.video.cursor[page_];
    cursor_shape_ = m.video.cursor_shape;
}

} // namespace web
