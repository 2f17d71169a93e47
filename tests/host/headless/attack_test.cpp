// The harness attacked, a row each: special files where data files are, a
// script that never ends or has a line of 10 MB, outputs that cannot be
// written, lines after the program's end, the wrong extension, signals and
// a reader that goes away. Each row gives the exit status and the words on
// standard error it must, within seconds and in bounded memory.
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;
using testing_support::build_root;
using testing_support::ScratchDir;

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
constexpr bool kSanitized = __has_feature(address_sanitizer);
#else
constexpr bool kSanitized = false;
#endif

constexpr auto kTimeLimit = std::chrono::seconds(10);
// The child's address space: far above a run's needs, far below what a
// script held whole would take. A sanitized build reserves terabytes of
// shadow memory and keeps freed blocks in quarantine: there the limit and
// the bound on the resident size are left out.
constexpr rlim_t kAddressSpace = 512ull << 20;
constexpr long kMaxRssKb = 64 * 1024;

// How the script reaches the harness on standard input.
enum class Feed {
    none,    // /dev/null; the script is a file the arguments name
    text,    // `input`, then the end of the input
    held,    // `input`, then the input stays open until the signal
    endless, // "key down" lines for as long as the run lasts
};

// What standard output is: /dev/null, or a pipe whose reader takes one
// byte and goes away.
enum class Stdout { null, one_byte_reader };

// What the test waits for before it sends the row's signal.
enum class Ready {
    input_read, // the harness has taken every byte fed so far
    farewell,   // DOS's standard output (out.txt) holds the notice's last line
    a_while,    // the endless script has been read for a second
};

struct Attack {
    const char* name;
    std::function<bool(const fs::path&)> set_up; // false: skip the row
    std::vector<std::string> args;               // after --headless
    Feed feed;
    std::string input;
    int signal = 0;
    Ready ready = Ready::input_read;
    Stdout out = Stdout::null;
    int status;
    std::string stderr_has;
    std::vector<std::string> present = {}, absent = {};
    std::string trace_has = {}; // a line of the trace, which ends with a whole line
};

struct Outcome {
    int status = -1;     // -1: killed, or did not exit
    long max_rss_kb = 0; // as last seen while it ran
    std::string stderr_text;
};

