// Which blinking shows, and the rows of the screen that changed since the
// last present.
#include "host/shared/screen_watch.h"

namespace host {

Blinking blinking(const platform::Machine& m) {
    Blinking b;
    if (m.vga.display == platform::Display::graphics) return b;
    const int page = m.video.active_page;
    const int row = m.video.cursor[page] >> 8, col = m.video.cursor[page] & 0xFF;
    // Bit 0x2000 of the shape hides the cursor, and so does a position outside the 80 by 25 cells.
    b.cursor = !(m.video.cursor_shape & 0x2000) && row < 25 && col < 80;
    // Both loops stop at the first cell with the attribute bit.
    for (int r = 0; r < 25 && !b.characters; ++r)
        for (int c = 0; c < 80 && !b.characters; ++c)
            b.characters = (platform::text_cell_attr(m, page, c, r) & 0x80) != 0;
    return b;
}

namespace {

// The half periods of the cursor's and the characters' blinking.
constexpr long long kCursorHalfMs = 267;
constexpr long long kCharacterHalfMs = 533;

} // namespace

TextLook blink_at_ms(long long ms) {
    // At 300 ms the cursor is in its second half period and off, while the characters are still
    // on; at 600 ms it is the other way round.
    return TextLook{9, (ms / kCharacterHalfMs) % 2 == 0, (ms / kCursorHalfMs) % 2 == 0};
}

long long until_blink_change(long long ms, Blinking blinks) {
    long long until = -1;
    auto turn = [&](long long half) {
        // Never 0: exactly on a turn it gives a whole half period. At 500 ms the cursor has 34 ms
        // left and the characters 33, so the result is 33.
        const long long d = half - ms % half;
        if (until < 0 || d < until) until = d;
    };
    if (blinks.cursor) turn(kCursorHalfMs);
    if (blinks.characters) turn(kCharacterHalfMs);
    return until;
}

TextLook visible_look(const platform::Machine& m, TextLook look) {
    if (m.vga.display == platform::Display::graphics) return TextLook{9, true, false};
    const Blinking b = blinking(m);
    if (!b.cursor) look.cursor_on = false;
    if (!b.characters) look.blink_on = true;
    return look;
}

namespace {

constexpr int kCellLines = 16;

void mark_cursor_row(platform::DirtyRows* rows, uint16_t cursor) {
    // The row is the cursor word's high byte; a cursor below the screen marks nothing.
    const int row = cursor >> 8;
    if (row < 25) rows->mark_range(row * kCellLines, (row + 1) * kCellLines);
}

} // namespace

Change ScreenWatch::take_changes(platform::Machine& m, const TextLook& look,
                                 platform::DirtyRows* rows) {
    *rows = platform::take_dirty_rows(m);
    // Settled from the model's marks alone, before the blinking adds its rows, so that blinking by
    // itself is not reported as content.
    Change change = rows->any() ? Change::content : Change::none;
    if (m.vga.display == platform::Display::text) {
        const uint8_t page = m.video.active_page;
        const uint16_t cursor = m.video.cursor[page];
        if (page != page_ || cursor != cursor_ || m.video.cursor_shape != cursor_shape_) {
            // The old row is drawn again to remove the cursor there, the new one to show it.
            mark_cursor_row(rows, cursor_);
            mark_cursor_row(rows, cursor);
            change = Change::content;
        } else if (look.cursor_on != cursor_on_) {
            mark_cursor_row(rows, cursor);
            if (change == Change::none) change = Change::blink;
        }
        if (look.blink_on != blink_on_) {
            // Which rows hold blinking characters is not tracked, so all are marked.
            rows->mark_all();
            if (change == Change::none) change = Change::blink;
        }
        // Kept only in text mode: after a spell of graphics, the next text screen is compared with
        // the last one.
        page_ = page;
        cursor_ = cursor;
        cursor_shape_ = m.video.cursor_shape;
    }
    blink_on_ = look.blink_on;
    cursor_on_ = look.cursor_on;
    return change;
}

} // namespace host
