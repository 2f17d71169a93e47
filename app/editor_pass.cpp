// One pass of the editor loop: the readouts follow the pointer, the pointer
// takes its drawing shape over the two picture windows, the buttons react,
// and a clicked button's handle and help line are shown.
#include "app/app.h"
#include "gfx/vorq.h"
#include "pointer/pointer.h"
#include "ui/ui.h"

PassState pass_state;

namespace {

// Decimal text of a number of at most three digits, signed, no padding.
const char* decimal(int16_t value) {
    char* out = pass_state.number_text;
    char digits[6];
    int n = 0;
    const bool negative = value < 0;
    int v = negative ? -value : value;
    do {
        digits[n++] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v > 0 && n < 5);
    int k = 0;
    if (negative && k < 3) out[k++] = '-';
    while (n > 0 && k < 3) out[k++] = digits[--n];
    out[k] = '\0';
    return out;
}

void show_number(int16_t value, int16_t x, int16_t y) {
    draw_shadow_text(decimal(value), x, y, 0);
}

// The two picture windows: rows 0..249, columns 0..249 and 390..639.
bool over_windows(int16_t x, int16_t y) {
    return y <= 249 && (x <= 249 || x >= 390);
}

void give_shape(int16_t x, int16_t y, uint16_t shape) {
    pointer_init(x, y, pointer_images.width, pointer_images.height, pointer_images.images[shape],
                 pointer_save_buffer);
    pass_state.shape = shape;
}

void update_readouts(int16_t x, int16_t y) {
    fill_bar(41, 269, 11, 6, 0);
    fill_bar(41, 280, 11, 6, 0);
    fill_bar(41, 291, 11, 6, 0);
    show_number(x, 41, 269);
    show_number(y, 41, 280);
    // Read with the pointer drawn on the screen.
    const uint8_t colour = static_cast<uint8_t>(get_pixel(x, y));
    show_number(colour, 41, 291);
    fill_bar(56, 292, 5, 4, colour);
    const bool windows = over_windows(x, y);
    if (windows && pass_state.shape == 0)
        give_shape(x, y, 1);
    else if (!windows && pass_state.shape == 1)
        give_shape(x, y, 0);
    pass_state.last_x = x;
    pass_state.last_y = y;
}

void show_help(ButtonHandle handle) {
    fill_bar(0, 20, 10, 10, 0);
    show_number(static_cast<int16_t>(handle), 0, 20);
    fill_bar(0, 40, 200, 10, 0);
    for (int s = 0; s < HELP_SLOTS; ++s)
        if (help_handles[s] == handle) draw_shadow_text(help_texts[s], 0, 40, 0);
}

} // namespace

void place_pointer() {
    pointer_init(100, 100, pointer_images.width, pointer_images.height, pointer_images.images[0],
                 pointer_save_buffer);
    pointer_save_under();
    pass_state.last_x = -1;
    pass_state.last_y = -1;
    pass_state.shape = 0;
}

void editor_pass() {
    int16_t x, y;
    pointer_get_position(&x, &y);
    if (x != pass_state.last_x || y != pass_state.last_y) update_readouts(x, y);
    pointer_poll();
    const ButtonHandle handle = button_hit_test();
    if (handle != 0) show_help(handle);
}
