/*
 * Finds the build's data files and runs its tools for the tests, joining both output streams into
 * one text, stderr first, so a test can search for a message whichever stream carried it.
 */
#include "tests/tools/tool_test_support.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace tool_test {

vtools::Bytes data_file(const std::string& name) {
    const std::filesystem::path path = build_root() / "DATA" / name;
    if (!std::filesystem::exists(path)) {
        // This does not end the test, so a caller that indexes the bytes must check for an empty
        // result first.
        ADD_FAILURE() << path << " is missing: build the data_files target";
        return {};
    }
    return vtools::read_file(path.string());
}

RunResult run_tool(const std::string& program, const std::initializer_list<std::string>& args) {
    ScratchDir scratch("vellumark-tool");
    const testing_support::RunResult run =
        testing_support::run_program(build_root() / program, args, scratch.path());
    return {run.status, run.stderr_text + run.stdout_bytes};
}

} // namespace tool_test
