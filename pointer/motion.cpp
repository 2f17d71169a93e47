// Placing the pointer and following the mouse.
#include "pointer/mouse_driver.h"
#include "pointer/pointer.h"

PointerState pointer_state;
uint8_t pointer_save_buffer[POINTER_SAVE_BYTES];

namespace {

int16_t clamp(int16_t v, int16_t hi) {
    return v < 0 ? 0 : v > hi ? hi : v;
}

bool image_fits(uint16_t width, uint16_t height) {
    return width != 0 && height != 0 && static_cast<uint32_t>(width) * height <= POINTER_SAVE_BYTES;
}

} // namespace

void pointer_init(int16_t x, int16_t y, uint16_t width, uint16_t height, const uint8_t* image,
                  uint8_t* save_buffer) {
    pointer_state.pos_x = pointer_state.shown_x = x;
    pointer_state.pos_y = pointer_state.shown_y = y;
    if (image_fits(width, height)) {
        pointer_state.width = width;
        pointer_state.height = height;
        pointer_state.image = image;
        pointer_state.save_buffer = save_buffer;
    }
    pointer_state.click_latch = 0;
    int16_t dx, dy;
    read_motion(&dx, &dy); // motion made before this call is dropped
}

void pointer_poll() {
    int16_t dx, dy;
    read_motion(&dx, &dy);
    PointerState& p = pointer_state;
    p.pos_x = clamp(
        static_cast<int16_t>(static_cast<uint16_t>(p.pos_x) + static_cast<uint16_t>(dx)), 639);
    p.pos_y = clamp(
        static_cast<int16_t>(static_cast<uint16_t>(p.pos_y) + static_cast<uint16_t>(dy)), 399);
    if (p.pos_x == p.shown_x && p.pos_y == p.shown_y) return;
    pointer_restore_under();
    pointer_save_under();
    pointer_draw();
    p.shown_x = p.pos_x;
    p.shown_y = p.pos_y;
}

void pointer_get_position(int16_t* x, int16_t* y) {
    *x = pointer_state.pos_x;
    *y = pointer_state.pos_y;
}

void pointer_move_to(int16_t x, int16_t y) {
    pointer_restore_under();
    pointer_state.pos_x = pointer_state.shown_x = clamp(x, 639);
    pointer_state.pos_y = pointer_state.shown_y = clamp(y, 399);
    pointer_save_under();
    pointer_draw();
}
