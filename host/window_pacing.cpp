// The model's clocks and the spacing of the window's looks.
#include "host/window_pacing.h"

#include <algorithm>
#include <cmath>

#include "host/window_look.h"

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

TextLook blink_phases(Clock::time_point now) {
    return blink_phases_at(since_power_on_ms(now));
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
    looks_after_input_ = kLooksAfterInput;
    last_activity_ = now;
}

Clock::time_point Pacer::scheduled_look(Clock::time_point now) const {
    const Clock::duration every = idle(now) ? Clock::duration(kIdleLookEvery) : refresh_;
    return std::min(last_look_ + every, look_at_);
}

bool Pacer::look_due(Clock::time_point now, bool redraw, Clock::time_point due) {
    const Clock::time_point earliest = last_present_ + present_gap_;
    const bool soon = looks_after_input_ > 0 || redraw;
    if (soon && now < earliest) {
        // Presents a gap apart: look again as soon as one may be made.
        look_at_ = std::min(look_at_, earliest);
        looks_after_input_ = 0;
    }
    const bool scheduled = now >= scheduled_look(now) || now >= due;
    if (!scheduled && !(soon && now >= earliest)) return false;
    if (looks_after_input_ > 0) --looks_after_input_;
    if (scheduled) {
        last_look_ = now;
        look_at_ = Clock::time_point::max();
    }
    return true;
}

void Pacer::presented(Clock::time_point now, bool content) {
    last_present_ = last_look_ = now;
    look_at_ = Clock::time_point::max();
    if (content) last_activity_ = now;
}

Wait Pacer::wait(Clock::time_point now, bool news, bool presented, bool key_wait,
                 Clock::time_point due) const {
    if (news || presented || looks_after_input_ > 0) return {};
    const Clock::time_point until = std::min(scheduled_look(now), due);
    if (now >= until) return {};
    const bool idle_now = idle(now);
    // Nothing new and nothing to show: a running program gets the rest of
    // the millisecond; one that waits for a key, or an idle one, sleeps
    // until the next look.
    if (!key_wait && !idle_now) return {kPollWaitMs, false};
    const auto ms = std::chrono::ceil<milliseconds>(until - now).count();
    return {static_cast<int>(std::min<int64_t>(ms, kIdleLookEvery.count())), idle_now};
}

} // namespace host
