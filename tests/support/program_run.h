// Scratch folders and runs of the built programs in them: the vellumark
// binary headless with a script, or any tool of the build, with standard
// output to a file, a pseudo-terminal, a pipe or /dev/null, and a time limit.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "tests/support/build_root.h"

namespace testing_support {

// A fresh empty folder under the system's temporary directory, named after
// the running test. The destructor removes it, unless the test has failed:
// then it stays for a look and its place is printed.
class ScratchDir {
  public:
    explicit ScratchDir(const std::string& prefix = "vellumark");
    ~ScratchDir();
    ScratchDir(ScratchDir&& other) noexcept;
    ScratchDir& operator=(ScratchDir&&) = delete;
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const std::filesystem::path& path() const { return path_; }
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
    // A file in the folder, whole; empty when there is none.
    std::string file(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::filesystem::path path_;
};

// Where the program's standard output goes: a file, a pseudo-terminal, a
// pipe the test reads, or /dev/null.
enum class Output { file, terminal, pipe, null };

struct RunResult {
    int status = -1;          // exit status, or -1 when it did not exit normally
    std::string stdout_bytes; // empty for a terminal and /dev/null
    std::string stderr_text;
};

// Runs `program` with `args` in the folder `dir`; standard input is the
// file `input` of that folder, or /dev/null when it is empty. A run longer
// than a minute is killed and fails the test.
RunResult run_program(const std::filesystem::path& program, const std::vector<std::string>& args,
                      const std::filesystem::path& dir, const std::string& input = {},
                      Output output = Output::file);

enum class Data { none, font_only, all }; // the build's DATA files copied in
enum class ScriptFrom { file, standard_input };

// The vellumark binary, headless, in a scratch folder of its own.
class ProgramRun {
  public:
    explicit ProgramRun(const std::string& prefix = "vellumark-run") : dir_(prefix) {}

    // Copies the DATA files in, writes the script as run.script and runs
    // `vellumark --headless --script run.script` (or `--script -` with the
    // script on standard input) with the extra arguments.
    RunResult run(const std::string& script, const std::vector<std::string>& args = {},
                  Data data = Data::none, Output output = Output::file,
                  ScriptFrom from = ScriptFrom::file);
    const std::filesystem::path& dir() const { return dir_.path(); }
    std::string file(const std::string& name) const { return dir_.file(name); }
    bool exists(const std::string& name) const { return dir_.exists(name); }

  private:
    ScratchDir dir_;
};

} // namespace testing_support
