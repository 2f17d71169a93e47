// SDL's keys as keys of the PC keyboard: SDL's scan codes are the USB HID
// usage ids that the table of PC keys holds.
#include "host/shared/keys.h"
#include "host/window/window.h"

namespace host {

static_assert(SDL_SCANCODE_A == 4 && SDL_SCANCODE_KP_0 == 98 &&
                  SDL_SCANCODE_NONUSBACKSLASH == 100 && SDL_SCANCODE_RALT == 230,
              "SDL's scan codes are USB HID usage ids");

uint8_t pc_scan_code(SDL_Scancode sc) {
    const PcKey* k = key_for_usb(static_cast<uint16_t>(sc));
    return k ? k->scan : 0;
}

KeyDown map_key_down(SDL_Scancode sc, SDL_Keycode keycode, uint16_t mods) {
    const PcKey* key = key_for_usb(static_cast<uint16_t>(sc));
    if (!key) return {};
    uint8_t held = 0;
    if (mods & KMOD_SHIFT) held |= kModShift;
    if (mods & KMOD_CTRL) held |= kModCtrl;
    if (mods & KMOD_LALT) held |= kModAlt;
    if (mods & (KMOD_RALT | KMOD_MODE)) held |= kModAltGr;
    if (mods & KMOD_NUM) held |= kModNumLock;
    const char letter = keycode >= 'a' && keycode <= 'z' ? static_cast<char>(keycode) : 0;
    return key_down(*key, letter, held);
}

} // namespace host
