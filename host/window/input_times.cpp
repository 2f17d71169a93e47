// The time stamps of pointer motion and of the presents that show it.
#include "host/window/input_times.h"

#include <cstdlib>

namespace host {

namespace {

long long nanoseconds(Clock::time_point t) {
    return std::chrono::duration_cast<std::chrono::nanoseconds>(t.time_since_epoch()).count();
}

} // namespace

void InputTimes::open_from_environment() {
    const char* path = std::getenv("VELLUMARK_INPUT_TIMES");
    if (!path || !*path) return;
    file_ = std::fopen(path, "w");
    if (!file_) std::fprintf(stderr, "vellumark: cannot write the input times to %s\n", path);
}

void InputTimes::motion_arrived(Clock::time_point now, int x, int y) {
    if (file_) arrived_ = {nanoseconds(now), x, y};
}

void InputTimes::mouse_read() {
    if (arrived_.ns < 0) return;
    read_ = arrived_;
    arrived_.ns = -1;
}

void InputTimes::presented(Clock::time_point start, Clock::time_point done) {
    if (read_.ns < 0) return;
    // Each line goes out at once: the window ends the process with _Exit.
    std::fprintf(file_, "%lld %lld %d %d %lld\n", nanoseconds(done), read_.ns, read_.x, read_.y,
                 nanoseconds(start));
    std::fflush(file_);
    read_.ns = -1;
}

} // namespace host
