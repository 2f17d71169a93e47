// What the canvas shows: the display rendered as the window renders it, in
// the rows that changed, and presented in runs of them.
#include "host/web/web.h"

namespace web {

namespace {

// The cursor blinks at about 1.9 Hz, characters with attribute bit 7 at
// half that rate; each is on for the first half of its period.
constexpr long long kCursorPhaseMs = 267;
constexpr long long kBlinkPhaseMs = 533;

bool graphics(const platform::Machine& m) {
    return m.vga.display == platform::Display::graphics;
}

host::TextLook look_at(const platform::Machine& m, double now) {
    const auto t = static_cast<long long>(now);
    return host::visible_look(
        m, host::TextLook{9, (t / kBlinkPhaseMs) % 2 == 0, (t / kCursorPhaseMs) % 2 == 0});
}

} // namespace

double Screen::until_blink(const platform::Machine& m, double now) const {
    const host::Blinking b = host::blinking(m);
    const long long period = b.cursor ? kCursorPhaseMs : b.characters ? kBlinkPhaseMs : 0;
    if (period == 0) return -1;
    const auto t = static_cast<long long>(now);
    return static_cast<double>(period - t % period) + 1;
}

bool Screen::look(platform::Machine& m, double now) {
    const host::TextLook look = look_at(m, now);
    platform::DirtyRows rows;
    if (watch_.take(m, look, &rows) == host::Change::none) return false;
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
    // Only the marked rows are rendered; a frame of a new size whole.
    if (!shown_) rows.mark_all();
    host::render_rows(m, look, &rows, &frame_);
    int first = 0, end = 0;
    for (int row = 0; rows.next_run(row, frame_.height, &first, &end); row = end)
        present_rows(frame_, first, end - first, graphics(m));
    shown_ = true;
}

} // namespace web
