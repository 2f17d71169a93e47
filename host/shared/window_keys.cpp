// The window's own keys, in one table. The program never sees them while it
// runs, and after its end they keep working while every other key closes
// the window (host::Events). A key is added or changed in its row alone,
// with its case in tests/host/window/window_keys_test.cpp; a new kind of
// request is a Request (window_keys.h) and a case in WindowHost::act
// (host/window/window.cpp). The README's table of the window's keys says
// what each does.
#include "host/shared/window_keys.h"

#include <cstring>

#include "host/shared/keys.h"

namespace host {

namespace {

// key (KeyboardEvent.code), modifiers, request, label, help sentence
constexpr WindowKey kWindowKeys[] = {
    {"F10", kCtrl, Request::release_mouse, "Ctrl+F10, or switching to another window",
     "releases the mouse; the host pointer comes back where the picture's pointer is"},
    {"Enter", kAlt, Request::fullscreen, "Alt+Enter", "fullscreen on and off"},
    {"NumpadEnter", kAlt, Request::fullscreen, nullptr, nullptr},
    {"F11", kAnyMods, Request::fullscreen, "F11", nullptr},
    {"F12", kAnyMods, Request::aspect, "F12", "4:3 picture or square pixels"},
    {"F5", kCtrl, Request::screenshot, "Ctrl+F5",
     "a screenshot into the screenshot folder (--screenshot-dir), at the native size with the "
     "pixel aspect, and in the 4:3 setting a 4:3 copy beside it; the title names the file"},
    {"F6", kCtrl, Request::record, "Ctrl+F6",
     "starts a recording, vellumark-NNNN.script in the screenshot folder, or stops the one "
     "running; while it records, the title says so and a Ctrl+F5 screenshot adds a capture "
     "line with its file name"},
    {"F7", kCtrl, Request::gif, "Ctrl+F7",
     "starts and stops an animated GIF of what the window shows, into the screenshot folder "
     "(--gif-aspect: its shape); the title says that it records and for how long"},
};

} // namespace

std::span<const WindowKey> window_key_rows() {
    return kWindowKeys;
}

Request window_key(uint16_t usb, uint8_t held) {
    const PcKey* key = key_for_usb(usb);
    if (!key || !key->code) return Request::none;
    for (const WindowKey& k : kWindowKeys)
        if (std::strcmp(k.code, key->code) == 0 && (held & k.held) == k.held) return k.request;
    return Request::none;
}

} // namespace host
