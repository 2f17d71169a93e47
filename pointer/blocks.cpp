// The pointer's block on the screen, walked column by column so that the
// plane register is written once per column: saved, restored and drawn.
#include "platform/platform.h"
#include "platform/vga.h"
#include "pointer/pointer.h"

namespace {

void select_read_plane(int plane) {
    platform::out16(vga::kPortGcIndex, static_cast<uint16_t>(plane << 8 | vga::kGcReadMapSelect));
}

void select_write_plane(int plane) {
    platform::out16(vga::kPortSeqIndex,
                    static_cast<uint16_t>((1 << plane) << 8 | vga::kSeqMapMask));
}

// Calls column(plane, screen offset, c) for columns 0..columns-1 of the block
// whose top-left pixel is (x, y).
// The column's screen offset is passed by value: the callee steps it by rows.
template <typename Column>
void walk_columns(int16_t x, int16_t y, uint16_t columns, Column column) {
    int plane = static_cast<uint16_t>(x) & 3;
    uint16_t offset = vga::pixel_offset(x, y);
    for (uint16_t c = 0; c < columns; ++c) {
        column(plane, offset, c);
        if (++plane == 4) {
            plane = 0;
            ++offset;
        }
    }
}

} // namespace

void pointer_save_under() {
    const PointerState& p = pointer_state;
    walk_columns(p.pos_x, p.pos_y, p.width, [&](int plane, uint16_t offset, uint16_t c) {
        select_read_plane(plane);
        uint8_t* dst = p.save_buffer + c;
        for (uint16_t r = 0; r < p.height; ++r, offset += 160, dst += p.width)
            *dst = platform::a000_load8(offset);
    });
}

void pointer_restore_under() {
    const PointerState& p = pointer_state;
    walk_columns(p.shown_x, p.shown_y, p.width, [&](int plane, uint16_t offset, uint16_t c) {
        select_write_plane(plane);
        const uint8_t* src = p.save_buffer + c;
        for (uint16_t r = 0; r < p.height; ++r, offset += 160, src += p.width)
            platform::a000_store8(offset, *src);
    });
}

void pointer_draw() {
    const PointerState& p = pointer_state;
    // Clipped at the right and bottom edges; the position is on the screen.
    const int right = 640 - p.pos_x, bottom = 400 - p.pos_y;
    const uint16_t columns =
        static_cast<uint16_t>(p.width < right ? p.width : (right > 0 ? right : 0));
    const uint16_t rows =
        static_cast<uint16_t>(p.height < bottom ? p.height : (bottom > 0 ? bottom : 0));
    walk_columns(p.pos_x, p.pos_y, columns, [&](int plane, uint16_t offset, uint16_t c) {
        select_write_plane(plane);
        const uint8_t* src = p.image + c;
        for (uint16_t r = 0; r < rows; ++r, offset += 160, src += p.width)
            if (*src != 0) platform::a000_store8(offset, *src);
    });
}
