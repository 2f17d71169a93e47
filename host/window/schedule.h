// When the window takes the host's events, presents and waits: the one
// place of the state that decides it. At each input call of the program
// the window takes what came, presents what is due, then waits for the
// next event or due time (window.cpp). The pacer spaces the checks of the
// screen; the rest is whether a redraw is wanted and when SDL was last
// asked for events.
#pragma once

#include <SDL_events.h>

#include "host/window/pacing.h"

namespace host {

class Schedule {
  public:
    // The display's refresh, and its X11 connection or -1.
    void open(Clock::duration refresh, int x11_fd);
    // The next event that came, if any. SDL is asked for new ones only now
    // and then (asking costs a dozen system calls with X11).
    bool take_event(SDL_Event* e);
    // Input reached the model at `now`: check the screen soon for its effect.
    void input_arrived(Clock::time_point now) { pacer_.input_arrived(now); }
    // The window wants drawing again, whatever changed.
    void want_redraw() { redraw_ = true; }
    bool redraw_wanted() const { return redraw_; }
    // Whether to check the screen at `now`; `due` is the next moment the
    // screen changes by itself.
    bool check_due(Clock::time_point now, Clock::time_point due) {
        return pacer_.check_due(now, redraw_, due);
    }
    // A frame was presented at `now`; `content` when the screen's content
    // changed, not just the blinking.
    void presented(Clock::time_point now, bool content) {
        redraw_ = false;
        pacer_.presented(now, content);
    }
    // Waits as the pacer says for this input call (Pacer::wait): until an
    // event comes or the wait is over. True when events may have come.
    bool wait(Clock::time_point now, bool reached_model, bool presented, bool key_wait,
              Clock::time_point due);

    // Waits at most `ms` for an event (a recording's pace holds the program).
    void wait_for(int ms) { wait_for_event(ms, true); }

  private:
    bool wait_for_event(int ms, bool idle);
    void pumped(Clock::time_point now) { last_pump_ = quiet_since_ = now; }

    Pacer pacer_;
    bool redraw_ = true;
    int x11_fd_ = -1;
    Clock::time_point last_pump_{};   // SDL last asked for events
    Clock::time_point quiet_since_{}; // no events came since then
};

} // namespace host
