// The window's own keys, one table without SDL: the window matches its key
// events against it (host/window/window_keys.cpp), and --help and the
// manual page list it (help.cpp).
#pragma once

#include <cstdint>
#include <span>

namespace host {

// What the window is asked to do, by its own keys and by its events.
enum class Request {
    none,
    input,         // the event reached the model
    power_off,     // the window was closed (after the program's end: a key or a click too)
    screenshot,    // a window key: save a screenshot
    gif,           // a window key: start or stop a GIF recording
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
    kAlt = 2,  // either Alt, AltGr too
};

// One of the window's own keys.
struct WindowKey {
    // The key, by its place on the keyboard: its KeyboardEvent.code, as the
    // keys of the PC keyboard name it (host/shared/keys.cpp).
    const char* code;
    uint8_t held; // Held bits
    Request request;
    // The key as --help and the manual page write it, modifiers first
    // ("Ctrl+F5"); nullptr for a key they leave out.
    const char* label;
    // What it does, one sentence for --help and the manual page; nullptr
    // lists the key with the row above (the labels joined by ", ").
    const char* help;
};

// The window's keys, while the program runs and after its end alike, in
// the order --help lists them.
std::span<const WindowKey> window_key_rows();

// What the key with the USB HID usage id `usb` (an SDL scan code) asks of
// the window with the modifiers `held` (Held bits): a request of the
// table's, or Request::none for a key of the program's.
Request window_key(uint16_t usb, uint8_t held);

} // namespace host
