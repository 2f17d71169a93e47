// Single pixels and whole rows and columns.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

void put_pixel(int16_t x, int16_t y, uint8_t colour) {
    set_map_mask(static_cast<uint8_t>(1 << (x & 3)));
    platform::a000_store8(vga::pixel_offset(x, y), colour);
}

uint16_t get_pixel(int16_t x, int16_t y) {
    set_read_map(static_cast<uint8_t>(x & 3));
    return platform::a000_load8(vga::pixel_offset(x, y));
}

void fill_row(int16_t y, uint8_t colour) {
    set_map_mask(0x0F);
    const uint16_t start = vga::pixel_offset(0, y);
    const uint32_t quad = colour * 0x01010101u;
    for (uint16_t i = 0; i < 40; ++i)
        platform::a000_store32(static_cast<uint16_t>(start + (i << 2)), quad);
}

void fill_column(int16_t x, uint8_t colour) {
    set_map_mask(static_cast<uint8_t>(1 << (x & 3)));
    uint16_t offset = vga::pixel_offset(x, 0);
    for (int i = 0; i < 400; ++i, offset = static_cast<uint16_t>(offset + 160))
        platform::a000_store8(offset, colour);
}