void write_file(const fs::path& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool with_data(const fs::path& dir) {
    fs::create_directory(dir / "DATA");
    for (const auto& entry : fs::directory_iterator(build_root() / "DATA"))
        fs::copy_file(entry.path(), dir / "DATA" / entry.path().filename());
    return true;
}

bool fifo_font(const fs::path& dir) {
    with_data(dir);
    fs::remove(dir / "DATA/FONT37.FNT");
    return mkfifo((dir / "DATA/FONT37.FNT").c_str(), 0600) == 0;
}

bool folder_picture(const fs::path& dir) {
    with_data(dir);
    fs::remove(dir / "DATA/ANGER.DAT");
    return fs::create_directory(dir / "DATA/ANGER.DAT");
}

// A 16 KB tmpfs at dir/full, filled up; false where mounting is not allowed.
bool full_tmpfs(const fs::path& dir) {
    with_data(dir);
    fs::create_directory(dir / "full");
    if (mount("tmpfs", (dir / "full").c_str(), "tmpfs", 0, "size=16k") != 0) {
        std::printf("skipped: cannot mount a tmpfs here (%s)\n", std::strerror(errno));
        return false;
    }
    std::FILE* filler = std::fopen((dir / "full/filler").c_str(), "wb");
    const std::string block(4096, 'x');
    while (filler && std::fwrite(block.data(), 1, block.size(), filler) == block.size() &&
           std::fflush(filler) == 0) {
    }
    if (filler) std::fclose(filler);
    return true;
}

bool old_trace(const fs::path& dir) {
    write_file(dir / "trace.txt", "an earlier run's trace\n");
    return true;
}

bool script_folder(const fs::path& dir) {
    return fs::create_directory(dir / "scripts");
}

// The largest resident size of the program so far (VmHWM), in KB; 0 before
// its exec and once it has ended. Read from /proc, since the resident size wait4 reports
// counts the test's own pages that fork copied.
long resident_high_water(pid_t pid) {
    // Before the exec the child is a copy of the test.
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string name;
    if (!std::getline(comm, name) || name != "vellumark") return 0;
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::atol(line.c_str() + 6);
    return 0;
}

// The bytes in a pipe not yet read, from its write end.
int unread(int fd) {
    int n = 0;
    return ioctl(fd, FIONREAD, &n) == 0 ? n : 0;
}

// Runs the harness in `dir` as the row says.
Outcome run(const Attack& a, const fs::path& dir) {
    int in[2], out[2] = {-1, -1};
    EXPECT_EQ(pipe(in), 0);
    if (a.out == Stdout::one_byte_reader) {
        EXPECT_EQ(pipe(out), 0);
    }
    std::vector<std::string> words = {(build_root() / "vellumark").string(), "--headless"};
    words.insert(words.end(), a.args.begin(), a.args.end());
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const rlimit limit{kAddressSpace, kAddressSpace};
        if (!kSanitized) setrlimit(RLIMIT_AS, &limit);
        if (chdir(dir.c_str()) != 0) _exit(127);
        const int null = open("/dev/null", O_RDWR);
        dup2(a.feed == Feed::none ? null : in[0], 0);
        dup2(a.out == Stdout::null ? null : out[1], 1);
        const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
        dup2(err, 2);
        for (int fd = 3; fd < 64; ++fd) close(fd);
        execv(argv[0], argv.data());
        _exit(127);
    }
    close(in[0]);
    if (out[1] >= 0) close(out[1]);
    const auto deadline = std::chrono::steady_clock::now() + kTimeLimit;
    auto exited = [&](int* wait_status, rusage* usage) {
        return wait4(pid, wait_status, WNOHANG, usage) == pid;
    };
    int wait_status = 0;
    rusage usage{};
    bool done = false;
    // The one-byte reader takes its byte, then goes away.
    if (out[0] >= 0) {
        pollfd first{out[0], POLLIN, 0};
        char byte;
        EXPECT_TRUE(poll(&first, 1, 10000) == 1 && read(out[0], &byte, 1) == 1)
            << "no byte on standard output";
        close(out[0]);
    }
    fcntl(in[1], F_SETFL, O_NONBLOCK);
    signal(SIGPIPE, SIG_IGN);
    size_t fed = 0;
    const std::string endless = "key down\n";
    const auto started = std::chrono::steady_clock::now();
    bool signalled = a.signal == 0;
    long high_water = 0;
    while (!(done = exited(&wait_status, &usage)) && std::chrono::steady_clock::now() < deadline) {
        high_water = std::max(high_water, resident_high_water(pid));
        if (a.feed == Feed::endless) {
            while (write(in[1], endless.data(), endless.size()) > 0) {
            }
        } else if (fed < a.input.size()) {
            const ssize_t n = write(in[1], a.input.data() + fed, a.input.size() - fed);
            if (n > 0) fed += static_cast<size_t>(n);
        } else if (a.feed == Feed::text && in[1] >= 0) {
            close(in[1]);
            in[1] = -1;
        }
        if (!signalled) {
            bool ready = false;
            if (a.ready == Ready::input_read)
                ready = fed == a.input.size() && unread(in[1]) == 0;
            else if (a.ready == Ready::farewell)
                ready = read_file(dir / "out.txt").find("keeps our files.") != std::string::npos;
            else
                ready = std::chrono::steady_clock::now() - started > std::chrono::seconds(1);
            if (ready) {
                kill(pid, a.signal);
                signalled = true;
            }
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    if (!done) {
        ADD_FAILURE() << "still running after " << kTimeLimit.count() << " s";
        kill(pid, SIGKILL);
        wait4(pid, &wait_status, 0, &usage);
    }
    if (in[1] >= 0) close(in[1]);
    Outcome o;
    if (done && WIFEXITED(wait_status)) o.status = WEXITSTATUS(wait_status);
    if (done && WIFSIGNALED(wait_status))
        ADD_FAILURE() << "killed by signal " << WTERMSIG(wait_status);
    o.max_rss_kb = high_water;
    o.stderr_text = read_file(dir / "stderr.txt");
    return o;
}

// Whether `text` ends with a newline and has `line` among its lines.
bool has_line(const std::string& text, const std::string& line) {
    return !text.empty() && text.back() == '\n' &&
           ("\n" + text).find("\n" + line + "\n") != std::string::npos;
}

const std::string kEditor = "key enter\npasses 2\nkey esc\n";
const char* const kDump[] = {"end.png", "end.vram", "end.dac", "end.text"};
const std::vector<std::string> kDumpFiles(std::begin(kDump), std::end(kDump));

TEST(HarnessAttacks, EachEndsWithItsStatusAndMessageInBoundedTimeAndMemory) {
    const std::string ten_mb = "key \x1B[31m" + std::string(10 << 20, 'x') + "\nkey esc\n";
    const std::vector<std::string> script = {"--script", "run.script"};
    auto with = [&](std::vector<std::string> more) {
        more.insert(more.begin(), script.begin(), script.end());
        return more;
    };
    const Attack attacks[] = {
        {"a named pipe as the font",
         fifo_font,
         script,
         Feed::none,
         "key enter\n",
         0,
         {},
         {},
         1,
         "the program ended with status 1: ERROR: Couldn't open DATA\\FONT37.FNT\n"},
        {"a folder as the head picture",
         folder_picture,
         script,
         Feed::none,
         "key enter\n",
         0,
         {},
         {},
         2,
         "the program ended with status 2: ERROR: Couldn't open DATA\\ANGER.DAT !\n"},
        {"DOS's standard output on /dev/full",
         with_data,
         with({"--dos-stdout", "/dev/full"}),
         Feed::none,
         kEditor,
         0,
         {},
         {},
         4,
         "cannot write DOS's standard output to /dev/full: No space left on device\n"},
        {"the trace on /dev/full",
         with_data,
         with({"--trace", "/dev/full"}),
         Feed::none,
         kEditor,
         0,
         {},
         {},
         4,
         "cannot write the trace /dev/full: No space left on device\n"},
        {"DOS's standard output on a full disk",
         full_tmpfs,
         with({"--dos-stdout", "full/out.txt"}),
         Feed::none,
         kEditor,
         0,
         {},
         {},
         4,
         "cannot write DOS's standard output to full/out.txt: No space left on device\n"},
        {"the trace on a full disk",
         full_tmpfs,
         with({"--trace", "full/trace.txt"}),
         Feed::none,
         kEditor,
         0,
         {},
         {},
         4,
         "cannot write the trace full/trace.txt: No space left on device\n"},
        {"the exit dump on a full disk",
         full_tmpfs,
         with({"--exit-dump", "full/end"}),
         Feed::none,
         kEditor,
         0,
         {},
         {},
         4,
         "cannot write the exit dump full/end.png: No space left on device\n",
         {},
         {"full/end.png", "full/end.vram", "full/end.dac", "full/end.text"}},
        {"a capture on a full disk",
         full_tmpfs,
         script,
         Feed::none,
         "capture full/menu.png\nkey esc\n",
         0,
         {},
         {},
         4,
         "script line 1: cannot write full/menu.png: No space left on device\n",
         {},
         {"full/menu.png"}},
        {"a refused run empties no output",
         old_trace,
         with({"--trace", "trace.txt", "--dos-stdout", "missing/out.txt"}),
         Feed::none,
         "key esc\n",
         0,
         {},
         {},
         4,
         "cannot write DOS's standard output to missing/out.txt: no folder missing",
         {},
         {},
         "an earlier run's trace"},
        {"an endless script on standard input",
         with_data,
         {"--script", "-", "--trace", "trace.txt"},
         Feed::endless,
         "",
         SIGTERM,
         Ready::a_while,
         {},
         128 + SIGTERM,
         "",
         {},
         {},
         "int21 ah=07"},
        {"/dev/zero as the script",
         nullptr,
         {"--script", "/dev/zero"},
         Feed::none,
         "",
         0,
         {},
         {},
         4,
         "script line 1: longer than the 4096 bytes a line may have: "
         "\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00\\x00"},
        {"a line of 10 MB",
         nullptr,
         script,
         Feed::none,
         ten_mb,
         0,
         {},
         {},
         4,
         "script line 1: longer than the 4096 bytes a line may have: key \\x1B[31mxxxxxxxx"},
        {"a folder as the script",
         script_folder,
         {"--script", "scripts"},
         Feed::none,
         "",
         0,
         {},
         {},
         4,
         "cannot read the script scripts: it is a folder\n"},
        {"an empty --dos-dir",
         nullptr,
         with({"--dos-dir", ""}),
         Feed::none,
         "key esc\n",
         0,
         {},
         {},
         4,
         "--dos-dir takes a folder's name, not an empty name\n"},
        {"a line after the end",
         nullptr,
         script,
         Feed::none,
         "key esc\ncapture after.png\n",
         0,
         {},
         {},
         4,
         "script line 2: the program had ended before this line",
         {},
         {"after.png"}},
        {"a capture after `ended`",
         nullptr,
         script,
         Feed::none,
         "key esc\nended\ncapture after.png\n",
         0,
         {},
         {},
         0,
         "",
         {"after.png"}},
        {"keys after `may-end` the program did not read",
         nullptr,
         script,
         Feed::none,
         "key esc\nmay-end\nkey enter\npasses 2\n",
         0,
         {},
         {},
         0,
         ""},
        {"a capture as .bmp",
         nullptr,
         script,
         Feed::none,
         "capture shot.bmp\nkey esc\n",
         0,
         {},
         {},
         4,
         "script line 1: the file's name must end in .png: capture shot.bmp\n",
         {},
         {"shot.bmp"}},
        {"a key name in capitals", nullptr, script, Feed::none, "key ESC\n", 0, {}, {}, 0, ""},
        {"an unknown key",
         nullptr,
         script,
         Feed::none,
         "key escape\n",
         0,
         {},
         {},
         4,
         "unknown key (a printable character, or one of enter, esc,"},
        {"SIGINT while the program runs",
         with_data,
         {"--script", "-", "--trace", "trace.txt", "--exit-dump", "end"},
         Feed::held,
         "key enter\npasses 2\n",
         SIGINT,
         Ready::input_read,
         {},
         128 + SIGINT,
         "",
         {},
         kDumpFiles,
         "int10 ax=0100 bx=0000"},
        {"SIGHUP once the program has ended",
         with_data,
         {"--script", "-", "--trace", "trace.txt", "--exit-dump", "end", "--dos-stdout", "out.txt"},
         Feed::held,
         kEditor,
         SIGHUP,
         Ready::farewell,
         {},
         128 + SIGHUP,
         "",
         kDumpFiles,
         {},
         "exit 0"},
        {"a reader of DOS's standard output that goes away",
         with_data,
         {"--script", "-", "--dos-stdout", "/dev/stdout", "--exit-dump", "end", "--trace",
          "trace.txt"},
         Feed::text,
         kEditor,
         0,
         {},
         Stdout::one_byte_reader,
         4,
         "cannot write DOS's standard output to /dev/stdout: nothing reads that pipe any more\n",
         kDumpFiles,
         {},
         "exit 0"},
    };
    for (const Attack& a : attacks) {
        SCOPED_TRACE(a.name);
        ScratchDir dir("vellumark-attack");
        if (a.set_up && !a.set_up(dir.path())) continue;
        if (a.feed == Feed::none) write_file(dir / "run.script", a.input);
        const Outcome o = run(a, dir.path());
        umount2((dir / "full").c_str(), MNT_DETACH);
        std::printf("%s: status %d, largest resident size %ld KB, %zu bytes on standard error\n",
                    a.name, o.status, o.max_rss_kb, o.stderr_text.size());
        EXPECT_EQ(o.status, a.status) << o.stderr_text.substr(0, 2000);
        if (!a.stderr_has.empty()) {
            EXPECT_NE(o.stderr_text.find(a.stderr_has), std::string::npos)
                << o.stderr_text.substr(0, 2000);
        }
        // Messages stay short and hold no raw control bytes.
        EXPECT_LT(o.stderr_text.size(), 2000u);
        for (char c : o.stderr_text)
            EXPECT_TRUE(c == '\n' || (c >= 0x20 && c < 0x7F)) << "byte " << int(c) << " on stderr";
        if (!kSanitized) {
            EXPECT_LT(o.max_rss_kb, kMaxRssKb) << "the run's largest resident size";
        }
        for (const std::string& f : a.present) EXPECT_TRUE(dir.exists(f)) << "no " << f;
        for (const std::string& f : a.absent) EXPECT_FALSE(dir.exists(f)) << f << " is there";
        if (!a.trace_has.empty()) {
            const std::string trace = dir.file("trace.txt");
            EXPECT_TRUE(has_line(trace, a.trace_has))
                << "no whole line " << a.trace_has << " in the trace, which ends "
                << trace.substr(trace.size() - std::min<size_t>(trace.size(), 200));
        }
    }
}

} // namespace
