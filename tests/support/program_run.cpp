// posix_spawn of a program in its own working folder, standard output to a
// file or a pseudo-terminal, and a time limit.
#include "tests/support/program_run.h"

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <thread>

extern char** environ;

namespace testing_support {

namespace fs = std::filesystem;

namespace {

constexpr auto kTimeLimit = std::chrono::seconds(60);

std::string read_whole(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A pseudo-terminal whose slave end becomes the program's standard output.
struct Terminal {
    int master = -1, slave = -1;
    Terminal() {
        master = posix_openpt(O_RDWR | O_NOCTTY);
        if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return;
        slave = open(ptsname(master), O_RDWR | O_NOCTTY);
        fcntl(master, F_SETFL, O_NONBLOCK);
    }
    ~Terminal() {
        if (slave >= 0) close(slave);
        if (master >= 0) close(master);
    }
    // What the program wrote, read so that a full buffer never stalls it.
    void drain() {
        char buffer[4096];
        while (master >= 0 && read(master, buffer, sizeof buffer) > 0) {
        }
    }
};

// A pipe whose write end becomes the program's standard output; what comes
// through is kept.
struct Pipe {
    int ends[2] = {-1, -1};
    std::string bytes;
    Pipe() {
        if (pipe(ends) != 0) return;
        fcntl(ends[0], F_SETFL, O_NONBLOCK);
        // The child keeps only its standard output, which dup2 leaves open.
        fcntl(ends[0], F_SETFD, FD_CLOEXEC);
        fcntl(ends[1], F_SETFD, FD_CLOEXEC);
    }
    ~Pipe() {
        for (int end : ends)
            if (end >= 0) close(end);
    }
    void close_write_end() {
        if (ends[1] >= 0) close(ends[1]);
        ends[1] = -1;
    }
    void drain() {
        char buffer[4096];
        ssize_t n = 0;
        while (ends[0] >= 0 && (n = read(ends[0], buffer, sizeof buffer)) > 0)
            bytes.append(buffer, static_cast<size_t>(n));
    }
};

void copy_data(const fs::path& to, Data data) {
    if (data == Data::none) return;
    const fs::path from = build_root() / "DATA";
    fs::create_directory(to / "DATA");
    const char* names[] = {"FONT37.FNT", "ANGER.DAT", "MOUSE.DAT", "BUTTON3S.DAT", "BUTTON3M.DAT"};
    for (const char* name : names) {
        ASSERT_TRUE(fs::exists(from / name)) << "the build has no " << (from / name);
        fs::copy_file(from / name, to / "DATA" / name);
        if (data == Data::font_only) return;
    }
}

} // namespace

ScratchDir::ScratchDir(const std::string& prefix) {
    const auto* info = testing::UnitTest::GetInstance()->current_test_info();
    std::string name = prefix;
    if (info) name += std::string("-") + info->test_suite_name() + "." + info->name();
    for (char& c : name)
        if (c == '/') c = '_';
    std::string pattern = (fs::temp_directory_path() / (name + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()))
        path_ = pattern;
    else
        ADD_FAILURE() << "cannot make a folder " << pattern;
}

ScratchDir::ScratchDir(ScratchDir&& other) noexcept : path_(std::move(other.path_)) {
    other.path_.clear();
}

ScratchDir::~ScratchDir() {
    if (path_.empty()) return;
    if (testing::Test::HasFailure()) {
        std::fprintf(stderr, "the test's files are kept in %s\n", path_.c_str());
        return;
    }
    std::error_code ignored;
    fs::remove_all(path_, ignored);
}

std::string ScratchDir::file(const std::string& name) const {
    return read_whole(path_ / name);
}

bool ScratchDir::exists(const std::string& name) const {
    return fs::exists(path_ / name);
}

RunResult run_program(const fs::path& program, const std::vector<std::string>& args,
                      const fs::path& dir, const std::string& input, Output output) {
    RunResult result;
    if (!fs::exists(program)) {
        ADD_FAILURE() << "no program at " << program;
        return result;
    }
    std::vector<std::string> words = {program.string()};
    words.insert(words.end(), args.begin(), args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);

    Terminal terminal;
    Pipe pipe;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, dir.c_str());
    posix_spawn_file_actions_addopen(&actions, 0, input.empty() ? "/dev/null" : input.c_str(),
                                     O_RDONLY, 0);
    if (output == Output::terminal) {
        EXPECT_GE(terminal.slave, 0) << "no pseudo-terminal";
        posix_spawn_file_actions_adddup2(&actions, terminal.slave, 1);
    } else if (output == Output::pipe) {
        EXPECT_GE(pipe.ends[1], 0) << "no pipe";
        posix_spawn_file_actions_adddup2(&actions, pipe.ends[1], 1);
    } else if (output == Output::null) {
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    } else {
        posix_spawn_file_actions_addopen(&actions, 1, "stdout.bin", O_WRONLY | O_CREAT | O_TRUNC,
                                         0644);
    }
    posix_spawn_file_actions_addopen(&actions, 2, "stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    EXPECT_EQ(spawned, 0) << "cannot start " << program;
    if (spawned != 0) return result;
    pipe.close_write_end(); // the program's copy is the only one left

    int wait_status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    while (waitpid(pid, &wait_status, WNOHANG) == 0) {
        terminal.drain();
        pipe.drain();
        if (std::chrono::steady_clock::now() > deadline) {
            ADD_FAILURE() << program << " ran longer than the time limit";
            kill(pid, SIGKILL);
            waitpid(pid, &wait_status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (WIFEXITED(wait_status)) result.status = WEXITSTATUS(wait_status);
    pipe.drain();
    if (output == Output::file) result.stdout_bytes = read_whole(dir / "stdout.bin");
    if (output == Output::pipe) result.stdout_bytes = pipe.bytes;
    result.stderr_text = read_whole(dir / "stderr.txt");
    return result;
}

RunResult ProgramRun::run(const std::string& script, const std::vector<std::string>& args,
                          Data data, Output output, ScriptFrom from) {
    EXPECT_FALSE(dir().empty()) << "no folder for the run";
    copy_data(dir(), data);
    std::ofstream(dir() / "run.script", std::ios::binary) << script;
    const bool piped = from == ScriptFrom::standard_input;
    std::vector<std::string> words = {"--headless", "--script", piped ? "-" : "run.script"};
    words.insert(words.end(), args.begin(), args.end());
    return run_program(build_root() / "vellumark", words, dir(), piped ? "run.script" : "", output);
}

} // namespace testing_support
