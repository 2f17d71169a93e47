// The window's effects on the desktop, done by SDL.
#include <SDL.h>

#include "host/window/effects.h"
#include "host/window/window.h"

namespace host {

// Maps each desktop effect onto SDL calls; only the switch to relative mouse mode reports failure,
// handing SDL's error text back through `why`.
bool SdlEffects::set_relative_mouse(bool on, std::string* why) {
    if (SDL_SetRelativeMouseMode(on ? SDL_TRUE : SDL_FALSE) == 0) return true;
    *why = SDL_GetError();
    return false;
}

void SdlEffects::warp_mouse(int x, int y) {
    SDL_WarpMouseInWindow(window_, x, y);
}

void SdlEffects::show_cursor(bool shown) {
    SDL_ShowCursor(shown ? SDL_ENABLE : SDL_DISABLE);
}

void SdlEffects::set_title(const std::string& title) {
    if (window_) SDL_SetWindowTitle(window_, title.c_str());
}

void SdlEffects::toggle_fullscreen() {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this bit, so the test sees desktop fullscreen too.
    const bool full = (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
    SDL_SetWindowFullscreen(window_, full ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

bool SdlEffects::pointer_over_window(int* x, int* y) {
    // The focus test comes first: with the pointer elsewhere, `x` and `y` are left unwritten.
    return SDL_GetMouseFocus() == window_ && host_pointer_in_window(window_, x, y);
}

} // namespace host
