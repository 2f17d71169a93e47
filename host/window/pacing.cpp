// The model's clocks and the spacing of the window's checks of the screen.
#include "host/window/pacing.h"

#include <algorithm>
#include <cmath>

#include "host/shared/screen_watch.h"

namespace host {

namespace {

using std::chrono::milliseconds;

// The VGA's 400-line timing: a 25.175 MHz dot clock, 800 dots a line and
// 449 lines a frame (70.09 Hz), two of them in vertical retrace.
constexpr double kFrameSeconds = 800.0 * 449 / 25.175e6;
constexpr double kRetraceSeconds = 800.0 * 2 / 25.175e6;
const Clock::time_point kPowerOn = Clock::now();

long long since_power_on_ms(Clock::time_point now) {
    return std::chrono::duration_cast<milliseconds>(now - kPowerOn).count();
}

// How long one poll of the running program may wait for a host event.
constexpr int kPollWaitMs = 1;

} // namespace

bool retrace_now() {
    const double t = std::chrono::duration<double>(Clock::now() - kPowerOn).count();
    return std::fmod(t, kFrameSeconds) < kRetraceSeconds;
}

TextLook blink_at(Clock::time_point now) {
    return blink_at_ms(since_power_on_ms(now));
}

Clock::time_point next_blink_change(Clock::time_point now, bool cursor, bool characters) {
    const long long ms = since_power_on_ms(now);
    const long long until = until_blink_change(ms, Blinking{cursor, characters});
    if (until < 0) return Clock::time_point::max();
    return kPowerOn + milliseconds(ms + until);
}

void Pacer::set_refresh(Clock::duration refresh) {
    refresh_ = refresh;
    const auto frame =
        std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(kFrameSeconds));
    present_gap_ = std::min(refresh, frame) / 2;
}

void Pacer::input_arrived(Clock::time_point now) {
    checks_after_input_ = kChecksAfterInput;
    last_activity_ = now;
}

Clock::time_point Pacer::scheduled_check(Clock::time_point now) const {
    const Clock::duration every = idle(now) ? Clock::duration(kIdleCheckEvery) : refresh_;
    return std::min(last_check_ + every, check_at_);
}

bool Pacer::check_due(Clock::time_point now, bool redraw, Clock::time_point due) {
    const Clock::time_point earliest = last_present_ + present_gap_;
    const bool soon = checks_after_input_ > 0 || redraw;
    if (soon && now < earliest) {
        // Presents a gap apart: check again as soon as one may be made.
        check_at_ = std::min(check_at_, earliest);
        checks_after_input_ = 0;
    }
    const bool scheduled = now >= scheduled_check(now) || now >= due;
    if (!scheduled && !(soon && now >= earliest)) return false;
    if (checks_after_input_ > 0) --checks_after_input_;
    if (scheduled) {
        last_check_ = now;
        check_at_ = Clock::time_point::max();
    }
    return true;
}

void Pacer::presented(Clock::time_point now, bool content) {
    last_present_ = last_check_ = now;
    check_at_ = Clock::time_point::max();
    if (content) last_activity_ = now;
}

Wait Pacer::wait(Clock::time_point now, bool reached_model, bool presented, bool key_wait,
                 Clock::time_point due) const {
    if (reached_model || presented || checks_after_input_ > 0) return {};
    const Clock::time_point until = std::min(scheduled_check(now), due);
    if (now >= until) return {};
    const bool idle_now = idle(now);
    // Nothing new and nothing to show: a running program gets the rest of
    // the millisecond; one that waits for a key, or an idle one, sleeps
    // until the next check.
    if (!key_wait && !idle_now) return {kPollWaitMs, false};
    const auto ms = std::chrono::ceil<milliseconds>(until - now).count();
    return {static_cast<int>(std::min<int64_t>(ms, kIdleCheckEvery.count())), idle_now};
}

} // namespace host
