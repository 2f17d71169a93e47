// The window's own keys, in one table. The program never sees them while it
// runs, and after its end they keep working while every other key closes
// the window (host::Events). A key is added or changed in its row alone; a
// new kind of request is a Request (window_keys.h) and a case in
// WindowHost::act (window.cpp). The README's table of the window's keys
// says what each does.
#include "host/window/window_keys.h"

#include <SDL_keycode.h>

namespace host {

const WindowKey kWindowKeys[] = {
    {SDL_SCANCODE_F5, kCtrl, Request::screenshot},
    {SDL_SCANCODE_F6, kCtrl, Request::record},
    {SDL_SCANCODE_F10, kCtrl, Request::release_mouse},
    {SDL_SCANCODE_RETURN, kAlt, Request::fullscreen},
    {SDL_SCANCODE_KP_ENTER, kAlt, Request::fullscreen},
    {SDL_SCANCODE_F11, kAnyMods, Request::fullscreen},
    {SDL_SCANCODE_F12, kAnyMods, Request::aspect},
};
const int kWindowKeyCount = sizeof kWindowKeys / sizeof kWindowKeys[0];

Request window_key(SDL_Scancode scancode, uint16_t mods) {
    uint8_t held = kAnyMods;
    if (mods & KMOD_CTRL) held |= kCtrl;
    if (mods & KMOD_ALT) held |= kAlt;
    for (const WindowKey& k : kWindowKeys)
        if (k.key == scancode && (held & k.held) == k.held) return k.request;
    return Request::none;
}

} // namespace host
