// The machine as the options configure it, shared by both front ends.
#include <strings.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "host/shared/host.h"
#include "host/shared/outputs.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Whether `folder` holds a folder DOS would find as DATA.
bool holds_data(const fs::path& folder) {
    std::error_code error;
    // With an error code passed in, a folder that is missing or cannot be read gives an empty
    // walk, so the answer is false rather than an exception. The name matches in any case, so
    // "data" counts, but a plain file called DATA does not.
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (strcasecmp(entry.path().filename().c_str(), "DATA") == 0 && entry.is_directory(error))
            return true;
    return false;
}

} // namespace

std::string dos_directory(const Options& options, const std::string& program_folder) {
    // A folder the user named wins unexamined here; configure_machine checks that it exists.
    if (!options.dos_dir.empty()) return options.dos_dir;
    if (options.headless) return ".";
    std::error_code error;
    const fs::path working = fs::current_path(error);
    // The error is tested first, so an unknown working directory is not searched and falls back to
    // ".".
    if (error || holds_data(working)) return error ? "." : working.string();
    if (program_folder.empty()) return working.string();
    // Installed, the program is PREFIX/bin/vellumark and its data files are
    // in PREFIX/share/vellumark/DATA.
    const fs::path program = program_folder;
    // From /opt/v/bin the parent is /opt/v, which gives /opt/v/share/vellumark.
    const fs::path installed = (program.parent_path() / kInstalledDataFolder).lexically_normal();
    // The program's own folder is also the answer when neither place holds DATA.
    return !holds_data(program) && holds_data(installed) ? installed.string() : program.string();
}

std::string dos_directory(const Options& options) {
    std::error_code error;
    // On Linux this link names the running executable, however it was started. If it cannot be
    // read, the empty string passed on means an unknown program folder.
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
    return dos_directory(options, error ? std::string() : program.string());
}

namespace {

// Every output the options name, checked before any is opened, so that a
// run refused for one of them has emptied none.
bool outputs_writable(const Options& options) {
    std::string why;
    if (!options.trace.empty() && !output_writable(options.trace, &why)) {
        std::fprintf(stderr, "vellumark: cannot write the trace %s: %s\n", options.trace.c_str(),
                     why.c_str());
        return false;
    }
    if (!options.dos_stdout.empty() && !output_writable(options.dos_stdout, &why)) {
        std::fprintf(stderr, "vellumark: cannot write DOS's standard output to %s: %s\n",
                     options.dos_stdout.c_str(), why.c_str());
        return false;
    }
    if (!options.exit_dump.empty() && !prefix_writable(options.exit_dump, &why)) {
        std::fprintf(stderr, "vellumark: cannot write the exit dump %s.*: %s\n",
                     options.exit_dump.c_str(), why.c_str());
        return false;
    }
    return true;
}

std::string trace_message(const std::string& path, int error) {
    return "cannot write the trace " + path + ": " +
           (error == EPIPE ? "nothing reads that pipe any more" : std::strerror(error));
}

} // namespace

bool configure_machine(platform::Machine& machine, const Options& options) {
    machine.near_heap.reset(options.near_heap);
    machine.far_heap.reset(options.far_heap);
    machine.vga.dac.rule = options.dac_rule;
    machine.dos.stdout_is_console = options.dos_stdout.empty();
    machine.dos.current_directory = dos_directory(options);
    std::error_code error;
    // A path that cannot be examined counts as no folder too. This comes before the outputs, so a
    // wrong folder leaves them untouched.
    if (!fs::is_directory(machine.dos.current_directory, error)) {
        std::fprintf(stderr, "vellumark: --dos-dir %s is not a folder\n", options.dos_dir.c_str());
        return false;
    }
    if (!outputs_writable(options)) return false;
    if (options.trace.empty()) return true;
    std::string why;
    // Opening can still fail after the check passed, so the result is tested again.
    machine.trace = open_output(options.trace, &why);
    if (machine.trace) return true;
    std::fprintf(stderr, "vellumark: cannot write the trace %s: %s\n", options.trace.c_str(),
                 why.c_str());
    return false;
}

std::string trace_failure(const platform::Machine& machine, const std::string& path) {
    return machine.trace_failed ? trace_message(path, machine.trace_errno) : std::string();
}

std::string close_trace(platform::Machine& machine, const std::string& path) {
    if (!machine.trace) return trace_failure(machine, path);
    // ferror reports an earlier write error without setting errno, so a stale value must not be
    // taken for the cause.
    errno = 0;
    bool closed = std::fflush(machine.trace) == 0 && !std::ferror(machine.trace);
    const int error = errno;
    // fclose stands first so that it runs even after a failed flush; otherwise the stream would
    // leak.
    closed = std::fclose(machine.trace) == 0 && closed;
    if (!errno) errno = error;
    // A second call then returns early with the same message instead of closing twice.
    machine.trace = nullptr;
    // A failure recorded earlier keeps its own cause. EIO stands in when no cause is known, as 0
    // would read as success.
    if (!closed && !machine.trace_failed) {
        machine.trace_failed = true;
        machine.trace_errno = errno ? errno : EIO;
    }
    return trace_failure(machine, path);
}

} // namespace host
