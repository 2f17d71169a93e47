// The command line of the headless harness.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/shared/host.h"

namespace {

struct Parsed {
    bool ok;
    int status;
    host::Options options;
    std::string message; // what it printed on standard error
};

Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "vellumark");
    std::vector<char*> argv;
    for (std::string& w : words) argv.push_back(w.data());
    argv.push_back(nullptr);
    Parsed p{false, -1, {}, {}};
    testing::internal::CaptureStderr();
    p.ok = host::parse_options(static_cast<int>(words.size()), argv.data(), &p.options, &p.status);
    p.message = testing::internal::GetCapturedStderr();
    return p;
}

TEST(Options, HeadlessRunTakesScriptTraceDumpAndHeaps) {
    const Parsed p = parse({"--headless", "--script", "s.txt", "--trace", "t.txt", "--exit-dump",
                            "out/end", "--near-heap", "1000", "--far-heap", "200000"});
    ASSERT_TRUE(p.ok);
    EXPECT_TRUE(p.options.headless);
    EXPECT_EQ(p.options.script, "s.txt");
    EXPECT_EQ(p.options.trace, "t.txt");
    EXPECT_EQ(p.options.exit_dump, "out/end");
    EXPECT_EQ(p.options.near_heap, 1000u);
    EXPECT_EQ(p.options.far_heap, 200000u);

    const Parsed plain = parse({"--headless", "--script", "-"});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.options.script, "-");
    EXPECT_EQ(plain.options.near_heap, platform::kDefaultNearHeap);
    EXPECT_EQ(plain.options.far_heap, platform::kDefaultFarHeap);
    EXPECT_TRUE(plain.options.trace.empty());
    EXPECT_TRUE(plain.options.exit_dump.empty());
}

TEST(Options, HeapSizesInsideTheirRangesParse) {
    struct Case {
        const char* option;
        const char* value;
        bool ok;
    };
    const Case cases[] = {
        {"--near-heap", "0", true},       {"--near-heap", "65535", true},
        {"--near-heap", "65536", false},  {"--near-heap", "-1", false},
        {"--near-heap", "12k", false},    {"--near-heap", "", false},
        {"--far-heap", "0", true},        {"--far-heap", "1048576", true},
        {"--far-heap", "1048577", false}, {"--far-heap", "4294967296", false},
        {"--far-heap", "0x100", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        const Parsed p = parse({"--headless", "--script", "s", c.option, c.value});
        EXPECT_EQ(p.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(p.status, 4) << "a harness error";
            EXPECT_NE(p.message.find(std::string(c.option) + " takes"), std::string::npos)
                << p.message;
            continue;
        }
        EXPECT_EQ(p.message, "");
        const uint32_t expected = static_cast<uint32_t>(std::stoul(c.value));
        const bool near = std::string(c.option) == "--near-heap";
        EXPECT_EQ(near ? p.options.near_heap : p.options.far_heap, expected);
    }
}

TEST(Options, DosStdoutAndCloseOnExitAreTakenByBothFrontEnds) {
    const Parsed window = parse({"--dos-stdout", "out.txt", "--close-on-exit"});
    ASSERT_TRUE(window.ok) << window.message;
    EXPECT_EQ(window.options.dos_stdout, "out.txt");
    EXPECT_TRUE(window.options.close_on_exit);
    const Parsed headless = parse({"--headless", "--script", "s", "--dos-stdout", "o"});
    ASSERT_TRUE(headless.ok) << headless.message;
    EXPECT_EQ(headless.options.dos_stdout, "o");
    const Parsed plain = parse({});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.options.dos_stdout, "") << "DOS's output on the screen unless asked";
    EXPECT_FALSE(plain.options.close_on_exit);
    const Parsed missing = parse({"--dos-stdout"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 4);
}

TEST(Options, HelpListsEveryOptionOnStandardOutput) {
    char arg0[] = "vellumark", help[] = "--help";
    char* argv[] = {arg0, help, nullptr};
    host::Options options;
    int status = -1;
    testing::internal::CaptureStdout();
    EXPECT_FALSE(host::parse_options(2, argv, &options, &status));
    const std::string usage = testing::internal::GetCapturedStdout();
    EXPECT_EQ(status, 0);
    for (const char* option :
         {"--scale", "--fullscreen", "--aspect", "--mouse", "--close-on-exit", "--headless",
          "--script", "--trace", "--near-heap", "--far-heap", "--dos-dir", "--dos-stdout",
          "--exit-dump", "--dac-read-index", "--record", "--play", "Ctrl+F6"})
        EXPECT_NE(usage.find(option), std::string::npos) << option << " in\n" << usage;
}

TEST(Options, IncompleteCommandLinesAreHarnessErrors) {
    const std::vector<std::vector<std::string>> lines = {
        {"--headless"},
        {"--headless", "--script"},
        {"--headless", "--script", "s", "--near-heap"},
        {"--headless", "--script", "s", "--bogus"},
        {"--headless", "--script", "s", "--play", "r.script"},
        {"--headless", "--script", "s", "--record", "r.script"},
        {"--play"},
    };
    for (const auto& line : lines) {
        SCOPED_TRACE(line.back());
        const Parsed p = parse(line);
        EXPECT_FALSE(p.ok);
        EXPECT_EQ(p.status, 4);
        EXPECT_NE(p.message.find("usage:"), std::string::npos) << p.message;
    }
}

} // namespace
