// The soak: a long scripted session of random events on the headless
// harness, run as the real program with standard output on a terminal.
// It must end with status 0 and the farewell notice on the text screen, with
// no sanitizer report, and just before the Esc the screen must be what it
// was after start-up everywhere except where the session may leave a trace:
// the pointer's block, the X, Y and colour readouts and the swatch, the
// handle field, the help line and the ten drawing and tool buttons, which
// stay down when clicked.
//
// VELLUMARK_SOAK_EVENTS sets the number of events (100,000 by default; the
// full soak is 1,000,000), VELLUMARK_SOAK_SEED the seed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/fuzz/soak_script.h"

#ifndef VELLUMARK_PROGRAM
#error "VELLUMARK_PROGRAM names the built program"
#endif
#ifndef VELLUMARK_DATA_DIR_DEFAULT
#error "VELLUMARK_DATA_DIR_DEFAULT names the built DATA directory"
#endif

namespace {

namespace fs = std::filesystem;

constexpr int kPlaneBytes = 65536;
constexpr int kTimeoutSeconds = 3600;

std::vector<uint8_t> read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

long env_number(const char* name, long fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::strtol(v, nullptr, 0) : fallback;
}

struct Session {
    int status = -1; // exit status, or -1 when it did not exit normally
    std::string terminal;
    double seconds = 0;
};

// Runs the program in `dir` with its standard streams on a pseudo-terminal,
// as in a console: the farewell notice then goes to the text screen.
Session run_on_terminal(const fs::path& dir, const std::vector<std::string>& args) {
    Session run;
    const auto start = std::chrono::steady_clock::now();
    int master = -1;
    const pid_t pid = forkpty(&master, nullptr, nullptr, nullptr);
    if (pid < 0) return run;
    if (pid == 0) {
        if (chdir(dir.c_str()) != 0) _exit(120);
        std::vector<char*> argv;
        argv.push_back(const_cast<char*>(VELLUMARK_PROGRAM));
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        execv(argv[0], argv.data());
        _exit(121);
    }
    char buffer[4096];
    for (;;) {
        pollfd p{master, POLLIN, 0};
        const auto elapsed = std::chrono::steady_clock::now() - start;
        if (elapsed > std::chrono::seconds(kTimeoutSeconds)) {
            kill(pid, SIGKILL);
            run.terminal += "\n[soak: killed after the time limit]\n";
            break;
        }
        if (poll(&p, 1, 1000) <= 0) continue;
        const ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) break; // EIO once the program and its streams are gone
        run.terminal.append(buffer, static_cast<size_t>(n));
    }
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    close(master);
    run.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    return run;
}

struct Rect {
    int x0, y0, x1, y1; // inclusive
    bool holds(int x, int y) const { return x >= x0 && x <= x1 && y >= y0 && y <= y1; }
};

// Which plane bytes the session may change: those of the rectangles, and
// the pointer's block at (px, py), walked as the pointer walks it (columns
// past the right edge run on into the next row).
std::vector<bool> may_change(const std::vector<Rect>& rects, int px, int py, int pw, int ph) {
    std::vector<bool> mask(4 * kPlaneBytes, false);
    for (int plane = 0; plane < 4; ++plane)
        for (int offset = 0; offset < kPlaneBytes; ++offset) {
            const int x = offset % 160 * 4 + plane, y = offset / 160;
            for (const Rect& r : rects)
                if (r.holds(x, y)) mask[plane * kPlaneBytes + offset] = true;
        }
    for (int c = 0; c < pw; ++c) {
        const int plane = (px + c) & 3;
        const int column_offset = py * 160 + (px >> 2) + ((px & 3) + c) / 4;
        for (int r = 0; r < ph; ++r)
            mask[plane * kPlaneBytes + ((column_offset + r * 160) & 0xFFFF)] = true;
    }
    return mask;
}

class SoakTest : public ::testing::Test {
  protected:
    fs::path dir;

    void SetUp() override {
        std::string pattern = fs::temp_directory_path() / "vellumark-soak.XXXXXX";
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir = pattern;
        fs::create_directory(dir / "DATA");
        for (const auto& entry : fs::directory_iterator(VELLUMARK_DATA_DIR_DEFAULT))
            fs::copy_file(entry.path(), dir / "DATA" / entry.path().filename());
    }
    void TearDown() override {
        if (!HasFailure())
            fs::remove_all(dir);
        else
            std::fprintf(stderr, "soak: the files are kept in %s\n", dir.c_str());
    }

