// The page's host: runs the program on the model and does its work at the
// program's input calls. While the program polls and nothing happens, it
// waits for the page's next input event or the next blink of the text
// cursor, and the browser gets on with its own work meanwhile.
#include "app/app.h"
#include "host/shared/cp437.h"
#include "host/web/web.h"

namespace web {

namespace {

// After input, the next few passes check the screen for its effect
// before the front end waits again.
constexpr int kChecksAfterInput = 4;
// Waits while the user is busy, and once nothing came for a while.
constexpr double kBusyWaitMs = 50;
constexpr double kRestingWaitMs = 1000;
constexpr double kRestingAfterMs = 1000;

// The active page's 25 rows as Unicode, one line each, without trailing blanks.
std::vector<uint16_t> text_lines(const platform::Machine& m) {
    std::vector<uint16_t> text;
    const int page = m.video.active_page;
    for (int row = 0; row < 25; ++row) {
        const size_t start = text.size();
        size_t end = start;
        for (int col = 0; col < 80; ++col) {
            const uint8_t ch = platform::text_cell_char(m, page, col, row);
            text.push_back(ch == 0 ? uint16_t{' '} : cp437_unicode[ch]);
            if (text.back() != ' ') end = text.size();
        }
        text.resize(end);
        text.push_back('\n');
    }
    return text;
}

class WebHost final : public platform::Host {
  public:
    void input(platform::Machine& m, platform::InputCall call) override {
        using platform::InputCall;
        input_.program_called(call);
        bool reached_model = false;
        if (call == InputCall::key_status) {
            count_pass(static_cast<double>(++passes_));
            if (checks_left_ > 0) --checks_left_;
            if (input_.pass(m)) reached_model = noted();
        }
        reached_model |= take_events(m, call);
        if (call == InputCall::mouse) {
            input_.follow_host_pointer(m);
            return;
        }
        if (call == InputCall::key_read) return;
        const double now = now_ms();
        const bool presented = screen_.present_changes(m, now);
        if (call == InputCall::key_wait && m.keyboard.empty()) {
            // The program waits for a key: until an event or the next blink.
            wait(m, call, screen_.until_blink(m, now));
            return;
        }
        if (!reached_model && !presented && checks_left_ == 0 && !input_.holding())
            wait(m, call, idle_wait(m, now));
    }

    [[noreturn]] void exit(platform::Machine& m, int status) override {
        m.exit_status = status;
        screen_.present_final(m);
        finish(status, text_lines(m));
        halt();
    }

  private:
    // A program waiting for a key makes no passes: a held press goes now.
    bool take_events(platform::Machine& m, platform::InputCall call) {
        return input_.take_events(m, call != platform::InputCall::key_wait) && noted();
    }

    // Input reached the model: check the screen for its effect before waiting
    // again.
    bool noted() {
        checks_left_ = kChecksAfterInput;
        last_input_ = now_ms();
        return true;
    }

    void wait(platform::Machine& m, platform::InputCall call, double ms) {
        wait_for_input(ms);
        take_events(m, call);
    }

    double idle_wait(const platform::Machine& m, double now) const {
        double ms = now - last_input_ < kRestingAfterMs ? kBusyWaitMs : kRestingWaitMs;
        const double blink = screen_.until_blink(m, now);
        if (blink >= 0 && blink < ms) ms = blink;
        return ms;
    }

    Screen screen_;
    Input input_;
    uint64_t passes_ = 0;
    int checks_left_ = 0;
    double last_input_ = -1e9;
};

} // namespace

} // namespace web

int main() {
    static web::WebHost host;
    static platform::Machine machine(&host);
    machine.near_heap.reset(platform::kDefaultNearHeap);
    machine.far_heap.reset(platform::kDefaultFarHeap);
    platform::attach(machine);
    web::announce_keys();
    vellumark_main();
}
