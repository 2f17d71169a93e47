// What the window is asked to do, by its own keys and by its events; and
// the table of its own keys (window_keys.cpp).
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace host {

enum class Request {
    none,
    input,         // the event reached the model
    power_off,     // the window was closed (after the program's end: a key or a click too)
    screenshot,    // a window key: save a screenshot
    release_mouse, // a window key: give the mouse back to the desktop
    fullscreen,    // a window key: fullscreen on or off
    aspect,        // a window key: 4:3 picture or square pixels
    redraw,        // the window needs drawing again
    lost_textures, // the renderer lost its textures
    geometry,      // the window changed size
    record,        // a window key: start or stop a recording
};

// The modifiers a window key needs held; others held as well do not matter.
enum Held : uint8_t {
    kAnyMods = 0,
    kCtrl = 1, // either Ctrl
    kAlt = 2,  // either Alt
};

// One of the window's own keys: the key, by its place on the keyboard,
// the modifiers it needs and what it asks of the window.
struct WindowKey {
    SDL_Scancode key;
    uint8_t held; // Held bits
    Request request;
};

// The window's keys, while the program runs and after its end alike.
extern const WindowKey kWindowKeys[];
extern const int kWindowKeyCount;

// What the key `scancode` with the SDL_Keymod bits `mods` asks of the
// window: a request of the table's, or Request::none for a key of the
// program's.
Request window_key(SDL_Scancode scancode, uint16_t mods);

} // namespace host
