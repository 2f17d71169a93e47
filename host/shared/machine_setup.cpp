// The machine as the options configure it, shared by both front ends.
#include <strings.h>

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "host/shared/host.h"

namespace host {

namespace fs = std::filesystem;

namespace {

// Whether `folder` holds a folder DOS would find as DATA.
bool holds_data(const fs::path& folder) {
    std::error_code error;
    for (const auto& entry : fs::directory_iterator(folder, error))
        if (strcasecmp(entry.path().filename().c_str(), "DATA") == 0 && entry.is_directory(error))
            return true;
    return false;
}

} // namespace

std::string dos_directory(const Options& options, const std::string& program_folder) {
    if (!options.dos_dir.empty()) return options.dos_dir;
    if (options.headless) return ".";
    std::error_code error;
    const fs::path working = fs::current_path(error);
    if (error || holds_data(working)) return error ? "." : working.string();
    if (program_folder.empty()) return working.string();
    // Installed, the program is PREFIX/bin/vellumark and its data files are
    // in PREFIX/share/vellumark/DATA.
    const fs::path program = program_folder;
    const fs::path installed = (program.parent_path() / kInstalledDataFolder).lexically_normal();
    return !holds_data(program) && holds_data(installed) ? installed.string() : program.string();
}

std::string dos_directory(const Options& options) {
    std::error_code error;
    const fs::path program = fs::read_symlink("/proc/self/exe", error).parent_path();
    return dos_directory(options, error ? std::string() : program.string());
}

bool configure_machine(platform::Machine& machine, const Options& options) {
    machine.near_heap.reset(options.near_heap);
    machine.far_heap.reset(options.far_heap);
    machine.vga.dac.rule = options.dac_rule;
    machine.dos.stdout_is_console = options.dos_stdout.empty();
    machine.dos.current_directory = dos_directory(options);
    std::error_code error;
    if (!fs::is_directory(machine.dos.current_directory, error)) {
        std::fprintf(stderr, "vellumark: --dos-dir %s is not a folder\n", options.dos_dir.c_str());
        return false;
    }
    if (options.trace.empty()) return true;
    machine.trace = std::fopen(options.trace.c_str(), "w");
    if (machine.trace) return true;
    std::fprintf(stderr, "vellumark: cannot write the trace %s\n", options.trace.c_str());
    return false;
}

} // namespace host
