// Filled bars in up to three passes: the partial first group of four, the
// whole groups in the middle with all planes enabled, the partial last group.
#include "gfx/vga_ports.h"
#include "gfx/vorq.h"

namespace {

// Stores `colour` in `bytes` consecutive bytes from `offset` in each of
// `rows` rows, through the map mask already set: one REP STOSB a row.
void fill_rows(uint16_t offset, uint16_t bytes, uint16_t rows, uint8_t colour) {
    for (uint16_t i = 0; i < rows; ++i, offset = static_cast<uint16_t>(offset + 160))
        platform::a000_fill8(offset, colour, bytes);
}

} // namespace

void fill_bar(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour) {
    if (w <= 0) return;
    const uint16_t rows = h < 0 ? 1 : static_cast<uint16_t>(h + 1);
    const int p = x & 3;
    const uint16_t o = vga::pixel_offset(x, y);
    if (w < 4 - p) {
        // Narrower than the rest of the first group: columns x..x+w-1 only.
        set_map_mask(static_cast<uint8_t>(((1 << w) - 1) << p));
        fill_rows(o, 1, rows, colour);
        return;
    }
    set_map_mask(static_cast<uint8_t>((0x0F << p) & 0x0F));
    fill_rows(o, 1, rows, colour);
    const int rest = w - (4 - p);
    const uint16_t m = static_cast<uint16_t>(rest >> 2);
    const int q = rest & 3;
    const uint16_t middle = static_cast<uint16_t>(o + 1);
    set_map_mask(0x0F);
    fill_rows(middle, m, rows, colour);
    // With nothing left over the right pass would store nothing: left out.
    if (q != 0) {
        set_map_mask(static_cast<uint8_t>((1 << q) - 1));
        fill_rows(static_cast<uint16_t>(middle + m), 1, rows, colour);
    }
}
