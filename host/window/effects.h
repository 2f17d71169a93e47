// What the window does to the desktop through SDL: the mouse's capture and
// release, the host pointer's place and visibility, the title and
// fullscreen. Behind this interface so that the input and the title are
// tested without a display (the tests' fake writes the calls down).
#pragma once

#include <SDL_video.h>

#include <string>

namespace host {

class Effects {
  public:
    virtual ~Effects() = default;
    // Relative mouse mode, the capture, on or off; false, with the reason
    // in `why`, when it cannot be had.
    virtual bool set_relative_mouse(bool on, std::string* why) = 0;
    // Moves the host pointer to (x, y) in the window's units.
    virtual void warp_mouse(int x, int y) = 0;
    virtual void show_cursor(bool shown) = 0;
    virtual void set_title(const std::string& title) = 0;
    virtual void toggle_fullscreen() = 0;
    // Where the host pointer is in the window's units, when the window has
    // the mouse's focus; false otherwise.
    virtual bool pointer_over_window(int* x, int* y) = 0;
};

// The effects on an SDL window.
class SdlEffects final : public Effects {
  public:
    void attach(SDL_Window* window) { window_ = window; }
    bool set_relative_mouse(bool on, std::string* why) override;
    void warp_mouse(int x, int y) override;
    void show_cursor(bool shown) override;
    void set_title(const std::string& title) override;
    void toggle_fullscreen() override;
    bool pointer_over_window(int* x, int* y) override;

  private:
    SDL_Window* window_ = nullptr;
};

} // namespace host
