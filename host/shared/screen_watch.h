// The watch that the window and the page keep over the screen: whether the
// cursor and the blinking characters show and are on, and which rows
// changed since the last present.
#pragma once

#include <cstdint>

#include "host/shared/host.h"
#include "platform/model/dirty_rows.h"

namespace host {

// `look` as it shows: no blinking in graphics, the cursor only while it is
// shown, the characters' blinking only when some blink. What does not show
// is set to a fixed value, so that it never counts as a change.
TextLook visible_look(const platform::Machine& m, TextLook look);

// What blinks on the screen: the cursor, and characters with attribute bit 7.
struct Blinking {
    bool cursor = false, characters = false;
};
Blinking blinking(const platform::Machine& m);

// Whether the cursor and the blinking characters are on `ms` milliseconds
// after power-on: the cursor blinks at
// about 1.9 Hz, characters with attribute bit 7 at half that rate, each on
// for the first half of its period.
TextLook blink_at_ms(long long ms);
// Milliseconds from `ms` until the cursor or the characters next turn on or
// off, of those that blink, or -1 when neither does.
long long until_blink_change(long long ms, Blinking blinks);

enum class Change { none, blink, content };

// The rows that changed since the last present: those the model marked (the
// program's stores, or all of them after a mode set or a DAC change), and
// the blinking, which is the front end's: the cursor's row where it was and
// where it is, and every row when the characters turn on or off.
class ScreenWatch {
  public:
    // Takes the model's marks and adds the blinking's rows for `look`; says
    // whether the program changed the screen, or only the blinking.
    Change take_changes(platform::Machine& m, const TextLook& look, platform::DirtyRows* rows);

  private:
    bool blink_on_ = true, cursor_on_ = false;
    uint8_t page_ = 0;
    uint16_t cursor_ = 0, cursor_shape_ = 0;
};

} // namespace host
