// A front end for the recorder's round trip: it drives the program through
// the machine at chosen input calls, as the window and the page do, and in
// the ways a user's input lands: two keys typed ahead at once, motion split
// between the driver's two reads of a pass, motion set outright (as the
// seamless mouse sets it), a drag, a quick click, a held button, keys
// given at a mouse call, an extended key. Every change goes through the
// recorder; screenshots are captures with their names in the recording.
//   record_driver DOS_DIR RECORDING
// writes RECORDING, the captures and the exit dump driver-exit.* in the
// working directory and ends with the program's status.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/app.h"
#include "host/shared/host.h"
#include "host/shared/recording.h"

namespace {

using platform::InputCall;
using platform::Machine;

class Driver final : public platform::Host {
  public:
    explicit Driver(std::FILE* out) : out_(out) {}

    void input(Machine& m, InputCall call) override {
        recorder_.before(m);
        ++calls_;
        act(m, call);
        recorder_.after(m, call, static_cast<double>(calls_) / 4);
        std::fputs(recorder_.take_text().c_str(), out_);
    }

    [[noreturn]] void exit(Machine& m, int status) override {
        recorder_.stop(static_cast<double>(calls_) / 4);
        std::fputs(recorder_.take_text().c_str(), out_);
        std::fclose(out_);
        std::string why;
        if (!host::write_exit_dump(m, "driver-exit", &why)) status = 4;
        std::_Exit(status);
    }

    void start() { recorder_.start({"test", "2027-01-01T00:00:00Z"}, 0); }

  private:
    void shot(const Machine& m, const char* name) {
        host::Frame frame;
        host::render(m, host::TextLook{}, &frame);
        if (!host::write_png(name, frame)) std::_Exit(5);
        recorder_.capture(name);
    }

    void act(Machine& m, InputCall call) {
        if (m.vga.display != platform::Display::graphics) return menu(m, call);
        if (call == InputCall::key_status) {
            ++pass_;
            mouse_in_pass_ = 0;
        }
        if (call == InputCall::mouse) ++mouse_in_pass_;
        const bool first_mouse = call == InputCall::mouse && mouse_in_pass_ == 1;
        const bool second_mouse = call == InputCall::mouse && mouse_in_pass_ == 2;
        const bool poll = call == InputCall::key_status;
        auto& mouse = m.mouse;
        // Onto "LOAD RAW", split between the pass's two driver calls.
        if (pass_ == 2 && first_mouse) mouse.move(-30, 150);
        if (pass_ == 2 && second_mouse) mouse.move(-21, 128);
        if (pass_ == 4 && poll) shot(m, "driver-2-pointer.png");
        // Pressed there, then dragged while held, released at a poll.
        if (pass_ == 6 && second_mouse) mouse.buttons |= 1;
        if (pass_ >= 7 && pass_ <= 12 && call == InputCall::mouse) mouse.move(1, 0);
        if (pass_ == 10 && poll) shot(m, "driver-3-drag.png");
        if (pass_ == 14 && poll) mouse.buttons &= ~1;
        // Set outright onto the line tool, then a quick click on it.
        if (pass_ == 16 && poll) {
            mouse.motion_x = static_cast<int16_t>(mouse.motion_x + 44);
            mouse.motion_y = static_cast<int16_t>(mouse.motion_y - 103);
        }
        if (pass_ == 18 && poll) mouse.buttons |= 1;
        if (pass_ == 19 && first_mouse) mouse.buttons &= ~1;
        if (pass_ == 22 && poll) shot(m, "driver-4-line-tool.png");
        // Into the frame window; the right button held there.
        if (pass_ == 24 && second_mouse) mouse.move(420, -150);
        if (pass_ == 26 && first_mouse) mouse.move(1, 1);
        if (pass_ == 28 && first_mouse) mouse.buttons |= 2;
        if (pass_ == 32 && poll) shot(m, "driver-5-held.png");
        if (pass_ == 36 && second_mouse) mouse.buttons &= ~2;
        // Keys at a mouse call: a letter, Ctrl+C and F1; then ESC.
        if (pass_ == 38 && first_mouse) {
            m.keyboard.store(0x1E61);
            m.keyboard.store(0x2E03);
            m.keyboard.store(0x3B00);
        }
        if (pass_ == 42 && poll) shot(m, "driver-6-keys.png");
        if (pass_ == 46 && second_mouse) m.keyboard.store(0x011B);
    }

    // In the menu: Down and Up typed ahead at once, then Enter at the next wait.
    void menu(Machine& m, InputCall call) {
        if (call != InputCall::key_wait) return;
        if (menu_step_ == 0) {
            shot(m, "driver-1-menu.png");
            m.keyboard.store(0x5000);
            m.keyboard.store(0x4800);
        } else if (menu_step_ == 3 && m.keyboard.empty()) {
            m.keyboard.store(0x1C0D);
        }
        ++menu_step_;
    }

    std::FILE* out_;
    host::Recorder recorder_;
    long calls_ = 0;
    int menu_step_ = 0;
    int pass_ = 0;
    int mouse_in_pass_ = 0;
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 4;
    std::FILE* out = std::fopen(argv[2], "w");
    if (!out) return 4;
    static Driver driver(out);
    static Machine machine(&driver);
    machine.dos.current_directory = argv[1];
    driver.start();
    platform::attach(machine);
    vellumark_main();
}
