// The scripted harness: the program runs against the model with no display,
// and the script's commands are applied at the program's input calls.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <deque>

#include "app/app.h"
#include "host/headless/script.h"
#include "host/shared/host.h"
#include "host/shared/signals.h"

namespace host {

namespace {

class HeadlessHost final : public platform::Host {
  public:
    HeadlessHost(const Options& options, int script) : options_(options), script_(script) {}

    void input(platform::Machine& m, platform::InputCall call) override {
        check_run(m);
        if (call == platform::InputCall::key_status && passes_left_ > 0) --passes_left_;
        // A program waiting for a key makes no passes: go on with the script.
        if (call == platform::InputCall::key_wait && m.keyboard.empty()) passes_left_ = 0;
        bool applied = false;
        for (;;) {
            feed_keys(m);
            if (waiting_for_keys(m) || passes_left_ > 0) return;
            Command command;
            if (!next_command(m, &command)) {
                // Out of commands: the program goes on to its next input call,
                // where the run ends.
                if (applied && !(call == platform::InputCall::key_wait && m.keyboard.empty()))
                    return;
                if (ended_line_)
                    std::fprintf(stderr,
                                 "vellumark: script line %d: `ended`, but the program was still "
                                 "running\n",
                                 ended_line_);
                else
                    std::fprintf(stderr,
                                 "vellumark: the script ended while the program was running\n");
                finish(m, 3);
            }
            apply(m, command);
            applied = true;
        }
    }

    [[noreturn]] void exit(platform::Machine& m, int status) override {
        program_ended_ = true;
        if (status == 1 || status == 2) report_failure(m, stdout_, status);
        after_end(m);
        finish(m, status);
    }

    void write_stdout(const char* bytes, size_t count) override {
        // A pipe whose reader went away takes no more; the run goes on to
        // write its other files and ends with status 4. Any other failure
        // ends it at once.
        if (!stdout_.write(bytes, count) && !stdout_.reader_gone()) finish(attached_machine(), 4);
    }

    bool open_stdout() { return stdout_.open(options_.dos_stdout); }

  private:
    static platform::Machine& attached_machine() { return platform::attached(); }

    // A signal that ends the run, or a trace that could not be written
    // (but for a pipe whose reader went away, as above), ends it here.
    void check_run(platform::Machine& m) {
        if (end_signal()) finish(m, 128 + end_signal());
        if (m.trace_failed && m.trace_errno != EPIPE) finish(m, 4);
    }

    // The next command for the running program; false once the script has
    // ended or has reached `ended`.
    bool next_command(platform::Machine& m, Command* command) {
        if (stopped_) return false;
        if (read_command(m, command) && command->op != Op::ended) return true;
        if (command->op == Op::ended) ended_line_ = command->line;
        stopped_ = true;
        return false;
    }

    // The next line's command: false at the script's end.
    bool read_command(platform::Machine& m, Command* command) {
        std::string error;
        command->op = Op::key;
        switch (script_.next(command, &error)) {
        case ScriptReader::Result::command:
            return true;
        case ScriptReader::Result::end:
            return false;
        case ScriptReader::Result::error:
            std::fprintf(stderr, "vellumark: %s\n", error.c_str());
            finish(m, 4);
        case ScriptReader::Result::interrupted:
            finish(m, 128 + end_signal());
        }
        return false;
    }

    // The program has ended: lines after `ended` write their files from its
    // final state. Lines it did not get to are skipped after `may-end`; any
    // other is a script that expected the program to be running still.
    void after_end(platform::Machine& m) {
        Command command;
        while (!stopped_ && read_command(m, &command)) {
            if (command.op == Op::ended) {
                ended_line_ = command.line;
                break;
            }
            if (script_.may_end()) continue;
            std::fprintf(stderr,
                         "vellumark: script line %d: the program had ended before this line "
                         "(lines for after its end follow `ended`, or `may-end`)\n",
                         command.line);
            finish(m, 4);
        }
        stopped_ = true;
        if (!ended_line_) return;
        while (read_command(m, &command)) apply(m, command);
    }

