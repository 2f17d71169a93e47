// When a quick click's release reaches the program, for the window and the
// page alike. A button's release is held back until the program has seen
// the button down and the button has been down for the shortest click, so
// that a click reaches the program however slowly it polls and however the
// host's events bunch up. The program has seen it when it read the mouse's
// buttons while it was down, or when it reads no mouse at all (two keyboard
// calls and no mouse call since the press, as in the menu).
//
// The shortest click is in the front end's own unit of time ("moments"):
// the window counts microseconds (a mouse reports some 40 times a second,
// so a click is down for at least 25 ms), the page the program's editor
// passes (two: a page's events arrive in bursts between passes).
#pragma once

#include <cstdint>

#include "platform/model/machine.h"

namespace host {

class ClickHold {
  public:
    static constexpr uint64_t kNever = UINT64_MAX;

    explicit ClickHold(uint64_t shortest) : shortest_(shortest) {}
    // The program made an input call.
    void program_called(platform::InputCall call);
    // Button `bit` (1, 2 or 4) went down at `now`: it is down in the model.
    void press(platform::Machine& m, uint16_t bit, uint64_t now);
    // It came up at `now`: up in the model at once when the rule allows
    // (true), else held until `release_due` lets it go (false, as when
    // the model does not have it down).
    bool release(platform::Machine& m, uint16_t bit, uint64_t now);
    // Lets go of the held releases that may go at `now`; true when one did.
    bool release_due(platform::Machine& m, uint64_t now);
    // When the next held release may go by the moments alone; kNever when
    // none is held, or those held wait for the program's next input call.
    uint64_t next_due(const platform::Machine& m) const;
    // Every button up in the model and nothing held (the mouse was let go).
    void drop(platform::Machine& m);

  private:
    struct Calls {
        uint64_t keyboard = 0, mouse = 0;
    };
    bool seen(const platform::Machine& m, uint16_t bit) const;
    bool may_go(const platform::Machine& m, uint16_t bit, uint64_t now) const;

    uint64_t shortest_;
    uint16_t held_ = 0;           // buttons whose release is held back
    uint64_t pressed_at_[3] = {}; // by button bit: 1, 2 and 4 at 0, 1 and 2
    Calls calls_;                 // the program's input calls so far
    Calls calls_at_press_[3];     // and at each button's press
};

} // namespace host
