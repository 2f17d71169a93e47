// Button records and their two faces.
#include "gfx/vorq.h"
#include "platform/platform.h"
#include "ui/ui.h"

namespace {

int16_t label_length(const char* label) {
    int16_t n = 0;
    while (label && label[n]) ++n;
    return n;
}

void draw_text_face(int16_t x, int16_t y, int16_t width, int16_t height, bool down,
                    const char* label) {
    // The label is centred by fixed figures, 4 pixels a character and 7 rows.
    const int16_t tx = static_cast<int16_t>(x + (width - 4 * label_length(label)) / 2);
    const int16_t ty = static_cast<int16_t>(y + (height - 7) / 2);
    if (!down) {
        draw_bevel_box(static_cast<int16_t>(x + width - 1), static_cast<int16_t>(y + height - 1), x,
                       y, UI_FACE);
        draw_shadow_text(label ? label : "", tx, ty, 1);
        return;
    }
    fill_bar(x, y, width, static_cast<int16_t>(height - 1), UI_FACE);
    draw_line(x, y, static_cast<int16_t>(x + width), y, UI_SHADOW);
    draw_line(x, y, x, static_cast<int16_t>(y + height), UI_SHADOW);
    draw_shadow_text(label ? label : "", static_cast<int16_t>(tx + 1), static_cast<int16_t>(ty + 1),
                     1);
}

} // namespace

uint16_t button_create(Button** button, int16_t x, int16_t y, int16_t width, int16_t height,
                       const uint8_t* up_image, const uint8_t* down_image, uint16_t flags,
                       uint16_t state, const char* label) {
    *button = static_cast<Button*>(platform::far_alloc(sizeof(Button)));
    if (!*button) return 0;
    Button& b = **button;
    b.x = x;
    b.y = y;
    b.width = width;
    b.height = height;
    b.up_image = up_image;
    b.down_image = down_image;
    // The save-under block's size in 16 bits; a size that does not fit is a
    // failed allocation rather than a buffer too small for its block.
    const int32_t bytes = (static_cast<int32_t>(width) + 1) * (static_cast<int32_t>(height) + 1);
    b.save_under = width < 0 || height < 0 || bytes > 0xFFFF
                       ? nullptr
                       : static_cast<uint8_t*>(platform::far_alloc(static_cast<uint32_t>(bytes)));
    if (!b.save_under) {
        platform::far_free(*button);
        *button = nullptr;
        return 0;
    }
    b.flags = flags;
    b.state = state;
    b.label = label;
    return 1;
}

void button_draw_face(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t state,
                      const Button* button) {
    const bool down = state != 0;
    if (button->up_image) {
        put_image(x, y, width, height, down ? button->down_image : button->up_image);
        return;
    }
    draw_text_face(x, y, width, height, down, button->label);
}
