// Circle outlines: Bresenham's eight-way symmetric walk of one octant.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

namespace {

void plot(int cx, int cy, int dx, int dy, uint8_t colour) {
    put_pixel(static_cast<int16_t>(cx + dx), static_cast<int16_t>(cy + dy), colour);
}

void plot_eight(int cx, int cy, int x, int y, uint8_t colour) {
    plot(cx, cy, x, y, colour);
    plot(cx, cy, x, -y, colour);
    plot(cx, cy, -x, y, colour);
    plot(cx, cy, -x, -y, colour);
    plot(cx, cy, y, x, colour);
    plot(cx, cy, y, -x, colour);
    plot(cx, cy, -y, x, colour);
    plot(cx, cy, -y, -x, colour);
}

} // namespace

void draw_circle(int16_t cx, int16_t cy, int16_t r, uint8_t colour) {
    if (r < 0) return;
    if (r == 0) {
        put_pixel(cx, cy, colour);
        return;
    }
    // 32-bit decision term: 3 - 2r and its steps leave 16 bits for radii
    // above 16,000; for smaller ones the walk is the same.
    int32_t x = 0, y = r;
    int32_t d = 3 - (y << 1);
    do {
        plot_eight(cx, cy, x, y, colour);
        if (d < 0) {
            d += (x << 2) + 6;
        } else {
            d += ((x - y) << 2) + 10;
            --y;
        }
        ++x;
    } while (x <= y);
}
