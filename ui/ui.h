// The user-interface kit: the bevelled look, buttons with their registry,
// and the hit test that presses and releases them under the mouse.
#pragma once

#include <cstdint>

// The interface colours, set once at start-up.
constexpr uint8_t UI_DARK = 251;
constexpr uint8_t UI_GREY = 252;
constexpr uint8_t UI_SHADOW = 253;
constexpr uint8_t UI_FACE = 254;
constexpr uint8_t UI_LIGHT = 255;

// ---- bevels and text -------------------------------------------------------

// The box between two corners, its direction chosen by their order:
// - the top left first (x1 <= x2): sunken, UI_SHADOW on the top and left
//   edges and UI_LIGHT on the bottom and right;
// - the bottom right first (x1 > x2): raised, the two colours swapped.
// Only the x coordinates decide. fill >= 0 fills the inside with that
// colour; fill < 0 leaves it.
void draw_bevel_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fill);
// Text in colour base 251, over a copy in 255 one pixel right and down when
// shadow is not 0.
void draw_shadow_text(const char* text, int16_t x, int16_t y, int16_t shadow);

// ---- buttons ---------------------------------------------------------------

constexpr uint16_t BTN_TOGGLE = 0x01;
constexpr uint16_t BTN_CLICK_ONLY = 0x04;
constexpr uint16_t BTN_PRESSABLE = 0x08;
constexpr uint16_t BTN_HIDDEN = 0x10;

struct Button {
    int16_t x;
    int16_t y;
    int16_t width;
    int16_t height;
    const uint8_t* up_image;   // null for a text button; not owned
    const uint8_t* down_image; // not owned
    uint8_t* save_under;       // owned: (width + 1) x (height + 1) bytes
    uint16_t flags;
    uint16_t state;
    const char* label; // not owned
};

using ButtonHandle = uint16_t;

constexpr int BUTTON_SLOTS = 255;
constexpr int16_t BUTTON_MAX = 254;

struct ButtonRegistry {
    Button* slots[BUTTON_SLOTS];
    int16_t count;
};

extern ButtonRegistry button_registry;

// 1 on success, 0 when an allocation fails (then nothing stays allocated and
// *button is null). Sizes whose save-under block would not fit 16 bits, or
// below 0, fail too.
uint16_t button_create(Button** button, int16_t x, int16_t y, int16_t width, int16_t height,
                       const uint8_t* up_image, const uint8_t* down_image, uint16_t flags,
                       uint16_t state, const char* label);
// The new handle, or 0 when 254 buttons are registered already.
ButtonHandle button_register(Button* button);
// The operations on one handle do nothing and give 0 for a handle that is
// not live (not 1..count).
uint16_t button_remove(ButtonHandle handle);
void button_remove_all(int16_t restore);
uint16_t button_toggle_flags(ButtonHandle handle, uint16_t mask);
uint16_t button_set_state(ButtonHandle handle, uint16_t state);
void button_draw_face(int16_t x, int16_t y, int16_t width, int16_t height, uint8_t state,
                      const Button* button);

// ---- hit testing -----------------------------------------------------------

struct ButtonLatch {
    int16_t buttons_now;
    int16_t buttons_before;
    ButtonHandle held_button;
};

extern ButtonLatch button_latch;

// One poll: presses, releases and redraws buttons; gives the handle of a
// clicked button (or of one without BTN_CLICK_ONLY under the pointer), else 0.
ButtonHandle button_hit_test();
