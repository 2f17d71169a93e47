// The host's input as the model's: keys as BIOS key words, the mouse as
// mickeys and buttons, and the mouse's capture and release. The front
// end's own keys and the window's events come back as requests.
#pragma once

#include <SDL_events.h>

#include <cstdint>

#include "host/shared/click_hold.h"
#include "host/window/effects.h"
#include "host/window/pacing.h"
#include "host/window/presenter.h"
#include "host/window/title.h"
#include "host/window/window.h"
#include "host/window/window_keys.h"

namespace host {

// A mouse reports its buttons some 40 times a second, so a click is down
// for at least that long (in the microseconds of the click rule's moments).
constexpr uint64_t kShortestClickUs = 25000;

class Events {
  public:
    // `effects` and `title` null: events that would change them must not come.
    void attach(Effects* effects, MouseMode mode, Title* title);
    Request handle(platform::Machine& m, const SDL_Event& e);
    // After the program has ended, its screen stays until the user is done
    // with it: a key (other than the window's own and lone modifiers) or a
    // click closes the window; nothing reaches the model.
    Request handle_after_end(platform::Machine& m, const SDL_Event& e);
    // While a recording plays, the user's keys and mouse wait: only the
    // front end's own keys and the window's events count.
    Request handle_while_playing(platform::Machine& m, const SDL_Event& e);
    // Gives the mouse back to the desktop: no capture, the host pointer shown.
    void release(platform::Machine& m);
    // Ends a capture, if there is one (Request::release_mouse).
    void release_capture(platform::Machine& m);
    // Counts the program's input calls, for the rule that holds a quick
    // click (host/shared/click_hold.h).
    void program_called(platform::InputCall call) { clicks_.program_called(call); }
    // Releases of quick clicks, once the buttons were down long enough and
    // the program saw them; true when one reached the model.
    bool late_releases(platform::Machine& m, Clock::time_point now);
    // When the next of those is due by the clock alone, or never (one that
    // waits for the program comes at its next input call).
    Clock::time_point next_late_release(const platform::Machine& m) const;
    // The picture moved, changed size or shape in the window.
    void set_geometry(const Geometry& geometry);
    // Seamless: at each mouse call of the program, the motion that takes
    // its pointer onto the host pointer's pixel.
    void feed_pointer(platform::Machine& m) const;

  private:
    bool key_down(platform::Machine& m, const SDL_KeyboardEvent& k, Request* request);
    bool text(platform::Machine& m, const char* utf8);
    bool motion(platform::Machine& m, const SDL_MouseMotionEvent& e);
    bool button(platform::Machine& m, const SDL_MouseButtonEvent& e);
    Request window_event(platform::Machine& m, const SDL_WindowEvent& w);
    // Seamless: the host pointer is at window position (x, y); true when it
    // is over another pixel than before.
    bool follow_host_pointer(int x, int y);
    void capture(platform::Machine& m, bool on);
    void show_host_cursor(bool shown);

    Effects* effects_ = nullptr;
    MouseMode mode_ = MouseMode::capture;
    Title* title_ = nullptr;
    MickeyCounter mickeys_;
    bool captured_ = false;
    bool cursor_shown_ = true;
    bool host_pixel_known_ = false; // seamless: the pixel under the host pointer
    int host_pixel_x_ = 0, host_pixel_y_ = 0;
    uint16_t swallowed_ = 0; // buttons whose release belongs to the front end
    ClickHold clicks_{kShortestClickUs};
    int text_scan_ = -1;         // the scan code for the character the last key types
    bool key_gave_word_ = false; // the last key gave its word: drop its text
};

} // namespace host
