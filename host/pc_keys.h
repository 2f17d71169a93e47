// The keys of the PC keyboard that the window maps host keys onto.
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

namespace host {

// A key of the PC keyboard: its set-1 scan code and, on the keypad, the
// character it types (the digits and the full stop only with Num Lock).
struct PcKey {
    SDL_Scancode key;
    uint8_t scan;
    char keypad;
};

// The PC key that the host key `sc` stands for, or null.
const PcKey* find_key(SDL_Scancode sc);

} // namespace host
