// What the window looks at: which blink phases show on the screen, and
// which of its rows changed since the last look.
#pragma once

#include <cstdint>

#include "host/host.h"
#include "platform/model/dirty_rows.h"

namespace host {

// The blink phases that show: none in graphics, the cursor's only while it
// is shown, the characters' only when some blink. Phases that do not show
// are set to a fixed value, so that they never count as a change.
TextLook visible_look(const platform::Machine& m, TextLook phases);

// Which blink phases show: the cursor's, and the characters'.
struct Blinking {
    bool cursor = false, characters = false;
};
Blinking blinking(const platform::Machine& m);

// The blink phases `ms` milliseconds after power-on: the cursor blinks at
// about 1.9 Hz, characters with attribute bit 7 at half that rate, each on
// for the first half of its period.
TextLook blink_phases_at(long long ms);
// Milliseconds from `ms` to the next turn of a phase that blinks, or -1 when
// neither does.
long long until_blink_change(long long ms, Blinking blinks);

enum class Change { none, phases, content };

// The rows that changed since the last look: those the model marked (the
// program's stores, or all of them after a mode set or a DAC change), and
// the blinking, which is the front end's: the cursor's row where it was and
// where it is, and every row when the characters' phase turns.
class ScreenWatch {
  public:
    // Takes the model's marks and adds the blinking's rows for `look`; says
    // whether the program changed the screen, or only a blink phase.
    Change take(platform::Machine& m, const TextLook& look, platform::DirtyRows* rows);

  private:
    bool blink_on_ = true, cursor_on_ = false;
    uint8_t page_ = 0;
    uint16_t cursor_ = 0, cursor_shape_ = 0;
};

} // namespace host
