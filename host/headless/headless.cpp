// The scripted harness: the program runs against the model with no display,
// and the script's commands are applied at the program's input calls.

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <fstream>
#include <iostream>

#include "app/app.h"
#include "host/headless/gif_clock.h"
#include "host/headless/script.h"
#include "host/shared/host.h"

namespace host {

namespace {

class HeadlessHost final : public platform::Host {
  public:
    HeadlessHost(const Options& options, std::vector<Command> commands)
        : options_(options), commands_(std::move(commands)) {}

    void input(platform::Machine& m, platform::InputCall call) override {
        // The screen changes only between input calls: what it showed since
        // the last one goes into the GIF before the script goes on. A poll
        // takes its time after that.
        if (!gif_.look(m)) gif_failed(m);
        if (call == platform::InputCall::key_status || call == platform::InputCall::key_wait)
            gif_.poll();
        if (call == platform::InputCall::key_status && passes_left_ > 0) --passes_left_;
        // A program waiting for a key makes no passes: go on with the script.
        if (call == platform::InputCall::key_wait && m.keyboard.empty()) passes_left_ = 0;
        bool applied = false;
        for (;;) {
            feed_keys(m);
            if (waiting_for_keys(m) || passes_left_ > 0) return;
            if (next_ == commands_.size()) {
                // Out of commands: the program goes on to its next input call,
                // where the run ends.
                if (applied && !(call == platform::InputCall::key_wait && m.keyboard.empty()))
                    return;
                std::fprintf(stderr, "vellumark: the script ended while the program was running\n");
                finish(m, 3);
            }
            apply(m, commands_[next_++]);
            applied = true;
        }
    }

    [[noreturn]] void exit(platform::Machine& m, int status) override {
        if (status == 1 || status == 2) report_failure(m, stdout_, status);
        finish(m, status);
    }

    void write_stdout(const char* bytes, size_t count) override { stdout_.write(bytes, count); }

    bool open_stdout() { return stdout_.open(options_.dos_stdout); }

    // --gif: the whole run, from the program's first input call.
    bool start_gif() {
        if (options_.gif.empty() || gif_.start(options_.gif)) return true;
        std::fprintf(stderr, "vellumark: cannot write the GIF %s\n", options_.gif.c_str());
        return false;
    }

  private:
    [[noreturn]] void gif_failed(platform::Machine& m) {
        std::fprintf(stderr, "vellumark: cannot write the GIF %s\n", gif_.path().c_str());
        gif_.abandon();
        finish(m, 4);
    }

    [[noreturn]] void finish(platform::Machine& m, int status) {
        // A run that ends while recording leaves a whole file.
        if (gif_.recording() && !gif_.finish(m)) {
            std::fprintf(stderr, "vellumark: cannot write the GIF %s\n", gif_.path().c_str());
            gif_.abandon();
            status = 4;
        }
        if (!options_.exit_dump.empty() && !write_exit_dump(m, options_.exit_dump)) {
            std::fprintf(stderr, "vellumark: cannot write the exit dump %s.*\n",
                         options_.exit_dump.c_str());
            status = 4;
        }
        if (m.trace) std::fclose(m.trace);
        m.trace = nullptr;
        stdout_.close();
        std::_Exit(status);
    }

    // Keys of `key` and `type` go into the BIOS buffer as it has room.
    void feed_keys(platform::Machine& m) {
        while (!pending_keys_.empty() && !m.keyboard.full()) {
            m.keyboard.store(pending_keys_.front());
            pending_keys_.pop_front();
        }
    }

    bool waiting_for_keys(const platform::Machine& m) const {
        // An extended key is read when DOS has handed over its second code too.
        return !pending_keys_.empty() || m.keyboard.reads < keys_target_ || m.dos.pending_scan >= 0;
    }

