// A double-line box drawn with code page 437 characters through standard
// output.
#include "console/console.h"
#include "platform/platform.h"

namespace {

constexpr char kTopLeft = '\xC9';     // 201
constexpr char kTopRight = '\xBB';    // 187
constexpr char kBottomLeft = '\xC8';  // 200
constexpr char kBottomRight = '\xBC'; // 188
constexpr char kHorizontal = '\xCD';  // 205
constexpr char kVertical = '\xBA';    // 186

void horizontal_edge(int16_t left, int16_t right, int16_t row, char first, char last) {
    set_cursor_position(left, row);
    platform::std_putc(first);
    const int16_t inner = static_cast<int16_t>(right - left - 1);
    for (int16_t k = 0; k < inner; ++k) platform::std_putc(kHorizontal);
    platform::std_putc(last);
}

} // namespace

// On the console device DOS standard output is character by character: each
// character reaches the screen at the BIOS cursor at once (in the machine
// model too), so moving the cursor between runs places each run and nothing
// is held back in a buffer. With standard output redirected the frame
// characters go to the file in drawing order and the screen stays as it was.
void draw_double_frame(int16_t left, int16_t top, int16_t right, int16_t bottom) {
    horizontal_edge(left, right, top, kTopLeft, kTopRight);
    for (int16_t row = static_cast<int16_t>(top + 1); row < bottom; ++row) {
        set_cursor_position(left, row);
        platform::std_putc(kVertical);
        set_cursor_position(right, row);
        platform::std_putc(kVertical);
    }
    horizontal_edge(left, right, bottom, kBottomLeft, kBottomRight);
}
