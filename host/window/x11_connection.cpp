// The window's X11 connection, kept apart so that Xlib's macros stay out of
// the rest of the front end.
#include <SDL.h>
#include <SDL_syswm.h>

#include "host/window/window.h"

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

namespace {

void (*lost_connection)() = nullptr;

#if defined(SDL_VIDEO_DRIVER_X11)
int on_io_error(::Display*) {
    if (lost_connection) lost_connection();
    return 0; // Xlib exits after a handler that returns
}
#endif

} // namespace

void on_lost_x11_connection(void (*lost)()) {
    lost_connection = lost;
#if defined(SDL_VIDEO_DRIVER_X11)
    // Xlib is the one SDL loaded.
    using SetHandler = int (*(*)(int (*)(::Display*)))(::Display*);
    static void* const xlib = SDL_LoadObject("libX11.so.6");
    const auto set =
        xlib ? reinterpret_cast<SetHandler>(SDL_LoadFunction(xlib, "XSetIOErrorHandler")) : nullptr;
    if (set) set(on_io_error);
#endif
}

bool host_pointer_in_window(SDL_Window* window, int* x, int* y) {
#if defined(SDL_VIDEO_DRIVER_X11)
    // Asked of the X server: SDL's own figures are those of the last motion
    // event, and the window may have moved or changed size under a pointer
    // that stood still. Xlib is the one SDL loaded.
    using QueryPointer =
        int (*)(Display*, Window, Window*, Window*, int*, int*, int*, int*, unsigned int*);
    static void* const xlib = SDL_LoadObject("libX11.so.6");
    static const auto query =
        xlib ? reinterpret_cast<QueryPointer>(SDL_LoadFunction(xlib, "XQueryPointer")) : nullptr;
    SDL_SysWMinfo info;
    SDL_VERSION(&info.version);
    if (query && SDL_GetWindowWMInfo(window, &info) && info.subsystem == SDL_SYSWM_X11) {
        Window root, child;
        int root_x, root_y;
        unsigned int mask;
        return query(info.info.x11.display, info.info.x11.window, &root, &child, &root_x, &root_y,
                     x, y, &mask) != 0;
    }
#endif
    SDL_GetMouseState(x, y);
    return SDL_GetMouseFocus() == window;
}

} // namespace host
