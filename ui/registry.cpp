// The one registry of live buttons: handles 1..count in registration order.
#include "gfx/vorq.h"
#include "platform/platform.h"
#include "ui/ui.h"

ButtonRegistry button_registry;

namespace {

// Compared as ints: a handle of 0x8000 or more is no negative count.
bool live(ButtonHandle handle) {
    return handle >= 1 && static_cast<int>(handle) <= button_registry.count &&
           button_registry.slots[handle] != nullptr;
}

// The block a button saved: one pixel left of and above it, (w + 1) x (h + 1).
void put_back_background(const Button& b) {
    put_image(static_cast<int16_t>(b.x - 1), static_cast<int16_t>(b.y - 1),
              static_cast<int16_t>(b.width + 1), static_cast<int16_t>(b.height + 1), b.save_under);
}

void release(Button* b) {
    platform::far_free(b->save_under);
    platform::far_free(b);
}

} // namespace

ButtonHandle button_register(Button* button) {
    ButtonRegistry& reg = button_registry;
    if (reg.count == 0)
        for (Button*& slot : reg.slots) slot = nullptr;
    if (reg.count == BUTTON_MAX) return 0;
    reg.slots[++reg.count] = button;
    const Button& b = *button;
    if (b.flags & BTN_HIDDEN) return static_cast<ButtonHandle>(reg.count);
    get_image(static_cast<int16_t>(b.x - 1), static_cast<int16_t>(b.y - 1),
              static_cast<int16_t>(b.width + 1), static_cast<int16_t>(b.height + 1), b.save_under);
    // Buttons large enough for it sit in a one-pixel frame of colour 0.
    if (b.width > 10 && b.height > 12)
        fill_bar(static_cast<int16_t>(b.x - 1), static_cast<int16_t>(b.y - 1),
                 static_cast<int16_t>(b.width + 2), static_cast<int16_t>(b.height + 1), 0);
    button_draw_face(b.x, b.y, b.width, b.height, static_cast<uint8_t>(b.state), &b);
    return static_cast<ButtonHandle>(reg.count);
}

uint16_t button_remove(ButtonHandle handle) {
    if (!live(handle)) return 0;
    ButtonRegistry& reg = button_registry;
    Button* b = reg.slots[handle];
    put_back_background(*b);
    release(b);
    // The last button moves into the freed handle.
    reg.slots[handle] = reg.slots[reg.count];
    reg.slots[reg.count] = nullptr;
    --reg.count;
    return static_cast<uint16_t>(reg.count);
}

void button_remove_all(int16_t restore) {
    ButtonRegistry& reg = button_registry;
    for (Button*& slot : reg.slots) {
        if (!slot) continue;
        if (restore != 0) put_back_background(*slot);
        release(slot);
        slot = nullptr;
    }
    reg.count = 0;
}

uint16_t button_toggle_flags(ButtonHandle handle, uint16_t mask) {
    if (!live(handle)) return 0;
    Button& b = *button_registry.slots[handle];
    b.flags ^= mask;
    return b.flags;
}

uint16_t button_set_state(ButtonHandle handle, uint16_t state) {
    if (!live(handle)) return 0;
    Button& b = *button_registry.slots[handle];
    const uint16_t before = b.state;
    b.state = state;
    return before;
}
