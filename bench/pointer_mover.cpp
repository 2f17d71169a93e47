// Moves the X pointer as a mouse would, at a steady rate, and writes down
// when each move was sent: the in-use benchmark's input.
//   pointer_mover absolute|relative RATE SECONDS X0 Y0 X1 Y1 [LOG]
// The pointer goes from screen position (X0, Y0) to (X1, Y1) and back, one
// step of 2 pixels a move, RATE moves a second for SECONDS. Each move goes
// through the XTEST extension, as from a device: `absolute` moves to each
// position (the ordinary motion events that an uncaptured pointer gives),
// `relative` by the step to it from the one before (the raw motion that a
// captured pointer reads; the pointer starts wherever it is). LOG
// gets one line a move: the CLOCK_MONOTONIC nanoseconds at which the move
// was sent, and the position.
#include <X11/Xlib.h>
#include <dlfcn.h>
#include <time.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace {

using FakeMotion = int (*)(Display*, int, int, int, unsigned long);
using FakeRelativeMotion = int (*)(Display*, int, int, unsigned long);

long long monotonic_ns() {
    timespec t;
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Move {
    long long at_ns;
    int x, y;
};

// The position of move `i` on the way there and back.
void position(int i, int x0, int y0, int x1, int y1, int* x, int* y) {
    const int dx = x1 - x0, dy = y1 - y0;
    const int length = std::abs(dx) > std::abs(dy) ? std::abs(dx) : std::abs(dy);
    const int steps = length / 2 > 0 ? length / 2 : 1;
    int k = i % (2 * steps);
    if (k > steps) k = 2 * steps - k;
    *x = x0 + dx * k / steps;
    *y = y0 + dy * k / steps;
}

} // namespace

int main(int argc, char** argv) {
    const bool relative = argc > 1 && std::strcmp(argv[1], "relative") == 0;
    if ((argc != 8 && argc != 9) || (!relative && std::strcmp(argv[1], "absolute") != 0)) {
        std::fputs("usage: pointer_mover absolute|relative RATE SECONDS X0 Y0 X1 Y1 [LOG]\n",
                   stderr);
        return 2;
    }
    const double rate = std::atof(argv[2]), seconds = std::atof(argv[3]);
    const int x0 = std::atoi(argv[4]), y0 = std::atoi(argv[5]);
    const int x1 = std::atoi(argv[6]), y1 = std::atoi(argv[7]);
    if (rate <= 0 || seconds <= 0)
        return std::fputs("RATE and SECONDS must be above 0\n", stderr), 2;
    // Xlib's XTEST companion, loaded by name: only its run-time library is
    // installed.
    void* xtst = dlopen("libXtst.so.6", RTLD_NOW);
    const auto fake_motion =
        xtst ? reinterpret_cast<FakeMotion>(dlsym(xtst, "XTestFakeMotionEvent")) : nullptr;
    const auto fake_relative =
        xtst ? reinterpret_cast<FakeRelativeMotion>(dlsym(xtst, "XTestFakeRelativeMotionEvent"))
             : nullptr;
    if (!fake_motion || !fake_relative)
        return std::fputs("no libXtst.so.6 with the XTEST motion calls\n", stderr), 2;
    Display* display = XOpenDisplay(nullptr);
    if (!display) return std::fputs("no X display\n", stderr), 2;

    const long long period = static_cast<long long>(1e9 / rate);
    const int count = static_cast<int>(rate * seconds);
    std::vector<Move> moves;
    moves.reserve(static_cast<size_t>(count));
    const long long start = monotonic_ns();
    for (int i = 0; i < count; ++i) {
        const long long due = start + i * period;
        const timespec at{static_cast<time_t>(due / 1000000000),
                          static_cast<long>(due % 1000000000)};
        while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &at, nullptr) != 0) {
        }
        int x, y, before_x, before_y;
        position(i, x0, y0, x1, y1, &x, &y);
        position(i > 0 ? i - 1 : 0, x0, y0, x1, y1, &before_x, &before_y);
        // Stamped before it is sent: the time to the screen includes the
        // trip to the server.
        moves.push_back({monotonic_ns(), x, y});
        if (relative)
            fake_relative(display, x - before_x, y - before_y, 0);
        else
            fake_motion(display, -1, x, y, 0);
        XSync(display, False);
    }
    XCloseDisplay(display);
    if (argc == 9) {
        FILE* log = std::fopen(argv[8], "w");
        if (!log) return std::fprintf(stderr, "cannot write %s\n", argv[8]), 2;
        for (const Move& m : moves) std::fprintf(log, "%lld %d %d\n", m.at_ns, m.x, m.y);
        std::fclose(log);
    }
    return 0;
}
