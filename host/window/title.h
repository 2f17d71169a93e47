// The window's title: the program's name; while a GIF records, that it
// does and for how long; then a notice for a few seconds or, while the
// mouse is captured, how to release it; once the program has ended, its
// exit status and how to close the window.
#pragma once

#include <string>

#include "host/window/effects.h"
#include "host/window/pacing.h"
#include "host/window/window.h"

namespace host {

// A text of title_texts.h with its values filled in, as printf fills them.
std::string title_text(const char* format, ...) __attribute__((format(printf, 1, 2)));

class Title {
  public:
    void attach(Effects* effects) { effects_ = effects; }
    // Shows `text` in the title for a few seconds.
    void notify(const std::string& text, Clock::time_point now);
    void set_captured(bool captured, Clock::time_point now);
    // What the window is doing besides running the program (recording,
    // playing a recording), shown after its name; empty for nothing.
    void set_activity(const std::string& activity, Clock::time_point now);
    // The program ended with `status`: the title says so from now on, and
    // after a start-up error (`dos_folder` not empty) which host folder DOS
    // was in, which a launcher that drops standard error would lose.
    void set_ended(int status, const std::string& dos_folder, Clock::time_point now);
    // A GIF records into the file `name` since `since`; an empty name: none does.
    void set_recording(const std::string& name, Clock::time_point since, Clock::time_point now);
    // Sets the title the moment says: the notice ends on time.
    void update(Clock::time_point now);
    // When the title changes next by itself: the notice's end, the next
    // second of a recording, or never.
    Clock::time_point next_change(Clock::time_point now) const;

  private:
    Effects* effects_ = nullptr;
    bool captured_ = false;
    std::string activity_;
    std::string ended_; // what the title says once the program has ended
    std::string shown_ = kWindowName;
    std::string notice_;
    std::string recording_;
    Clock::time_point recording_since_{};
    Clock::time_point notice_until_{};
};

} // namespace host