    void write(const std::string& name, const std::string& text) {
        std::ofstream(dir / name) << text;
    }
};

TEST_F(SoakTest, ARandomSessionLeavesTheScreenAndTheFarewellIntact) {
    robustness::SoakPlan plan;
    plan.events = env_number("VELLUMARK_SOAK_EVENTS", plan.events);
    plan.seed =
        static_cast<uint64_t>(env_number("VELLUMARK_SOAK_SEED", static_cast<long>(plan.seed)));
    {
        std::ofstream script(dir / "soak.script");
        robustness::write_soak_script(script, plan);
    }
    // The same program with no events in between: the farewell to expect.
    write("reference.script", "key enter\npasses 1\nkey esc\n");
    const Session reference = run_on_terminal(
        dir, {"--headless", "--script", "reference.script", "--exit-dump", "reference"});
    ASSERT_EQ(reference.status, 0) << reference.terminal;

    const Session soak =
        run_on_terminal(dir, {"--headless", "--script", "soak.script", "--exit-dump", "exit"});
    std::printf("soak: %ld events, seed %llu, %.1f s\n", plan.events,
                static_cast<unsigned long long>(plan.seed), soak.seconds);
    RecordProperty("seconds", std::to_string(soak.seconds));
    EXPECT_EQ(soak.status, 0) << soak.terminal;
    for (const char* report : {"Sanitizer", "runtime error", "vellumark:"})
        EXPECT_EQ(soak.terminal.find(report), std::string::npos) << soak.terminal;

    // The farewell notice, cell for cell as after a run without events.
    const std::vector<uint8_t> text = read_file(dir / "exit.text");
    const std::vector<uint8_t> expected_text = read_file(dir / "reference.text");
    ASSERT_EQ(text.size(), 4000u);
    EXPECT_TRUE(text == expected_text) << "the text screen after the soak differs";
    std::string characters;
    for (size_t i = 0; i < text.size(); i += 2) characters += static_cast<char>(text[i]);
    EXPECT_NE(characters.find("This program HASN'T been developed yet!"), std::string::npos);

    // The screen just before the Esc against the screen after start-up.
    const std::vector<uint8_t> start = read_file(dir / plan.start_dump);
    const std::vector<uint8_t> end = read_file(dir / plan.end_dump);
    ASSERT_EQ(start.size(), 4u * kPlaneBytes);
    ASSERT_EQ(end.size(), 4u * kPlaneBytes);
    const std::vector<uint8_t> mouse = read_file(dir / "DATA" / "MOUSE.DAT");
    const std::vector<uint8_t> medium = read_file(dir / "DATA" / "BUTTON3M.DAT");
    ASSERT_GE(mouse.size(), 5u);
    ASSERT_GE(medium.size(), 5u);
    const int button_w = medium[0] | medium[1] << 8, button_h = medium[2] | medium[3] << 8;
    std::vector<Rect> traces = {
        {41, 269, 51, 297}, // the X, Y and colour readouts
        {56, 292, 60, 296}, // the swatch
        {0, 20, 9, 30},     // the handle field
        {0, 40, 199, 50},   // the help line
    };
    const int tool_buttons[][2] = {{76, 268},  {92, 268}, {76, 284}, {92, 284},  {108, 284},
                                   {124, 284}, {76, 316}, {92, 316}, {108, 316}, {124, 316}};
    for (const auto& b : tool_buttons)
        traces.push_back({b[0], b[1], b[0] + button_w - 1, b[1] + button_h - 1});
    const std::vector<bool> mask = may_change(traces, 0, 0, mouse[0], mouse[2]);
    int differences = 0;
    for (int i = 0; i < 4 * kPlaneBytes; ++i) {
        if (mask[i] || start[i] == end[i]) continue;
        const int plane = i / kPlaneBytes, offset = i % kPlaneBytes;
        if (++differences <= 10)
            ADD_FAILURE() << "pixel (" << offset % 160 * 4 + plane << ", " << offset / 160
                          << ") was " << int{start[i]} << ", is " << int{end[i]};
    }
    EXPECT_EQ(differences, 0) << "bytes of video memory changed outside the traces";
}

} // namespace
