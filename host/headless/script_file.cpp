// Opening a script file for the harness and the window's playback.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/headless/script.h"
#include "host/shared/host.h"
#include "host/shared/signals.h"

namespace host {

namespace {

// Reads `reader` to its end: false with *status set at an error.
bool check_whole(ScriptReader* reader, int* status) {
    // The commands are thrown away; only the checks made in reading them matter. It stops at the
    // first error, which goes to standard error with status 4.
    for (;;) {
        Command command;
        std::string error;
        const ScriptReader::Result r = reader->next(&command, &error);
        if (r == ScriptReader::Result::command) continue;
        if (r == ScriptReader::Result::end) return true;
        // Ends without a message; the status follows the shell's custom, so SIGINT (2) gives 130.
        if (r == ScriptReader::Result::interrupted) {
            *status = 128 + end_signal();
            return false;
        }
        std::fprintf(stderr, "vellumark: %s\n", error.c_str());
        *status = 4;
        return false;
    }
}

} // namespace

std::unique_ptr<ScriptReader> open_script(const std::string& path, int* status) {
    const bool standard_input = path == "-";
    int fd = standard_input ? 0 : -1;
    // Standard input starts with fd 0 and skips the loop. O_NOCTTY keeps a terminal opened as the
    // script from becoming the controlling one.
    while (fd < 0 && (fd = open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY)) < 0) {
        // A signal that does not end the run only interrupted the open, so it is tried again.
        if (errno == EINTR && !end_signal()) continue;
        *status = errno == EINTR ? 128 + end_signal() : 4;
        std::fprintf(stderr, "vellumark: cannot read the script %s: %s\n", path.c_str(),
                     std::strerror(errno));
        return nullptr;
    }
    const char* name = standard_input ? "on standard input" : path.c_str();
    // Zeroed so that S_ISDIR is false when fstat fails, and the message below then gives errno's
    // reason.
    struct stat info {};
    // A folder opens for reading without an error, so it has to be caught here.
    if (fstat(fd, &info) != 0 || S_ISDIR(info.st_mode)) {
        std::fprintf(stderr, "vellumark: cannot read the script %s: %s\n", name,
                     S_ISDIR(info.st_mode) ? "it is a folder" : std::strerror(errno));
        *status = 4;
        return nullptr;
    }
    auto reader = std::make_unique<ScriptReader>(fd);
    // A pipe or terminal cannot be read twice, so it gets no check beforehand.
    if (!S_ISREG(info.st_mode)) return reader;
    // Not always 0: standard input may be a regular file that was partly read before.
    const off_t start = lseek(fd, 0, SEEK_CUR);
    // A reader of its own, so that the line number, the last `at` and the other state of `reader`
    // are still fresh for the run. Both use the same descriptor and so the same file position.
    ScriptReader whole(fd);
    if (!check_whole(&whole, status)) return nullptr;
    // Without this, `reader` would begin where the check stopped, at the file's end.
    lseek(fd, start, SEEK_SET);
    std::string error;
    switch (reader->start(&error)) {
    case ScriptReader::Result::command:
    // A script with no commands is valid.
    case ScriptReader::Result::end:
        return reader;
    case ScriptReader::Result::interrupted:
        *status = 128 + end_signal();
        return nullptr;
    // Possible even after a good check, when the file changed between the two readings.
    case ScriptReader::Result::error:
        break;
    }
    std::fprintf(stderr, "vellumark: %s\n", error.c_str());
    *status = 4;
    return nullptr;
}

// Touches only what the header gives; for the rest the options stand.
void take_recorded_setup(const ScriptHeader& header, Options* options) {
    if (header.has_near_heap) options->near_heap = header.near_heap;
    if (header.has_far_heap) options->far_heap = header.far_heap;
    if (header.has_dac_rule)
        options->dac_rule = header.dac_unchanged ? platform::DacReadIndexRule::unchanged
                                                 : platform::DacReadIndexRule::before_write_index;
}

bool recorded_setup_matches(const ScriptHeader& header, const Options& options,
                            std::string* error) {
    // Lays the header over a copy of the options, so a value the header does not give compares
    // equal. Any difference therefore comes from a header line, and its line number is set.
    Options recorded = options;
    take_recorded_setup(header, &recorded);
    auto differs = [&](int line, const char* option) {
        *error = "script line " + std::to_string(line) +
                 ": a recording read from a pipe plays on the machine the options give; this one "
                 "needs " +
                 option + " as its header says";
        return false;
    };
    // Only the first difference is reported, in the order near heap, far heap, DAC rule.
    if (recorded.near_heap != options.near_heap)
        return differs(header.near_heap_line, "--near-heap");
    if (recorded.far_heap != options.far_heap) return differs(header.far_heap_line, "--far-heap");
    if (recorded.dac_rule != options.dac_rule)
        return differs(header.dac_rule_line, "--dac-read-index");
    return true;
}

bool recorded_setup_checked(const ScriptReader& reader, ScriptReader::Result result,
                            const Options& options, bool* checked) {
    // An error or an interruption passes without setting *checked, as the header may not be
    // complete then.
    if (*checked ||
        (result != ScriptReader::Result::command && result != ScriptReader::Result::end))
        return true;
    *checked = true;
    std::string why;
    if (recorded_setup_matches(reader.header(), options, &why)) return true;
    std::fprintf(stderr, "vellumark: %s\n", why.c_str());
    return false;
}

} // namespace host