    void apply(platform::Machine& m, const Command& cmd) {
        switch (cmd.op) {
        case Op::key:
        case Op::type:
            for (uint16_t k : cmd.keys) pending_keys_.push_back(k);
            keys_target_ = m.keyboard.reads + pending_keys_.size() +
                           static_cast<uint32_t>((m.keyboard.tail - m.keyboard.head) & 15);
            break;
        case Op::move:
            move(m, cmd);
            break;
        case Op::press:
            m.mouse.buttons |= cmd.button;
            break;
        case Op::release:
            m.mouse.buttons &= static_cast<uint16_t>(~cmd.button);
            break;
        case Op::passes:
            passes_left_ = cmd.count;
            break;
        case Op::capture: {
            Frame frame;
            render(m, TextLook{}, &frame);
            check(m, write_png(cmd.path, frame), cmd);
            break;
        }
        case Op::dump_vram:
            check(m, dump_vram(m, cmd.path), cmd);
            break;
        case Op::dump_dac:
            check(m, dump_dac(m, cmd.path), cmd);
            break;
        case Op::dump_text:
            check(m, dump_text(m, cmd.path), cmd);
            break;
        case Op::gif_start:
            if (gif_.recording()) script_error(m, cmd, "a GIF is being recorded already");
            if (!gif_.start(cmd.path) || !gif_.look(m)) {
                gif_.abandon();
                check(m, false, cmd);
            }
            break;
        case Op::at:
            // The program sees no difference; the GIF's clock takes it.
            gif_.pace(cmd.count);
            break;
        case Op::gif_stop:
            if (!gif_.recording()) script_error(m, cmd, "no GIF is being recorded");
            if (!gif_.stop(m)) gif_failed(m);
            break;
        }
    }

    // The driver's counters hold what moved since the program last read
    // them, in 16 bits: a sum they cannot hold would wrap.
    void move(platform::Machine& m, const Command& cmd) {
        const long x = long{m.mouse.motion_x} + cmd.dx, y = long{m.mouse.motion_y} + cmd.dy;
        if (x < -32768 || x > 32767 || y < -32768 || y > 32767) {
            std::fprintf(stderr,
                         "vellumark: script line %d: the mouse driver's counters cannot hold "
                         "%ld %ld (the motion since the program last read them)\n",
                         cmd.line, x, y);
            finish(m, 4);
        }
        m.mouse.move(cmd.dx, cmd.dy);
    }

    [[noreturn]] void script_error(platform::Machine& m, const Command& cmd, const char* why) {
        std::fprintf(stderr, "vellumark: script line %d: %s\n", cmd.line, why);
        finish(m, 4);
    }

    void check(platform::Machine& m, bool written, const Command& cmd) {
        if (written) return;
        std::fprintf(stderr, "vellumark: script line %d: cannot write %s\n", cmd.line,
                     cmd.path.c_str());
        finish(m, 4);
    }

    const Options& options_;
    DosStdout stdout_;
    std::vector<Command> commands_;
    size_t next_ = 0;
    HarnessGif gif_;
    std::deque<uint16_t> pending_keys_;
    uint64_t keys_target_ = 0;
    long passes_left_ = 0;
};

bool read_script(const std::string& path, std::vector<Command>* commands) {
    std::string error;
    bool ok = false;
    if (path == "-") {
        ok = parse_script(std::cin, commands, &error);
    } else {
        std::ifstream file(path);
        if (!file)
            error = "cannot read the script " + path;
        else
            ok = parse_script(file, commands, &error);
    }
    if (!ok) std::fprintf(stderr, "vellumark: %s\n", error.c_str());
    return ok;
}

} // namespace

int run_headless(const Options& options) {
    std::vector<Command> commands;
    if (!read_script(options.script, &commands)) return 4;
    HeadlessHost host(options, std::move(commands));
    static platform::Machine machine(&host); // lives until the process ends
    if (!configure_machine(machine, options) || !host.open_stdout() || !host.start_gif()) return 4;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
