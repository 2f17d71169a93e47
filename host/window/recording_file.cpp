// The window's recording file.
#include "host/window/recording_file.h"

#include <algorithm>
#include <filesystem>
#include <system_error>

namespace host {

// A running recording is ended first, and its result is not reported. If the new file can't be
// opened, none is running afterwards.
bool RecordingFile::start(const std::string& path, const Options& options, double ms) {
    stop(ms);
    file_ = std::fopen(path.c_str(), "w");
    if (!file_) return false;
    path_ = path;
    failed_ = false;
    RecordingSetup setup{"window", utc_date_now(), options.near_heap, options.far_heap,
                         options.dac_rule};
    recorder_.start(setup, ms);
    flush();
    return true;
}

// The text is taken before the file is checked, so what the recorder gives while no file is open
// is dropped. A failed write is remembered in failed_ until stop reports it.
void RecordingFile::flush() {
    const std::string text = recorder_.take_text();
    if (!file_ || text.empty()) return;
    if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) failed_ = true;
    // Each group goes out at once: a recording cut off by a crash keeps
    // what came before it.
    if (std::fflush(file_) != 0) failed_ = true;
}

bool RecordingFile::stop(double ms) {
    if (!file_) return true;
    // The recorder stops before the last flush, so that text it adds on stopping still reaches the
    // file.
    recorder_.stop(ms);
    flush();
    // fclose stands first in the condition so that the file is closed even after an earlier write
    // failed.
    const bool ok = std::fclose(file_) == 0 && !failed_;
    file_ = nullptr;
    return ok;
}

std::string next_recording_path(const std::string& folder) {
    const std::string prefix = "vellumark-", suffix = ".script";
    int highest = 0;
    std::error_code error; // a missing folder has none
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        const std::string name = entry.path().filename().string();
        // At least one character must be left between prefix and suffix, which also keeps the
        // length below from wrapping.
        if (name.size() <= prefix.size() + suffix.size() || name.rfind(prefix, 0) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const std::string digits =
            name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
        // Nine digits fit an int, so neither stoi nor the later + 1 can overflow.
        if (digits.size() > 9 ||
            !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
            continue;
        highest = std::max(highest, std::stoi(digits));
    }
    char name[40];
    std::snprintf(name, sizeof name, "vellumark-%04d.script", highest + 1);
    return (std::filesystem::path(folder) / name).string();
}

} // namespace host
