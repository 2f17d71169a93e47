// Shared helpers of the tool tests: where the build put things, scratch
// directories, and running the tools as a user would.
#pragma once

#include <filesystem>
#include <string>

#include "tools/data_files.h"

namespace tool_test {

// The build root (VELLUMARK_BUILD, else the working directory).
std::filesystem::path build_root();

// A data file as the build made it; fails the calling test when missing.
vtools::Bytes data_file(const std::string& name);

// A fresh empty directory for one test, removed by the destructor.
class ScratchDir {
  public:
    ScratchDir();
    ~ScratchDir();
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;
    std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

  private:
    std::filesystem::path path_;
};

struct RunResult {
    int status = -1;    // exit status, -1 when the program did not exit normally
    std::string output; // what it wrote to stderr and stdout
};

// Runs build_root()/program with the arguments, each quoted for the shell.
RunResult run_tool(const std::string& program, const std::initializer_list<std::string>& args);

} // namespace tool_test
