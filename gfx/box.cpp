// A bar with a one-pixel border drawn over its edges.
#include "gfx/vorq.h"

void draw_framed_box(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t fill, uint8_t border) {
    const int16_t right = static_cast<int16_t>(x + w);
    const int16_t bottom = static_cast<int16_t>(y + h);
    fill_bar(x, y, w, h, fill);
    // Each line stops one short of its end point, so the ends lie one past
    // the last border pixel.
    draw_line(x, y, static_cast<int16_t>(right + 1), y, border);
    draw_line(x, y, x, static_cast<int16_t>(bottom + 1), border);
    draw_line(right, y, right, static_cast<int16_t>(bottom + 1), border);
    draw_line(x, bottom, static_cast<int16_t>(right + 1), bottom, border);
}
