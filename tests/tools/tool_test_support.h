// Shared helpers of the tool tests: the data files the build made, and
// running the tools as a user would.
#pragma once

#include <initializer_list>
#include <string>

#include "tests/support/program_run.h"
#include "tools/data_files.h"

namespace tool_test {

using testing_support::build_root;
using testing_support::ScratchDir;

// A data file as the build made it; fails the calling test when missing.
vtools::Bytes data_file(const std::string& name);

struct RunResult {
    int status = -1;    // exit status, -1 when the program did not exit normally
    std::string output; // what it wrote to stderr and stdout
};

// Runs build_root()/program with the arguments in a scratch folder.
RunResult run_tool(const std::string& program, const std::initializer_list<std::string>& args);

} // namespace tool_test
