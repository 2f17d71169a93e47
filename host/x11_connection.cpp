// The window's X11 connection, kept apart so that Xlib's macros stay out of
// the rest of the front end.
#include <SDL.h>
#include <SDL_syswm.h>

#include "host/window.h"

namespace host {

int x11_connection_fd(SDL_Window* window) {
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11)
        return ConnectionNumber(info.info.x11.display);
#else
    (void)window;
#endif
    return -1;
}

} // namespace host
