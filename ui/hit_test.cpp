// Presses and releases of the registered buttons under the mouse pointer.
#include "pointer/pointer.h"
#include "ui/ui.h"

ButtonLatch button_latch;

namespace {

bool inside(const Button& b, int16_t px, int16_t py) {
    return b.x <= px && px < b.x + b.width && b.y <= py && py < b.y + b.height;
}

void flip(Button& b) {
    b.state = b.state == 0 ? 1 : 0;
}

// A redraw with the pointer hidden around it.
void redraw(const Button& b) {
    pointer_restore_under();
    button_draw_face(b.x, b.y, b.width, b.height, static_cast<uint8_t>(b.state), &b);
    pointer_save_under();
    pointer_draw();
}

void settle_release(int16_t px, int16_t py, ButtonHandle* result) {
    ButtonLatch& latch = button_latch;
    if (latch.held_button == 0) return; // the press went down on nothing
    if (static_cast<int16_t>(latch.held_button) > button_registry.count) { // removed meanwhile
        latch.held_button = 0;
        return;
    }
    Button& b = *button_registry.slots[latch.held_button];
    const bool hit = inside(b, px, py);
    if (hit) *result = latch.held_button;
    // A toggle released inside keeps the state its press gave it.
    if (!(b.flags & BTN_TOGGLE) || !hit) flip(b);
    redraw(b);
    latch.held_button = 0;
}

} // namespace

ButtonHandle button_hit_test() {
    ButtonLatch& latch = button_latch;
    int16_t px, py;
    pointer_get_position(&px, &py);
    // The low byte taken as a signed 8-bit number, as the latch is defined.
    // NOLINTNEXTLINE(bugprone-signed-char-misuse)
    latch.buttons_now = static_cast<int8_t>(pointer_read_buttons() & 0xFF);
    ButtonHandle result = 0;
    const bool press = latch.buttons_now != 0 && latch.buttons_before == 0;
    const bool release = latch.buttons_now == 0 && latch.buttons_before != 0;
    if (release) {
        settle_release(px, py, &result);
    } else {
        for (int16_t i = 1; i <= button_registry.count; ++i) {
            Button& b = *button_registry.slots[i];
            if (!inside(b, px, py)) continue;
            // Over a hidden button the poll ends at once; the latch still
            // takes this poll's buttons, so a press made there stays a press
            // on nothing instead of turning up as a fresh one later.
            if (b.flags & BTN_HIDDEN) {
                latch.buttons_before = latch.buttons_now;
                return 0;
            }
            if (press && (b.flags & BTN_PRESSABLE)) {
                flip(b);
                redraw(b);
                latch.held_button = static_cast<ButtonHandle>(i);
            }
            if (!(b.flags & BTN_CLICK_ONLY)) {
                result = static_cast<ButtonHandle>(i);
                break;
            }
        }
    }
    latch.buttons_before = latch.buttons_now;
    return result;
}
