// The highlight bar that moves over a list of rows until Enter or ESC.
#include "console/console.h"
#include "platform/keys.h"
#include "platform/platform.h"

namespace {

using platform::kKeyEnter, platform::kKeyEsc;
using platform::kScanEnd, platform::kScanDown, platform::kScanPgDn;
using platform::kScanHome, platform::kScanUp, platform::kScanPgUp;

// Paints an attribute over the bar's cells of one row of a page, leaving the
// characters alone.
void paint_row(uint16_t page_base, int16_t row, int16_t first_column, int16_t end_column,
               uint8_t attribute) {
    for (int16_t c = first_column; c < end_column; ++c)
        platform::b800_store8(
            static_cast<uint16_t>(text_screen + page_base + row * 160 + c * 2 + 1), attribute);
}

int16_t moved_row(uint8_t scan, int16_t row, int16_t first_row, int16_t last_row) {
    switch (scan) {
    case kScanHome:
    case kScanPgUp:
        return first_row;
    case kScanUp:
        return row == first_row ? row : static_cast<int16_t>(row - 1);
    case kScanEnd:
    case kScanPgDn:
        return last_row;
    case kScanDown:
        return row == last_row ? row : static_cast<int16_t>(row + 1);
    default:
        return row;
    }
}

} // namespace

int16_t run_highlight_chooser(int16_t first_row, int16_t last_row, int16_t first_column,
                              int16_t end_column, int16_t bar_attribute, int16_t* choice_index) {
    platform::Regs regs;
    regs.ax = 0x0F00;
    platform::int10(regs);
    const uint8_t page = platform::high(regs.bx);
    // The BIOS keeps its text pages 4,096 bytes apart.
    const uint16_t page_base = static_cast<uint16_t>(page * 0x1000);
    regs.ax = 0x0300;
    regs.bx = static_cast<uint16_t>(page << 8);
    platform::int10(regs);
    const uint16_t saved_cursor = regs.dx;

    int16_t row = static_cast<int16_t>(first_row + *choice_index);
    uint8_t key = 0;
    for (;;) {
        paint_row(page_base, row, first_column, end_column, static_cast<uint8_t>(bar_attribute));
        key = platform::dos_read_char();
        if (key == 0) {
            const uint8_t scan = platform::dos_read_char();
            const int16_t old_row = row;
            row = moved_row(scan, row, first_row, last_row);
            paint_row(page_base, old_row, first_column, end_column, text_attribute);
        } else if (key == kKeyEnter || key == kKeyEsc) {
            break;
        }
    }
    paint_row(page_base, row, first_column, end_column, text_attribute);
    regs.ax = 0x0200;
    regs.bx = static_cast<uint16_t>(page << 8);
    regs.dx = saved_cursor;
    platform::int10(regs);

    *choice_index = key == kKeyEsc ? -1 : static_cast<int16_t>(row - first_row);
    return *choice_index;
}
