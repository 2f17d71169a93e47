// The scripted harness: the program runs against the model with no display,
// and the script's commands are applied at the program's input calls.

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "app/app.h"
#include "host/headless/gif_clock.h"
#include "host/headless/player.h"
#include "host/headless/script.h"
#include "host/shared/host.h"
#include "host/shared/signals.h"

namespace host {

namespace {

class HeadlessHost final : public platform::Host, public ScriptPlayer::Front {
  public:
    HeadlessHost(const Options& options, std::unique_ptr<ScriptReader> script)
        : options_(options), script_(std::move(script)), player_(this) {}

    void input(platform::Machine& m, platform::InputCall call) override {
        check_run(m);
        // The screen changes only between input calls: what it showed since
        // the last one goes into the GIF before the script goes on. A poll
        // takes its time after that.
        if (!gif_.look(m)) gif_failed(m);
        if (call == platform::InputCall::key_status || call == platform::InputCall::key_wait)
            gif_.poll();
        if (player_.input(m, call) == ScriptPlayer::Step::playing) return;
        if (ended_line_)
            std::fprintf(stderr,
                         "vellumark: script line %d: `ended`, but the program was still "
                         "running\n",
                         ended_line_);
        else
            std::fprintf(stderr, "vellumark: the script ended while the program was running\n");
        finish(m, 3);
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

    // --gif: the whole run, from the program's first input call.
    bool start_gif() {
        if (options_.gif.empty() || gif_.start(options_.gif)) return true;
        std::fprintf(stderr, "vellumark: cannot write the GIF %s: %s\n", options_.gif.c_str(),
                     gif_.why().c_str());
        return false;
    }

    [[noreturn]] void fail(platform::Machine& m, int status) override { finish(m, status); }

    // The next command for the running program; false once the script has
    // ended or has reached `ended`.
    bool next_command(platform::Machine& m, Command* command) override {
        if (stopped_) return false;
        if (read_command(m, command) && command->op != Op::ended) return true;
        if (command->op == Op::ended) ended_line_ = command->line;
        stopped_ = true;
        return false;
    }

    // The program sees no difference; the GIF's clock takes the pace.
    void pace(platform::Machine&, long ms) override { gif_.pace(ms); }

    void write_file(platform::Machine& m, const Command& cmd) override {
        switch (cmd.op) {
        case Op::capture:
            check(m, write_capture(m, cmd.path, &why_), cmd);
            break;
        case Op::dump_vram:
            check(m, dump_vram(m, cmd.path, &why_), cmd);
            break;
        case Op::dump_dac:
            check(m, dump_dac(m, cmd.path, &why_), cmd);
            break;
        case Op::gif_start:
            if (gif_.recording()) script_error(m, cmd, "a GIF is being recorded already");
            if (!gif_.start(cmd.path) || !gif_.look(m)) {
                why_ = gif_.why();
                gif_.abandon();
                check(m, false, cmd);
            }
            break;
        case Op::gif_stop:
            if (!gif_.recording()) script_error(m, cmd, "no GIF is being recorded");
            if (!gif_.stop(m)) gif_failed(m);
            break;
        default:
            check(m, dump_text(m, cmd.path, &why_), cmd);
            break;
        }
    }

  private:
    static platform::Machine& attached_machine() { return platform::attached(); }

    // A signal that ends the run, or a trace that could not be written
    // (but for a pipe whose reader went away, as above), ends it here.
    void check_run(platform::Machine& m) {
        if (end_signal()) finish(m, 128 + end_signal());
        if (m.trace_failed && m.trace_errno != EPIPE) finish(m, 4);
    }

    // The next line's command: false at the script's end.
    bool read_command(platform::Machine& m, Command* command) {
        std::string error;
        command->op = Op::key;
        const ScriptReader::Result result = script_->next(command, &error);
        if (!recorded_setup_checked(*script_, result, options_, &setup_checked_)) finish(m, 4);
        switch (result) {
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
            if (script_->may_end()) continue;
            std::fprintf(stderr,
                         "vellumark: script line %d: the program had ended before this line "
                         "(lines for after its end follow `ended`, or `may-end`)\n",
                         command.line);
            finish(m, 4);
        }
        stopped_ = true;
        if (!ended_line_) return;
        while (read_command(m, &command)) player_.apply(m, command);
    }

    // Ends the run: the exit dump once the program has ended, the trace and
    // DOS's standard output closed; a file that could not be written turns
    // the status into 4 (a signal's status stays).
    [[noreturn]] void finish(platform::Machine& m, int status) {
        auto failed = [&](const std::string& message) {
            std::fprintf(stderr, "vellumark: %s\n", message.c_str());
            if (status < 128) status = 4;
        };
        // A run that ends while recording, however it ends, leaves a whole file.
        if (gif_.recording() && !gif_.finish(m)) {
            failed("cannot write the GIF " + gif_.path() + ": " + gif_.why());
            gif_.abandon();
        }
        std::string why;
        if (program_ended_ && !options_.exit_dump.empty() &&
            !write_exit_dump(m, options_.exit_dump, &why))
            failed("cannot write the exit dump " + why);
        const std::string trace = close_trace(m, options_.trace);
        if (!trace.empty()) failed(trace);
        if (!stdout_.close()) failed(stdout_.failure());
        std::_Exit(status);
    }

    [[noreturn]] void gif_failed(platform::Machine& m) {
        std::fprintf(stderr, "vellumark: cannot write the GIF %s: %s\n", gif_.path().c_str(),
                     gif_.why().c_str());
        gif_.abandon();
        finish(m, 4);
    }

    [[noreturn]] void script_error(platform::Machine& m, const Command& cmd, const char* why) {
        std::fprintf(stderr, "vellumark: script line %d: %s\n", cmd.line, why);
        finish(m, 4);
    }

    void check(platform::Machine& m, bool written, const Command& cmd) {
        if (written) return;
        std::fprintf(stderr, "vellumark: script line %d: cannot write %s: %s\n", cmd.line,
                     cmd.path.c_str(), why_.c_str());
        finish(m, 4);
    }

    const Options& options_;
    DosStdout stdout_;
    std::unique_ptr<ScriptReader> script_;
    ScriptPlayer player_;
    bool setup_checked_ = false; // a recording's header against the machine
    bool stopped_ = false;       // no more commands for the running program
    int ended_line_ = 0;         // the line of `ended`, once read
    bool program_ended_ = false;
    std::string why_; // why a file could not be written
    HarnessGif gif_;
};

} // namespace

int run_headless(const Options& given) {
    catch_end_signals();
    int status = 0;
    std::unique_ptr<ScriptReader> script = open_script(given.script, &status);
    if (!script) return status;
    // A recording replays on the machine it was made on.
    static Options options = given;
    take_recorded_setup(script->header(), &options);
    static HeadlessHost host(options, std::move(script));
    static platform::Machine machine(&host); // lives until the process ends
    if (!configure_machine(machine, options) || !host.open_stdout() || !host.start_gif()) return 4;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
