// SDL's video, the window and its renderer.
#include "host/window/setup.h"

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "host/shared/version.h"

namespace host {

bool start_video() {
#if !defined(_WIN32) && !defined(__APPLE__)
    // Trying Wayland with no session at all has libwayland complain on
    // standard error; there is no display to find then.
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY") &&
        !SDL_getenv("SDL_VIDEODRIVER")) {
        SDL_SetError("neither DISPLAY nor WAYLAND_DISPLAY is set");
        return false;
    }
#endif
    // The window's class (X11) and app id (Wayland) name the desktop entry,
    // so that the desktop shows the window with the entry's name and icon.
    // SDL reads them from the environment (where a user's own stay).
    setenv("SDL_VIDEO_X11_WMCLASS", kAppId, 0);
    setenv("SDL_VIDEO_WAYLAND_WMCLASS", kAppId, 0);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return false;
    const char* driver = SDL_GetCurrentVideoDriver();
    const char* wanted = SDL_getenv("SDL_VIDEODRIVER");
    const bool blind =
        driver && (std::strcmp(driver, "offscreen") == 0 || std::strcmp(driver, "dummy") == 0);
    if (blind && !(wanted && SDL_strcasecmp(wanted, driver) == 0)) {
        SDL_Quit();
        SDL_SetError("no X11 or Wayland display");
        return false;
    }
    return true;
}

namespace {

Size usable_area() {
    SDL_Rect usable{0, 0, 1024, 768};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) {
        SDL_DisplayMode mode;
        if (SDL_GetDesktopDisplayMode(0, &mode) == 0) usable = {0, 0, mode.w, mode.h};
    }
    return {usable.w, usable.h};
}

void read_renderer(Display* d) {
    SDL_RendererInfo info;
    if (d->renderer && SDL_GetRendererInfo(d->renderer, &info) == 0) {
        d->targets = (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
        d->max_texture = {info.max_texture_width > 0 ? info.max_texture_width : 16384,
                          info.max_texture_height > 0 ? info.max_texture_height : 16384};
    }
    SDL_DisplayMode mode;
    const int index = SDL_GetWindowDisplayIndex(d->window);
    if (SDL_GetCurrentDisplayMode(index < 0 ? 0 : index, &mode) == 0 && mode.refresh_rate > 0)
        d->refresh = std::chrono::duration_cast<Clock::duration>(
            std::chrono::duration<double>(1.0 / mode.refresh_rate));
}

// Whether `r` rasterizes on the CPU: SDL's own software renderer, or
// OpenGL on Mesa's software drivers (llvmpipe, softpipe), as on virtual
// machines, remote desktops and PCs without a working GPU driver.
bool software_renderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if ((info.flags & SDL_RENDERER_SOFTWARE) || std::strcmp(info.name, "software") == 0)
        return true;
    if (std::strncmp(info.name, "opengl", 6) != 0) return false;
    // The renderer's context is current once it is made.
    using GetString = const unsigned char* (*)(unsigned);
    constexpr unsigned kGlRenderer = 0x1F01;
    const auto get = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get ? reinterpret_cast<const char*>(get(kGlRenderer)) : nullptr;
    if (!name) return false;
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "swrast"})
        if (std::strstr(name, soft)) return true;
    return false;
}

SDL_Renderer* create_renderer(SDL_Window* window) {
    SDL_Renderer* r =
        SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    return r ? r : SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

// The window's own surface as the video driver's image (with X11 in shared
// memory), not as a texture of another renderer; false when the driver has
// none (Wayland in SDL2).
bool make_surface(SDL_Window* window) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_GetWindowSurface(window) != nullptr;
}

// The renderer, or none when the window draws into its own surface
// (`*surface`): where the renderer would be a software one and the surface
// can be had, or as VELLUMARK_WINDOW_DRAW forces.
SDL_Renderer* make_renderer(SDL_Window* window, bool* surface) {
    const char* forced = SDL_getenv("VELLUMARK_WINDOW_DRAW");
    const bool want_surface = forced && std::strcmp(forced, "surface") == 0;
    const bool want_renderer = forced && std::strcmp(forced, "renderer") == 0;
    *surface = false;
    if (want_surface) {
        *surface = make_surface(window);
        return nullptr;
    }
    SDL_Renderer* r = create_renderer(window);
    if (!r || want_renderer || !software_renderer(r)) return r;
    SDL_DestroyRenderer(r);
    if (make_surface(window)) {
        *surface = true;
        return nullptr;
    }
    return create_renderer(window);
}

} // namespace

bool open_display(const Options& options, Display* d) {
    // Sized for the editor's screen; text mode fits the same shape.
    const Size editor{640, 400}, usable = usable_area();
    const int scale = window_scale(editor, options.aspect, usable, options.scale);
    if (options.scale > 0 && scale < options.scale)
        std::fprintf(stderr,
                     "vellumark: a window at --scale %d would not fit the desktop's usable "
                     "%dx%d; it opens at --scale %d\n",
                     options.scale, usable.w, usable.h, scale);
    const Size size = default_window_size(editor, options.aspect, usable, scale);
    // Hidden until the renderer is made: an OpenGL renderer makes SDL
    // replace the window with one that OpenGL can draw in, and a shown
    // window would flash on the screen and go again.
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_HIDDEN;
    if (options.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    d->window = SDL_CreateWindow(kWindowName, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                 size.w, size.h, flags);
    if (!d->window) {
        std::fprintf(stderr, "vellumark: cannot open a window: %s\n", SDL_GetError());
        return false;
    }
    d->renderer = make_renderer(d->window, &d->surface);
    if (!d->surface && !d->renderer) {
        std::fprintf(stderr, "vellumark: cannot draw in the window: %s\n", SDL_GetError());
        return false;
    }
    read_renderer(d);
    SDL_ShowWindow(d->window);
    SDL_StartTextInput();
    d->x11_fd = x11_connection_fd(d->window);
    return true;
}

void close_display(Display* d) {
    if (d->renderer) SDL_DestroyRenderer(d->renderer);
    if (d->window) SDL_DestroyWindow(d->window);
    d->renderer = nullptr;
    d->window = nullptr;
    SDL_Quit();
}

} // namespace host
