// What the window looks at: which blink phases show on the screen, and
// whether the screen changed since the last present.
#pragma once

#include <cstdint>
#include <vector>

#include "host/host.h"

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

enum class Change { none, phases, content };

// The screen as it was at the last present.
class ScreenWatch {
  public:
    // How what `look` would show differs from the last present: not at
    // all, only in a blink phase, or in what the program put on the screen.
    Change changed(const platform::Machine& m, const TextLook& look) const;
    // The present that was just made.
    void remember(const platform::Machine& m, const TextLook& look);

  private:
    // The fast path of pixel stores leaves `generation` alone, so video
    // memory is compared too.
    bool valid_ = false;
    uint64_t generation_ = 0;
    platform::Display display_ = platform::Display::text;
    int lines_ = 0;
    bool blink_on_ = false, cursor_on_ = false;
    uint8_t page_ = 0;
    uint16_t cursor_ = 0, cursor_shape_ = 0;
    uint32_t rgba_[256] = {};
    std::vector<uint8_t> vram_;
    std::vector<uint8_t> text_;
};

} // namespace host
