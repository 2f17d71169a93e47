// Runs of pixels along a row (plane register per pixel) or down a column
// (one plane register write per call).
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

void put_row(int16_t x, int16_t y, int16_t n, const uint8_t* buffer) {
    uint16_t offset = vga::pixel_offset(x, y);
    uint8_t plane = static_cast<uint8_t>(x & 3);
    for (int16_t k = 0; k < n; ++k) {
        set_map_mask(static_cast<uint8_t>(1 << plane));
        platform::a000_store8(offset, buffer[k]);
        if (++plane == 4) {
            plane = 0;
            offset = static_cast<uint16_t>(offset + 1);
        }
    }
}

void get_row(int16_t x, int16_t y, int16_t n, uint8_t* buffer) {
    uint16_t offset = vga::pixel_offset(x, y);
    uint8_t plane = static_cast<uint8_t>(x & 3);
    for (int16_t k = 0; k < n; ++k) {
        set_read_map(plane);
        buffer[k] = platform::a000_load8(offset);
        if (++plane == 4) {
            plane = 0;
            offset = static_cast<uint16_t>(offset + 1);
        }
    }
}

void put_column(int16_t x, int16_t y, int16_t n, const uint8_t* buffer) {
    if (n <= 0) return;
    set_map_mask(static_cast<uint8_t>(1 << (x & 3)));
    uint16_t offset = vga::pixel_offset(x, y);
    for (int16_t k = 0; k < n; ++k, offset = static_cast<uint16_t>(offset + 160))
        platform::a000_store8(offset, buffer[k]);
}

void get_column(int16_t x, int16_t y, int16_t n, uint8_t* buffer) {
    if (n <= 0) return;
    set_read_map(static_cast<uint8_t>(x & 3));
    uint16_t offset = vga::pixel_offset(x, y);
    for (int16_t k = 0; k < n; ++k, offset = static_cast<uint16_t>(offset + 160))
        buffer[k] = platform::a000_load8(offset);
}
