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

// The first moment after `now` at which a blink phase changes: the
// cursor's when `cursor` shows, the characters' when some `characters`
// blink; Clock::time_point::max() when neither shows.
Clock::time_point next_blink_change(Clock::time_point now, bool cursor, bool characters);

// How an input call waits for a host event.
struct Wait {
    int ms = 0;        // 0: not at all
    bool idle = false; // a sleep in the event wait until an event or the next due look
};

// Spaces the looks at the screen and the waits between the program's polls.
// While input comes or the screen changes, the window looks once a refresh
// and a poll that finds nothing waits at most a millisecond. After input it
// looks at once, with presents at least half a refresh apart (of the
// display or of the mode's 70 Hz, the shorter): the frame that shows the
// input comes within a refresh of the mode. Once neither has happened for
// a while the window is idle: it looks only when a look is due (`due`: a
// blink phase that shows, a notice to clear) and sleeps until then, or until
// an event comes.
class Pacer {
  public:
    void set_refresh(Clock::duration refresh);
    // Input reached the model: the next few input calls look for its effect.
    void input_arrived(Clock::time_point now);
    // Whether to look at the screen now; `redraw` when a present is wanted
    // whatever changed.
    bool look_due(Clock::time_point now, bool redraw, Clock::time_point due);
    // The look at `now` presented a frame; `content` when the screen's
    // content changed, not just a blink phase.
    void presented(Clock::time_point now, bool content);
    // How an input call waits: `news` when it brought input, `presented`
    // when it drew, `key_wait` when the program waits for a key that is not
    // there.
    Wait wait(Clock::time_point now, bool news, bool presented, bool key_wait,
              Clock::time_point due) const;
    bool idle(Clock::time_point now) const { return now - last_activity_ >= kIdleAfter; }

  private:
    // After input reaches the model, the next few input calls look for its
    // effect on the screen rather than wait for the next scheduled look.
    static constexpr int kLooksAfterInput = 8;
    // Without input or change for this long, the window is idle.
    static constexpr std::chrono::milliseconds kIdleAfter{300};
    // An idle window still looks this often, whatever is due.
    static constexpr std::chrono::milliseconds kIdleLookEvery{1000};
    // When the next look is due by the clock alone.
    Clock::time_point scheduled_look(Clock::time_point now) const;
    Clock::duration refresh_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    Clock::duration present_gap_ = refresh_ / 2; // the least time between two presents
    Clock::time_point last_present_{};
    Clock::time_point last_look_{};
    Clock::time_point look_at_ = Clock::time_point::max(); // a look brought forward
    Clock::time_point last_activity_{};
    int looks_after_input_ = 0;
};

} // namespace host
