// Lines: a digital differential analyser with two error terms.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

namespace {

// The step along one axis (+1, -1 or 0) and the distance, from a 16-bit
// difference.
struct Axis {
    int16_t step;
    uint16_t length;
};

Axis axis_of(int16_t from, int16_t to) {
    const int16_t d = static_cast<int16_t>(to - from);
    if (d > 0) return {1, static_cast<uint16_t>(d)};
    if (d < 0) return {-1, static_cast<uint16_t>(-static_cast<uint16_t>(d))};
    return {0, 0};
}

} // namespace

void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour) {
    const Axis ax = axis_of(x0, x1);
    const Axis ay = axis_of(y0, y1);
    const uint16_t n = ax.length > ay.length ? ax.length : ay.length;
    int16_t x = x0, y = y0;
    // 32-bit error terms: e + a reaches up to 2n, past 16 bits for the
    // longest lines.
    uint32_t ex = 0, ey = 0;
    uint16_t count = n;
    set_map_mask(static_cast<uint8_t>(1 << (x & 3)));
    do {
        ex += ax.length;
        ey += ay.length;
        if (ex > n) {
            ex -= n;
            x = static_cast<int16_t>(x + ax.step);
            set_map_mask(static_cast<uint8_t>(1 << (x & 3)));
        }
        if (ey > n) {
            ey -= n;
            y = static_cast<int16_t>(y + ay.step);
        }
        platform::a000_store8(vga::pixel_offset(x, y), colour);
    } while (count != 0 && --count != 0);
}
