// Runs the built program headless in a fresh folder of its own and collects
// what it leaves: exit status, standard output and error, files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace host_tests {

enum class Data { none, font_only, all }; // DATA files copied in
enum class Output { file, terminal };     // where standard output goes
enum class ScriptFrom { file, standard_input };

struct RunResult {
    int status = -1;          // exit status, or -1 when it did not exit normally
    std::string stdout_bytes; // empty for a terminal
    std::string stderr_text;
};

class ProgramRun {
  public:
    ProgramRun();
    ~ProgramRun();
    ProgramRun(const ProgramRun&) = delete;
    ProgramRun& operator=(const ProgramRun&) = delete;

    // Copies the DATA files in, writes the script as run.script and runs
    // `vellumark --headless --script run.script` (or `--script -` with the
    // script on standard input) with the extra arguments.
    RunResult run(const std::string& script, const std::vector<std::string>& args = {},
                  Data data = Data::none, Output output = Output::file,
                  ScriptFrom from = ScriptFrom::file);
    const std::filesystem::path& dir() const { return dir_; }
    // A file the run left in its folder; empty when there is none.
    std::string file(const std::string& name) const;
    bool exists(const std::string& name) const;

  private:
    std::filesystem::path dir_;
};

// The build root the tests run from.
std::filesystem::path build_root();

} // namespace host_tests
