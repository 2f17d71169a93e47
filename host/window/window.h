// What the window front end's files share: SDL's keys as the PC
// keyboard's, the picture's placement in the window, the conversion of host
// pointer motion into mickeys, the display connection, and the screenshots.
#pragma once

#include <SDL_keyboard.h>
#include <SDL_video.h>

#include <cstdint>
#include <string>

#include "host/shared/host.h"
#include "host/shared/keys.h"
#include "host/window/title_texts.h"

namespace host {

// ---- keyboard --------------------------------------------------------------

// The PC (set 1) scan code of a key, 0 for keys a PC keyboard lacks.
uint8_t pc_scan_code(SDL_Scancode scancode);

// What a key going down gives the BIOS (host/shared/keys.h). `mods` are SDL_Keymod
// bits; `keycode` names the character the layout puts on the key, for the
// control characters.
KeyDown map_key_down(SDL_Scancode scancode, SDL_Keycode keycode, uint16_t mods);

// ---- the picture in the window ---------------------------------------------

struct Size {
    int w = 0, h = 0;
    bool operator==(const Size&) const = default;
};

struct Rect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const Rect&) const = default;
};

// The shape a monitor gives a frame of the model: 4:3 for every mode in the
// 4:3 setting (a 640x400 frame shows as 640x480), the frame's own size with
// square pixels.
Size display_shape(Size frame, Aspect aspect);

// Where a frame goes in the drawable and how it gets there: the largest
// rectangle of the display shape that fits, centred. When that is a whole
// multiple of the frame on both axes, nearest-neighbour scaling draws it
// directly (`exact`); otherwise the frame is first scaled up by whole
// factors with nearest neighbour and the result scaled down linearly, so
// that pixel edges blur by at most one output pixel.
struct Placement {
    Rect picture;
    int factor_x = 1, factor_y = 1;
    bool exact = false;
};
Placement place_picture(Size frame, Aspect aspect, Size drawable);

// The multiple of the display shape of `frame` that the window takes: the
// largest whole one that fits `usable` (at least 1), and with `scale` above
// 0 that one, or the largest that fits when it does not.
int window_scale(Size frame, Aspect aspect, Size usable, int scale);

// The window's size in screen coordinates at that multiple.
Size default_window_size(Size frame, Aspect aspect, Size usable, int scale);

// ---- the mouse -------------------------------------------------------------

// Turns host pointer motion, in window coordinates, into mickeys: one per
// emulated pixel of the frame on the screen, whatever the window's scale,
// letterbox and display density. The remainders are kept, so that slow
// motion adds up exactly.
class MickeyCounter {
  public:
    // The window's size in screen coordinates, its drawable's in pixels, the
    // frame and where the picture is in the drawable.
    void set_geometry(Size window, Size drawable, Size frame, Rect picture);
    // Mickeys for a motion of (dx, dy) window units.
    void move(int dx, int dy, int* mickeys_x, int* mickeys_y);
    // The emulated pixel under the window position (x, y), or false when the
    // position is not over the picture.
    bool pixel_at(int x, int y, int* px, int* py) const;
    // The same, but off the picture the nearest pixel on its edge; gives
    // whether (x, y) is over the picture.
    bool nearest_pixel(int x, int y, int* px, int* py) const;
    // The window position whose unit holds the centre of pixel (px, py).
    void window_point(int px, int py, int* x, int* y) const;

  private:
    // Mickeys per window unit as a fraction, with the carried remainder in
    // units of 1 / den.
    struct Axis {
        int64_t num = 1, den = 1, rest = 0;
        void set(int64_t n, int64_t d);
        int step(int delta);
    };
    Axis x_, y_;
    Size window_{1, 1}, drawable_{1, 1};
    Rect picture_{0, 0, 1, 1};
    Size frame_{1, 1};
};

// ---- the display connection ------------------------------------------------

// The file descriptor of the window's X11 connection, or -1 for other
// video drivers.
int x11_connection_fd(SDL_Window* window);

// Has Xlib call `lost` when the connection to the X server breaks (the
// server went away), in place of its own exit with status 1. `lost` must
// not return.
void on_lost_x11_connection(void (*lost)());

// Where the host pointer is in the window, in its units (outside it too);
// false when it is on another screen.
bool host_pointer_in_window(SDL_Window* window, int* x, int* y);

// ---- screenshots -----------------------------------------------------------

// The pixel aspect (width : height) a frame of this size shows with on a 4:3
// monitor, or 1:1 in the square setting.
void screenshot_aspect(Size frame, Aspect aspect, int* aspect_x, int* aspect_y);

// The path of the next screenshot in `folder`: vellumark-NNNN.png, numbered
// one past the highest present (0001 in an empty or missing folder).
std::string next_screenshot_path(const std::string& folder);

// `frame` scaled to `height` lines as the window shows it: each line of the
// result is the mean of the frame's lines under it, weighted by how much of
// it each covers, so a line that lies within one line of the frame keeps its
// colours exactly.
Frame stretched_lines(const Frame& frame, int height);

// Where screenshots go when --screenshot-dir names no folder: Vellumark in
// the desktop's pictures folder, as xdg-user-dir finds it (XDG_PICTURES_DIR
// in user-dirs.dirs of `config_home`, or of HOME/.config when that is
// empty), else HOME/Pictures when it exists, else the home folder. Empty
// when there is no home folder but / to put it in.
std::string default_screenshot_folder(const std::string& home, const std::string& config_home);
// The same from the environment (HOME, else the user's entry in the
// password file; XDG_CONFIG_HOME).
std::string default_screenshot_folder();

// Renders the display with `look` and saves it as the next screenshot in
// `folder`, made if missing: the exact frame with its pixel aspect, and in
// the 4:3 setting, for a frame of another shape, beside it the picture at
// 4:3 as the window shows it (vellumark-NNNN-4x3.png, square pixels). Gives
// the notice that says what became of them.
std::string save_screenshot(const platform::Machine& m, const TextLook& look, Aspect aspect,
                            const std::string& folder);

} // namespace host
