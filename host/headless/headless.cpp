// The scripted harness: the program runs against the model with no display,
// and the script's commands are applied at the program's input calls.

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>

#include "app/app.h"
#include "host/headless/player.h"
#include "host/headless/script.h"
#include "host/shared/host.h"

namespace host {

namespace {

class HeadlessHost final : public platform::Host, public ScriptPlayer::Front {
  public:
    HeadlessHost(const Options& options, std::vector<Command> commands)
        : options_(options), player_(std::move(commands), this) {}

    void input(platform::Machine& m, platform::InputCall call) override {
        if (player_.input(m, call) == ScriptPlayer::Step::playing) return;
        std::fprintf(stderr, "vellumark: the script ended while the program was running\n");
        finish(m, 3);
    }

    [[noreturn]] void exit(platform::Machine& m, int status) override {
        if (status == 1 || status == 2) report_failure(m, stdout_, status);
        finish(m, status);
    }

    void write_stdout(const char* bytes, size_t count) override { stdout_.write(bytes, count); }

    [[noreturn]] void fail(platform::Machine& m, int status) override { finish(m, status); }

    void write_file(platform::Machine& m, const Command& cmd) override {
        bool written = false;
        switch (cmd.op) {
        case Op::capture: {
            Frame frame;
            render(m, TextLook{}, &frame);
            written = write_png(cmd.path, frame);
            break;
        }
        case Op::dump_vram:
            written = dump_vram(m, cmd.path);
            break;
        case Op::dump_dac:
            written = dump_dac(m, cmd.path);
            break;
        default:
            written = dump_text(m, cmd.path);
            break;
        }
        if (written) return;
        std::fprintf(stderr, "vellumark: script line %d: cannot write %s\n", cmd.line,
                     cmd.path.c_str());
        finish(m, 4);
    }

    bool open_stdout() { return stdout_.open(options_.dos_stdout); }

  private:
    [[noreturn]] void finish(platform::Machine& m, int status) {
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

    const Options& options_;
    DosStdout stdout_;
    ScriptPlayer player_;
};

} // namespace

bool read_script(const std::string& path, std::vector<Command>* commands, ScriptHeader* header) {
    std::string error;
    bool ok = false;
    if (path == "-") {
        ok = parse_script(std::cin, commands, &error, header);
    } else {
        std::ifstream file(path);
        if (!file)
            error = "cannot read the script " + path;
        else
            ok = parse_script(file, commands, &error, header);
    }
    if (!ok) std::fprintf(stderr, "vellumark: %s\n", error.c_str());
    return ok;
}

void take_recorded_setup(const ScriptHeader& header, Options* options) {
    if (header.has_near_heap) options->near_heap = header.near_heap;
    if (header.has_far_heap) options->far_heap = header.far_heap;
    if (header.has_dac_rule)
        options->dac_rule = header.dac_unchanged ? platform::DacReadIndexRule::unchanged
                                                 : platform::DacReadIndexRule::before_write_index;
}

int run_headless(const Options& given) {
    std::vector<Command> commands;
    ScriptHeader header;
    if (!read_script(given.script, &commands, &header)) return 4;
    // A recording replays on the machine it was made on.
    static Options options = given;
    take_recorded_setup(header, &options);
    HeadlessHost host(options, std::move(commands));
    static platform::Machine machine(&host); // lives until the process ends
    if (!configure_machine(machine, options) || !host.open_stdout()) return 4;
    platform::attach(machine);
    vellumark_main();
}

} // namespace host
