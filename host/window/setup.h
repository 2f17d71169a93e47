// The window's SDL set-up and teardown: the video subsystem, the window,
// its renderer and what they can do.
#pragma once

#include <SDL_render.h>
#include <SDL_video.h>

#include "host/window/pacing.h"
#include "host/window/window.h"

namespace host {

struct Display {
    SDL_Window* window = nullptr;
    // Null when the window draws into its own surface (`surface`): where the
    // renderer would rasterize in software, the CPU scales only the rows that
    // changed. VELLUMARK_WINDOW_DRAW=renderer or surface forces either.
    SDL_Renderer* renderer = nullptr;
    bool surface = false;
    bool targets = false; // the renderer draws into textures
    Size max_texture{16384, 16384};
    Clock::duration refresh =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    int x11_fd = -1; // the X11 connection, or -1
};

// Starts SDL's video on a real display. Without one SDL falls back to
// drivers that show nothing; they are taken only when asked for by name.
// False, with SDL_GetError saying why, when there is none.
bool start_video();

// Opens the window as the options say and its renderer; says on standard
// error what failed.
bool open_display(const Options& options, Display* display);

// Destroys what open_display made and stops SDL.
void close_display(Display* display);

} // namespace host
