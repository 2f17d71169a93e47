// The harness's GIF on the script's clock.
#include "host/headless/gif_clock.h"

#include <algorithm>

namespace host {

void HarnessGif::pace(long ms) {
    paced_ = true;
    // The clock never runs backwards: after three polls (60 ms), a pace of 40 leaves it at 60.
    now_ms_ = std::max(now_ms_, static_cast<long long>(ms));
}

bool HarnessGif::start(const std::string& path) {
    fresh_ = true;
    return gif_.open(path);
}

bool HarnessGif::look(platform::Machine& m) {
    if (!gif_.recording()) return true;
    // Taken even when the whole screen is drawn below, so the next look begins with rows changed
    // after this one.
    platform::DirtyRows rows = platform::take_dirty_rows(m);
    if (fresh_) {
        render(m, TextLook{}, &frame_);
        fresh_ = false;
    } else if (rows.any()) {
        render_rows(m, TextLook{}, &rows, &frame_);
    } else {
        return true;
    }
    return gif_.add(frame_, now_ms_);
}

bool HarnessGif::stop(platform::Machine& m) {
    // A failed look skips the close, and the caller then abandons the recording.
    return look(m) && gif_.close(now_ms_);
}

bool HarnessGif::finish(platform::Machine& m) {
    return look(m) && gif_.close(now_ms_ + kEndHoldMs);
}

} // namespace host
