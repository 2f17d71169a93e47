// SDL's key events in the terms of the window keys' table: its scan codes
// are USB HID usage ids, and either Ctrl or Alt counts.
#include "host/window/window_keys.h"

#include <SDL_keycode.h>

namespace host {

Request window_key(SDL_Scancode scancode, uint16_t mods) {
    uint8_t held = kAnyMods;
    if (mods & KMOD_CTRL) held |= kCtrl;
    if (mods & KMOD_ALT) held |= kAlt;
    return window_key(static_cast<uint16_t>(scancode), held);
}

} // namespace host
