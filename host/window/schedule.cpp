// Taking the host's events and waiting for them.
#include "host/window/schedule.h"

#include <poll.h>

#include "host/shared/signals.h"

namespace host {

namespace {

// Right after a wait found no events, SDL is not asked again for a while,
// and it is asked at least this often, whatever the waits say.
constexpr std::chrono::microseconds kQuietFor(250);
constexpr std::chrono::milliseconds kPumpEvery(4);

} // namespace

void Schedule::open(Clock::duration refresh, int x11_fd) {
    pacer_.set_refresh(refresh);
    x11_fd_ = x11_fd;
}

bool Schedule::take_event(SDL_Event* e) {
    const Clock::time_point now = Clock::now();
    if (now - quiet_since_ >= kQuietFor || now - last_pump_ >= kPumpEvery) {
        SDL_PumpEvents();
        pumped(now);
    }
    return SDL_PeepEvents(e, 1, SDL_GETEVENT, SDL_FIRSTEVENT, SDL_LASTEVENT) > 0;
}

bool Schedule::wait(Clock::time_point now, bool reached_model, bool presented, bool key_wait,
                    Clock::time_point due) {
    const Wait w = pacer_.wait(now, reached_model, presented, key_wait, due);
    if (w.ms <= 0) return false;
    return wait_for_event(w.ms, w.idle);
}

// With X11 the wait is on the display connection itself, which costs one
// system call where SDL's wait costs a dozen. And SDL's own wait sends the
// window a wake-up message for each event it takes in; one that reaches the
// server after the window is gone at the exit fails with BadWindow, on
// which Xlib ends the process with status 1.
bool Schedule::wait_for_event(int ms, bool idle) {
    if (x11_fd_ < 0) {
        SDL_WaitEventTimeout(nullptr, ms); // leaves the event queued
        pumped(Clock::now());
        return true;
    }
    if (idle) {
        // What Xlib has read already would not wake the poll.
        SDL_PumpEvents();
        pumped(Clock::now());
        if (SDL_HasEvents(SDL_FIRSTEVENT, SDL_LASTEVENT)) return true;
    }
    // A signal that ends the run wakes the wait too.
    pollfd waits[2] = {{x11_fd_, POLLIN, 0}, {end_signal_fd(), POLLIN, 0}};
    if (poll(waits, waits[1].fd < 0 ? 1 : 2, ms) > 0)
        quiet_since_ = {}; // something came: ask SDL at once
    else
        quiet_since_ = Clock::now();
    return true;
}

} // namespace host
