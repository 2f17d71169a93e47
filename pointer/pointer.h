// The software mouse pointer: follows the driver's motion counters and is
// drawn over the planar screen with a save-under block.
#pragma once

#include <cstdint>

struct PointerState {
    const uint8_t* image; // width x height, row-major, 0 transparent; not owned
    uint8_t* save_buffer; // width x height, the screen under the pointer; not owned
    int16_t pos_x;
    int16_t pos_y;
    int16_t shown_x;
    int16_t shown_y;
    uint16_t width;
    uint16_t height;
    uint16_t click_latch;
};

constexpr uint16_t POINTER_SAVE_BYTES = 81;

extern PointerState pointer_state;
extern uint8_t pointer_save_buffer[POINTER_SAVE_BYTES];

// Takes the position without clamping it; drops the motion counted so far.
// An image of width or height 0, or larger than POINTER_SAVE_BYTES, is
// refused: the pointer keeps its former image and size, and only the
// position, the latch and the counters are taken.
void pointer_init(int16_t x, int16_t y, uint16_t width, uint16_t height, const uint8_t* image,
                  uint8_t* save_buffer);
void pointer_poll();
void pointer_get_position(int16_t* x, int16_t* y);
uint16_t pointer_read_buttons();
uint16_t pointer_read_click();
void pointer_save_under();
void pointer_restore_under();
void pointer_draw();
// Moves the pointer at once; a position off the screen is clamped onto it.
void pointer_move_to(int16_t x, int16_t y);
