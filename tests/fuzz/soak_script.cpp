#include "tests/fuzz/soak_script.h"

#include <algorithm>
#include <random>

namespace robustness {

namespace {

// Every key the harness can type except Esc: the named keys, and the
// printable characters ('#' would start a comment in `key`, and a space is
// spelled "space").
const char* const kNamedKeys[] = {"enter", "tab",   "backspace", "space", "up",   "down",
                                  "left",  "right", "home",      "end",   "pgup", "pgdn",
                                  "ins",   "del",   "f1",        "f2",    "f3",   "f4",
                                  "f5",    "f6",    "f7",        "f8",    "f9",   "f10"};
const char* const kButtons[] = {"left", "right", "middle"};

class Events {
  public:
    Events(std::ostream& out, uint64_t seed) : out_(out), random_(seed) {}

    void one() {
        const int kind = pick(0, 99);
        if (kind < 40)
            move();
        else if (kind < 55)
            out_ << "press " << kButtons[pick(0, 2)] << '\n';
        else if (kind < 70)
            out_ << "release " << kButtons[pick(0, 2)] << '\n';
        else if (kind < 95)
            key();
        else
            type();
        // Most events get a pass of their own; some share one.
        const int pace = pick(0, 9);
        if (pace < 5)
            out_ << "passes 1\n";
        else if (pace < 6)
            out_ << "passes " << pick(2, 4) << '\n';
        // Two passes take in a whole pass, which reads the motion counters;
        // after one, the counters may still hold what came before it.
        if (pace == 5) x_ = y_ = Counter{};
    }

  private:
    int pick(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(random_); }

    // What a motion counter of the mouse driver may hold from the moves
    // since the counters were surely read last: the largest and the
    // smallest sum of the latest of them (the driver may have read the
    // earlier ones).
    struct Counter {
        int high = 0, low = 0;
    };

    // Motion of every size the driver's 16-bit counters hold: mostly the
    // small steps of a hand on the mouse, so that the pointer wanders over
    // the buttons, some across the screen, some of any size up to what
    // keeps every sum the counter may hold within its 16 bits.
    int distance(Counter* c) {
        const int lo = -32768 - std::min(c->low, 0), hi = 32767 - std::max(c->high, 0);
        const int size = pick(0, 999);
        int d = 0;
        if (size < 700)
            d = pick(-8, 8);
        else if (size < 850)
            d = pick(-100, 100);
        else if (size < 950)
            d = pick(-1000, 1000);
        else if (size < 998)
            d = pick(lo, hi);
        else
            d = size == 998 ? lo : hi;
        d = std::clamp(d, lo, hi);
        c->high = std::max(c->high, 0) + d;
        c->low = std::min(c->low, 0) + d;
        return d;
    }

    void move() {
        const int dx = distance(&x_);
        out_ << "move " << dx << ' ' << distance(&y_) << '\n';
    }

    void key() {
        if (pick(0, 2) == 0) {
            out_ << "key " << kNamedKeys[pick(0, std::size(kNamedKeys) - 1)] << '\n';
            return;
        }
        char c;
        do c = static_cast<char>(pick(0x21, 0x7E));
        while (c == '#');
        out_ << "key " << c << '\n';
    }

    void type() {
        std::string text;
        const int n = pick(1, 8);
        for (int i = 0; i < n; ++i) text += static_cast<char>(pick(0x20, 0x7E));
        // The line is trimmed: keep a character other than a space last.
        text.back() = static_cast<char>(pick(0x21, 0x7E));
        out_ << "type " << text << '\n';
    }

    std::ostream& out_;
    std::mt19937_64 random_;
    Counter x_, y_;
};

} // namespace

void write_soak_script(std::ostream& out, const SoakPlan& plan) {
    out << "# Soak session: " << plan.events << " random events, seed " << plan.seed << "\n";
    out << "key enter\n";
    out << "dump-vram " << plan.start_dump << '\n';
    Events events(out, plan.seed);
    for (long i = 0; i < plan.events; ++i) events.one();
    out << "# The end: every button up, the pointer into the top-left corner.\n";
    for (const char* b : kButtons) out << "release " << b << '\n';
    out << "passes 2\n";
    // A motion made in the pass in which the pointer changes its shape is
    // dropped; three tries always get one through.
    for (int i = 0; i < 3; ++i) out << "move -30000 -30000\npasses 2\n";
    out << "passes 2\n";
    out << "dump-vram " << plan.end_dump << '\n';
    out << "key esc\n";
}

} // namespace robustness
