#include "tests/tools/tool_test_support.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace tool_test {

std::filesystem::path build_root() {
    const char* root = std::getenv("VELLUMARK_BUILD");
    return root && *root ? std::filesystem::path(root) : std::filesystem::current_path();
}

vtools::Bytes data_file(const std::string& name) {
    const std::filesystem::path path = build_root() / "DATA" / name;
    if (!std::filesystem::exists(path)) {
        ADD_FAILURE() << path << " is missing: build the data_files target";
        return {};
    }
    return vtools::read_file(path.string());
}

ScratchDir::ScratchDir() {
    static int count = 0; // a test may hold several at once
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string("vellumark-tools-") + std::to_string(getpid()) + "-" +
                       (info ? std::string(info->test_suite_name()) + "." + info->name() : "x") +
                       "-" + std::to_string(++count);
    for (char& c : name) {
        if (c == '/') c = '_';
    }
    path_ = std::filesystem::temp_directory_path() / name;
    std::filesystem::remove_all(path_);
    std::filesystem::create_directories(path_);
}

ScratchDir::~ScratchDir() {
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
}

namespace {

std::string shell_quote(const std::string& text) {
    std::string quoted = "'";
    for (char c : text) {
        if (c == '\'') {
            quoted += "'\\''";
        } else {
            quoted += c;
        }
    }
    return quoted + "'";
}

} // namespace

RunResult run_tool(const std::string& program, const std::initializer_list<std::string>& args) {
    ScratchDir scratch;
    const std::filesystem::path log = scratch / "output.txt";
    std::string command = shell_quote((build_root() / program).string());
    for (const std::string& arg : args) command += " " + shell_quote(arg);
    command += " >" + shell_quote(log.string()) + " 2>&1";

    RunResult result;
    const int raw = std::system(command.c_str());
    if (raw != -1 && WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    std::ifstream in(log);
    std::ostringstream text;
    text << in.rdbuf();
    result.output = text.str();
    return result;
}

} // namespace tool_test
