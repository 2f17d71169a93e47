// When the window checks the screen for changes and how long a poll of the
// running program may wait for the host: the model's clocks (retrace,
// blinking) and the pacer that spaces the checks.
#pragma once

#include <chrono>

#include "host/shared/host.h"

namespace host {

using Clock = std::chrono::steady_clock;

// The vertical retrace bit of the VGA's 400-line timing, from real time.
bool retrace_now();

// Whether the cursor and the blinking characters are on at `now`: the
// cursor blinks at about 1.9 Hz, characters with attribute bit 7 at half
// that rate, each on for the first half of its period.
TextLook blink_at(Clock::time_point now);

// The first moment after `now` at which the blinking turns: the
// cursor's when `cursor` shows, the characters' when some `characters`
// blink; Clock::time_point::max() when neither shows.
Clock::time_point next_blink_change(Clock::time_point now, bool cursor, bool characters);

// How an input call waits for a host event.
struct Wait {
    int ms = 0;        // 0: not at all
    bool idle = false; // a sleep in the event wait until an event or the next check
};

// Spaces the checks of the screen and the waits between the program's polls.
// While input comes or the screen changes, the window checks once a refresh
// and a poll that finds nothing waits at most a millisecond. After input it
// checks at once, with presents at least half a refresh apart (of the
// display or of the mode's 70 Hz, the shorter): the frame that shows the
// input comes within a refresh of the mode. Once neither has happened for
// a while the window is idle: it checks only at `due` (the cursor or the
// blinking characters turn, a notice is to be cleared) and sleeps until then, or until
// an event comes.
class Pacer {
  public:
    void set_refresh(Clock::duration refresh);
    // Input reached the model: the next few input calls check the screen
    // for its effect.
    void input_arrived(Clock::time_point now);
    // Whether to check the screen now; `redraw` when a present is wanted
    // whatever changed.
    bool check_due(Clock::time_point now, bool redraw, Clock::time_point due);
    // The check at `now` presented a frame; `content` when the screen's
    // content changed, not just the blinking.
    void presented(Clock::time_point now, bool content);
    // How an input call waits: `reached_model` when it brought input, `presented`
    // when it drew, `key_wait` when the program waits for a key that is not
    // there.
    Wait wait(Clock::time_point now, bool reached_model, bool presented, bool key_wait,
              Clock::time_point due) const;
    bool idle(Clock::time_point now) const { return now - last_activity_ >= kIdleAfter; }

  private:
    // After input reaches the model, the next few input calls check the
    // screen for its effect rather than wait for the next scheduled check.
    static constexpr int kChecksAfterInput = 8;
    // Without input or change for this long, the window is idle.
    static constexpr std::chrono::milliseconds kIdleAfter{300};
    // An idle window still checks this often, whatever is due.
    static constexpr std::chrono::milliseconds kIdleCheckEvery{1000};
    // When the next check is due by the clock alone.
    Clock::time_point scheduled_check(Clock::time_point now) const;
    Clock::duration refresh_ =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / 60));
    Clock::duration present_gap_ = refresh_ / 2; // the least time between two presents
    Clock::time_point last_present_{};
    Clock::time_point last_check_{};
    Clock::time_point check_at_ = Clock::time_point::max(); // a check brought forward
    Clock::time_point last_activity_{};
    int checks_after_input_ = 0;
};

} // namespace host
