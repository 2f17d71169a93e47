// Start-up of the program in-process, on the model, with one of the five
// data files replaced: the menu gets Enter, and the run ends either at a
// keyboard poll of the editor loop (after the first editor pass, or a few
// passes more) or where the program ends itself. Shared by the start-up fuzz targets and the
// truncation and corruption sweep.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace robustness {

enum class DataFile { font, anger, mouse, button3s, button3m };
constexpr int kDataFiles = 5;

// The name in DATA/, upper case as the build writes it.
const char* data_file_name(DataFile file);

struct StartupOutcome {
    bool reached_editor = false;
    // The program's exit status; -1 when it reached the editor, and the
    // harness's own codes below when the run went wrong.
    int status = -1;
    // Standard output after the menu took its key: the start-up messages.
    std::string messages;
};

// The run waited for a second key (start-up reads only the menu's Enter).
constexpr int kStatusWaitedForKey = 100;
// The run made more input calls than any start-up makes.
constexpr int kStatusTooManyCalls = 101;

using Bytes = std::vector<uint8_t>;

// The outcome that the loaders' rules give for this set of files, worked
// out from the headers alone: reached_editor, or the status 1 or 2. The
// messages are not predicted.
StartupOutcome expected_outcome(const Bytes (&files)[kDataFiles]);

// Empty when the outcome keeps the contract of a start-up on damaged data:
// the editor with nothing printed, or one message line and status 1 or 2
// (a sprite file's fault is 2 unless memory ran out); otherwise what is
// wrong.
std::string contract_fault(const StartupOutcome& outcome, DataFile changed);

// A scratch current directory with DATA/ holding the five files.
class StartupBench {
  public:
    // Reads the good files from `good_data_dir`, or from the build's DATA
    // when it is empty (VELLUMARK_DATA overrides both). Aborts with a
    // message when a file is missing.
    explicit StartupBench(const std::string& good_data_dir = "");
    ~StartupBench();
    StartupBench(const StartupBench&) = delete;
    StartupBench& operator=(const StartupBench&) = delete;

    const Bytes& good(DataFile file) const { return good_[static_cast<int>(file)]; }
    // With the tour (the default), a run that reaches the editor goes on
    // for a few passes: the pointer into both far corners, two clicks.
    void set_tour(bool tour) { tour_ = tour; }

    // Puts `bytes` in place of the file (the others are the good ones) and
    // runs start-up with the program's globals reset.
    StartupOutcome run(DataFile file, const uint8_t* bytes, size_t size);
    StartupOutcome run(DataFile file, const Bytes& bytes) {
        return run(file, bytes.data(), bytes.size());
    }

  private:
    void write(DataFile file, const uint8_t* bytes, size_t size);

    std::string dir_;
    Bytes good_[kDataFiles];
    int replaced_ = -1; // the file that does not hold its good bytes
    bool tour_ = true;
};

} // namespace robustness
