// Ctrl+F7: an animated GIF of what the window shows, written to the file
// as the frames come, at the frame's own size or at the 4:3 picture of the
// window's 4:3 screenshots.
#pragma once

#include <string>

#include "host/shared/gif.h"
#include "host/window/pacing.h"
#include "host/window/window.h"

namespace host {

class WindowRecording {
  public:
    bool active() const { return gif_.recording(); }
    const std::string& path() const { return gif_.path(); }
    // Starts the next vellumark-NNNN.gif in `folder` (made if missing) with
    // `shown`, the screen as the window shows it; gives the notice.
    std::string start(const std::string& folder, bool four_by_three, const Frame& shown,
                      Clock::time_point now);
    // The window shows `frame` from `now` on. Empty, or when a write failed
    // and the recording stopped, the notice that says so.
    std::string presented(const Frame& frame, Clock::time_point now);
    // Ends the file: the last frame shows until `until`; gives the notice.
    std::string stop(Clock::time_point until);

  private:
    bool add(const Frame& frame, Clock::time_point now);
    long long ms(Clock::time_point t) const;

    GifRecorder gif_;
    bool four_by_three_ = false;
    Clock::time_point started_{};
    // 4:3: the last frame at its own size, and as the picture shows it.
    Frame native_, shaped_;
};

// How long a recording has run, as M:SS.
std::string recording_length(Clock::duration length);

} // namespace host
