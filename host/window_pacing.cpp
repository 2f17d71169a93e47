// The model's clocks and the spacing of the window's looks.
#include "host/window_pacing.h"

#include <algorithm>
#include <cmath>

namespace host {

namespace {

using std::chrono::milliseconds;

// The VGA's 400-line timing: a 25.175 MHz dot clock, 800 dots a line and
// 449 lines a frame (70.09 Hz), two of them in vertical retrace.
constexpr double kFrameSeconds = 800.0 * 449 / 25.175e6;
constexpr double kRetraceSeconds = 800.0 * 2 / 25.175e6;
const Clock::time_point kPowerOn = Clock::now();

// How long one poll of the running program may wait for a host event.
constexpr int kPollWaitMs = 1;
// A program waiting for a key still has the cursor to blink.
constexpr milliseconds kKeyWaitMax(50);

} // namespace

bool retrace_now() {
    const double t = std::chrono::duration<double>(Clock::now() - kPowerOn).count();
    return std::fmod(t, kFrameSeconds) < kRetraceSeconds;
}

TextLook blink_phases(Clock::time_point now) {
    const auto ms = std::chrono::duration_cast<milliseconds>(now - kPowerOn).count();
    return TextLook{9, (ms / 533) % 2 == 0, (ms / 267) % 2 == 0};
}

bool Pacer::look_due(Clock::time_point now, bool redraw) {
    const Clock::time_point earliest = last_present_ + refresh_;
    const bool soon = looks_after_input_ > 0 || redraw;
    if (soon && now < earliest) {
        // At most one present a refresh: look again as soon as one may be made.
        next_look_ = std::min(next_look_, earliest);
        looks_after_input_ = 0;
    }
    const bool due = now >= next_look_ || (soon && now >= earliest);
    if (!due) return false;
    if (looks_after_input_ > 0) --looks_after_input_;
    if (now >= next_look_) next_look_ = now + refresh_;
    return true;
}

void Pacer::presented(Clock::time_point now) {
    last_present_ = now;
    next_look_ = now + refresh_;
}

int Pacer::wait_ms(Clock::time_point now, bool news, bool presented, bool key_wait) const {
    if (key_wait) {
        // The program waits for a key: sleep until an event or the next look.
        const auto wait = std::min<Clock::duration>(next_look_ - now, kKeyWaitMax);
        return std::max(0, static_cast<int>(std::chrono::ceil<milliseconds>(wait).count()));
    }
    // Nothing new and nothing to show: give the host the rest of the millisecond.
    if (!news && !presented && looks_after_input_ == 0 && now < next_look_) return kPollWaitMs;
    return 0;
}

} // namespace host
