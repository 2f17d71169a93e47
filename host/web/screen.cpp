// What the canvas shows: the display rendered as the window renders it, in
// the rows that changed, and presented in runs of them.
#include "host/web/web.h"

namespace web {

namespace {

bool graphics(const platform::Machine& m) {
    return m.vga.display == platform::Display::graphics;
}

host::TextLook look_at(const platform::Machine& m, double now) {
    return host::visible_look(m, host::blink_at_ms(static_cast<long long>(now)));
}

} // namespace

double Screen::until_blink(const platform::Machine& m, double now) const {
    // One past the turn, so that the check after the wait sees it.
    const long long until =
        host::until_blink_change(static_cast<long long>(now), host::blinking(m));
    return until < 0 ? -1 : static_cast<double>(until) + 1;
}

bool Screen::present_changes(platform::Machine& m, double now) {
    const host::TextLook look = look_at(m, now);
    platform::DirtyRows rows;
    if (watch_.take_changes(m, look, &rows) == host::Change::none) return false;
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