    // Ends the run: the exit dump once the program has ended, the trace and
    // DOS's standard output closed; a file that could not be written turns
    // the status into 4 (a signal's status stays).
    [[noreturn]] void finish(platform::Machine& m, int status) {
        auto failed = [&](const std::string& message) {
            std::fprintf(stderr, "vellumark: %s\n", message.c_str());
            if (status < 128) status = 4;
        };
        std::string why;
        if (program_ended_ && !options_.exit_dump.empty() &&
            !write_exit_dump(m, options_.exit_dump, &why))
            failed("cannot write the exit dump " + why);
        const std::string trace = close_trace(m, options_.trace);
        if (!trace.empty()) failed(trace);
        if (!stdout_.close()) failed(stdout_.failure());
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
        case Op::capture:
            check(m, write_capture(m, cmd.path, &why_), cmd);
            break;
        case Op::dump_vram:
            check(m, dump_vram(m, cmd.path, &why_), cmd);
            break;
        case Op::dump_dac:
            check(m, dump_dac(m, cmd.path, &why_), cmd);
            break;
        case Op::dump_text:
            check(m, dump_text(m, cmd.path, &why_), cmd);
            break;
        case Op::ended:
        case Op::may_end:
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

    void check(platform::Machine& m, bool written, const Command& cmd) {
        if (written) return;
        std::fprintf(stderr, "vellumark: script line %d: cannot write %s: %s\n", cmd.line,
                     cmd.path.c_str(), why_.c_str());
        finish(m, 4);
    }

    const Options& options_;
    DosStdout stdout_;
    ScriptReader script_;
    bool stopped_ = false; // no more commands for the running program
    int ended_line_ = 0;   // the line of `ended`, once read
    bool program_ended_ = false;
    std::string why_; // why a file could not be written
    std::deque<uint16_t> pending_keys_;
    uint64_t keys_target_ = 0;
    long passes_left_ = 0;
};

// Opens the script: standard input for "-". A regular file is checked
// whole before the run, then read again as it goes; anything else (a pipe,
// a terminal, a device) is read as the run needs it. The descriptor, or -1
// with *status set.
int open_script(const std::string& path, int* status) {
    const bool standard_input = path == "-";
    int fd = standard_input ? 0 : -1;
    while (fd < 0 && (fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) < 0) {
        if (errno == EINTR && !end_signal()) continue;
        *status = errno == EINTR ? 128 + end_signal() : 4;
        std::fprintf(stderr, "vellumark: cannot read the script %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return -1;
    }
    const char* name = standard_input ? "on standard input" : path.c_str();
    struct stat info {};
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "vellumark: cannot read the script %s: %s\n", name,
                     S_ISDIR(info.st_mode) ? "it is a folder" : std::strerror(errno));
        *status = 4;
        return -1;
    }
    if (!S_ISREG(info.st_mode)) return fd;
    const off_t start = lseek(fd, 0, SEEK_CUR);
    ScriptReader whole(fd);
    for (;;) {
        Command command;
        std::string error;
        const ScriptReader::Result r = whole.next(&command, &error);
        if (r == ScriptReader::Result::command) continue;
        if (r == ScriptReader::Result::end) break;
        if (r == ScriptReader::Result::interrupted) {
            *status = 128 + end_signal();
            return -1;
        }
        std::fprintf(stderr, "vellumark: %s\n", error.c_str());
        *status = 4;
        return -1;
    }
    lseek(fd, start, SEEK_SET);
    return fd;
}

} // namespace

int run_headless(const Options& options) {
    catch_end_signals();
    int status = 0;
    const int script = open_script(options.script, &status);
    if (script < 0) return status;
    static HeadlessHost host(options, script);
    static platform::Machine machine(&host); // lives until the process ends
    if (!configure_machine(machine, options) || !host.open_stdout()) return 4;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
