// The window's own keys as SDL reports them, matched against their table
// (host/shared/window_keys.cpp).
#pragma once

#include <SDL_scancode.h>

#include <cstdint>

#include "host/shared/window_keys.h"

namespace host {

// What the key `scancode` with the SDL_Keymod bits `mods` asks of the
// window: a request of the table's, or Request::none for a key of the
// program's.
Request window_key(SDL_Scancode scancode, uint16_t mods);

} // namespace host
