// The page's host: runs the program on the model and does its work at the
// program's input calls. While the program polls and nothing happens, it
// waits for the page's next input event or the next blink of the text
// cursor, and the browser gets on with its own work meanwhile.
#include <memory>

#include "app/app.h"
#include "host/headless/player.h"
#include "host/shared/cp437.h"
#include "host/shared/recording.h"
#include "host/web/packed_commands.h"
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

// While a recording plays, the page yields to the browser this often, so
// that it shows the screens and takes its events.
constexpr double kPlayYieldMs = 15;

class WebHost final : public platform::Host, public host::ScriptPlayer::Front {
  public:
    // The run is to play these commands first, at their pace.
    void play(std::vector<host::Command> commands) {
        commands_ = std::move(commands);
        next_command_ = 0;
        player_ = std::make_unique<host::ScriptPlayer>(this);
    }

    bool next_command(platform::Machine&, host::Command* command) override {
        if (next_command_ == commands_.size()) return false;
        *command = commands_[next_command_++];
        return true;
    }

    void input(platform::Machine& m, platform::InputCall call) override {
        recorder_.before(m);
        if (player_)
            play_input(m, call);
        else
            run_input(m, call);
        after_input(m, call);
    }

    // `at MS`: the program waits inside this input call until the pace says
    // the next command is due; the first `at` is due at once.
    void pace(platform::Machine& m, long ms) override {
        if (!paced_) {
            paced_ = true;
            pace_origin_ = now_ms() - static_cast<double>(ms);
            return;
        }
        for (double left = pace_origin_ + static_cast<double>(ms) - now_ms(); left > 0;
             left = pace_origin_ + static_cast<double>(ms) - now_ms()) {
            screen_.present_changes(m, now_ms());
            drop_events();
            wait_for_input(left < 50 ? left : 50);
            last_yield_ = now_ms();
        }
    }

    [[noreturn]] void fail(platform::Machine& m, int status) override { exit(m, status); }

  private:
    // The recorder's look after the call, out of line: the functions that
    // can be on the stack during a wait grow with what they hold (Asyncify).
    [[gnu::noinline]] void after_input(const platform::Machine& m, platform::InputCall call) {
        recorder_.after(m, call, now_ms() - started_);
        give_text();
        // The Record control's presses in this call's events come after them.
        for (int n = input_.take_record_presses(); n > 0; --n) toggle_recording();
    }

    // The recording's lines so far to the page.
    [[gnu::noinline]] void give_text() {
        const std::string text = recorder_.take_text();
        if (!text.empty()) record_text(text);
    }

    // A press of the Record control starts a recording or ends it.
    [[gnu::noinline]] void toggle_recording() {
        if (recorder_.recording()) return end_recording();
        host::RecordingSetup setup{"page", utc_date()};
        recorder_.start(setup, now_ms() - started_);
        give_text();
    }

    [[gnu::noinline]] void end_recording() {
        if (!recorder_.recording()) return;
        recorder_.stop(now_ms() - started_);
        give_text();
        record_end();
    }

    // The user's input waits until the recording has played; the Record
    // control's presses count.
    void drop_events() {
        Event e;
        while (next_event(&e))
            if (e.type == EventType::record) toggle_recording();
    }

    void play_input(platform::Machine& m, platform::InputCall call) {
        drop_events();
        const bool over = player_->input(m, call) == host::ScriptPlayer::Step::ended;
        if (over || player_->finished()) {
            player_.reset();
            played();
        }
        const double now = now_ms();
        screen_.present_changes(m, now);
        if (now - last_yield_ >= kPlayYieldMs) {
            wait_for_input(0);
            last_yield_ = now_ms();
        }
    }

    void run_input(platform::Machine& m, platform::InputCall call) {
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

  public:
    [[noreturn]] void exit(platform::Machine& m, int status) override {
        m.exit_status = status;
        end_recording();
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

    host::Recorder recorder_;
    std::unique_ptr<host::ScriptPlayer> player_; // while a recording plays
    std::vector<host::Command> commands_;        // the recording it plays
    size_t next_command_ = 0;
    bool paced_ = false; // its first `at` has come
    double pace_origin_ = 0;
    double last_yield_ = 0;
    double started_ = now_ms();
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
    uint32_t near_heap = platform::kDefaultNearHeap, far_heap = platform::kDefaultFarHeap;
    // A recording opened to play, on the machine it was made on.
    if (const std::string packed = web::recording_to_play(); !packed.empty()) {
        std::vector<host::Command> commands;
        std::string error;
        host::ScriptHeader header;
        if (!web::unpack_recording(packed, &header, &commands, &error)) {
            web::refuse_recording(error);
            web::halt();
        }
        if (header.has_near_heap) near_heap = header.near_heap;
        if (header.has_far_heap) far_heap = header.far_heap;
        if (header.has_dac_rule && header.dac_unchanged)
            machine.vga.dac.rule = platform::DacReadIndexRule::unchanged;
        host.play(std::move(commands));
    }
    machine.near_heap.reset(near_heap);
    machine.far_heap.reset(far_heap);
    platform::attach(machine);
    web::announce_keys();
    vellumark_main();
}
