// When the window looks at the screen and how long a poll of the running
// program may wait for the host: the model's clocks (retrace, blinking) and
// the pacer that spaces the looks.
#pragma once

#include <chrono>

#include "host/host.h"

namespace host {

using Clock = std::chrono::steady_clock;

// The vertical retrace bit of the VGA's 400-line timing, from real time.
bool retrace_now();

// The blink phases at `now`: the cursor at about 1.9 Hz, characters with
// attribute bit 7 at half that rate, each on for the first half of its period.
TextLook blink_phases(Clock::time_point now);

// Spaces the looks at the screen: one a refresh, sooner after input, at
// most one present a refresh; and says how long a poll may wait.
class Pacer {
  public:
    void set_refresh(Clock::duration refresh) { refresh_ = refresh; }
    // Input reached the model: the next few input calls look for its effect.
    void input_arrived() { looks_after_input_ = kLooksAfterInput; }
    // Whether to look at the screen now; `redraw` when a present is wanted
    // whatever changed.
    bool look_due(Clock::time_point now, bool redraw);
    // The look at `now` presented a frame.
    void presented(Clock::time_point now);
    // How long, in milliseconds, an input call may wait for a host event:
    // `news` when this call brought input, `presented` when it drew, and
    // `key_wait` when the program waits for a key that is not there.
    int wait_ms(Clock::time_point now, bool news, bool presented, bool key_wait) const;

  private:
    // After input reaches the model, the next few input calls look for its
    // effect on the screen rather than wait for the next scheduled look.
    static constexpr int kLooksAfterInput = 8;
    Clock::duration refresh_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    Clock::time_point last_present_{};
    Clock::time_point next_look_{};
    int looks_after_input_ = 0;
};

} // namespace host
