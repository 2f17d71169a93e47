// Images to and from the screen, column by column, so that the plane
// register is written once per column rather than once per pixel.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

namespace {

// The first byte and plane of a column walk, stepped one column right.
struct Column {
    uint16_t offset;
    uint8_t plane;
    void next() {
        if (++plane == 4) {
            plane = 0;
            offset = static_cast<uint16_t>(offset + 1);
        }
    }
};

Column first_column(int16_t x, int16_t y) {
    return {vga::pixel_offset(x, y), static_cast<uint8_t>(x & 3)};
}

} // namespace

void put_image(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image) {
    if (w <= 0 || h <= 0) return;
    Column c = first_column(x, y);
    for (int16_t i = 0; i < w; ++i, c.next()) {
        set_map_mask(static_cast<uint8_t>(1 << c.plane));
        const uint8_t* from = image + i;
        uint16_t offset = c.offset;
        for (int16_t j = h; j > 0; --j, from += w, offset = static_cast<uint16_t>(offset + 160))
            platform::a000_store8(offset, *from);
    }
}

void get_image(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t* image) {
    if (w <= 0 || h <= 0) return;
    Column c = first_column(x, y);
    for (int16_t i = 0; i < w; ++i, c.next()) {
        set_read_map(c.plane);
        uint32_t at = static_cast<uint32_t>(i);
        uint16_t offset = c.offset;
        for (int16_t j = 0; j < h; ++j, at += w, offset = static_cast<uint16_t>(offset + 160))
            image[at] = platform::a000_load8(offset);
    }
}

void put_image_keyed(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t* image, uint16_t offset) {
    if (w <= 0 || h <= 0) return;
    const uint8_t add = platform::low(offset);
    Column c = first_column(x, y);
    for (int16_t i = 0; i < w; ++i, c.next()) {
        set_map_mask(static_cast<uint8_t>(1 << c.plane));
        uint32_t at = static_cast<uint32_t>(i);
        uint16_t offset = c.offset;
        for (int16_t j = 0; j < h; ++j, at += w, offset = static_cast<uint16_t>(offset + 160)) {
            if (image[at] == 0) continue;
            image[at] = static_cast<uint8_t>(image[at] + add);
            platform::a000_store8(offset, image[at]);
        }
    }
}

void replace_colour(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t old_colour,
                    uint8_t new_colour) {
    if (w < 0 || h < 0) return;
    Column c = first_column(x, y);
    // w + 1 columns and h + 1 rows; 32-bit counters so that 32,767 + 1 fits.
    for (int32_t i = 0; i <= w; ++i, c.next()) {
        set_read_map(c.plane);
        uint16_t offset = c.offset;
        for (int32_t j = 0; j <= h; ++j, offset = static_cast<uint16_t>(offset + 160)) {
            if (platform::a000_load8(offset) != old_colour) continue;
            set_map_mask(static_cast<uint8_t>(1 << c.plane));
            platform::a000_store8(offset, new_colour);
        }
    }
}
