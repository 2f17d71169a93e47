// The harness's animated GIF: the screen as its captures show it, on a
// clock that the script's pace sets, so that the same script gives the
// same file on any machine.
#pragma once

#include <string>

#include "host/shared/gif.h"

namespace host {

// Without a pace in the script, each poll of the program (a key-status
// call, once per editor pass, or a wait for a key) counts this long.
constexpr long long kPollMs = 20;
// The screen the run ended with stays this long at the GIF's end.
constexpr long long kEndHoldMs = 2000;

class HarnessGif {
  public:
    // The program polled: until the script gives its pace the clock moves on.
    void poll() {
        if (!paced_) now_ms_ += kPollMs;
    }
    // A command came at `ms` after the start: from now on the pace alone
    // sets the clock.
    void pace(long ms);
    bool recording() const { return gif_.recording(); }
    const std::string& path() const { return gif_.path(); }
    const std::string& why() const { return gif_.why(); }
    // Opens the file; the screen goes in at the next look.
    bool start(const std::string& path);
    // Adds the screen if it changed since the last look. False when a
    // write failed.
    bool look(platform::Machine& m);
    // Ends the GIF now; false when a write failed.
    bool stop(platform::Machine& m);
    // The run ended: the last screen stays kEndHoldMs, and the file ends.
    bool finish(platform::Machine& m);
    void abandon() { gif_.abandon(); }

  private:
    GifRecorder gif_;
    Frame frame_;
    bool fresh_ = false; // the next look takes the whole screen
    bool paced_ = false;
    long long now_ms_ = 0;
};

} // namespace host
