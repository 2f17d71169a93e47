// The command line of both front ends, --help and --version.
#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

#include "host/shared/host.h"

namespace {

// What one call of the parser left behind. The tests read `status` only where `ok` is false; the
// -1 that parse() puts there first differs from the 0 and 4 they expect, so a refusal that set no
// status fails them.
struct Parsed {
    bool ok;
    int status;
    host::Options options;
    std::string message; // what it printed on standard error
};

// Takes the words by value, since it puts the program's name in front and hands out writable
// pointers into them. The caller gives only what follows the name: parse({}) is a command line of
// one word.
Parsed parse(std::vector<std::string> words) {
    words.insert(words.begin(), "vellumark");
    std::vector<char*> argv;
    argv.reserve(words.size() + 1);
    // The pointers go into the strings' own buffers, so `words` must not grow or change from here
    // until the parser returns. The insertion above has to come first: it moves the strings, and
    // the text of a short one may move with it.
    for (std::string& w : words) argv.push_back(w.data());
    // The terminating null that main()'s argv has too; it is not counted in the argc passed below,
    // which is words.size().
    argv.push_back(nullptr);
    Parsed p{false, -1, {}, {}};
    // googletest holds one capture of standard error at a time, and GetCapturedStderr ends it.
    // Nothing between the two may start another, so parse() cannot be called inside a capture.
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

    // Only what a harness run needs, so the other fields show their defaults. The script's "-" is
    // kept as it stands, not taken for an option.
    const Parsed plain = parse({"--headless", "--script", "-"});
    ASSERT_TRUE(plain.ok);
    EXPECT_EQ(plain.options.script, "-");
    // Compared with the platform's constants; DefaultsAreTheOnesTheHelpNames pins the numbers
    // themselves.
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
    // Both ends of each range are taken and the next value up is refused: 65535 is the most for
    // the near heap, 1048576 (1 MiB) for the far. 4294967296 is 2 to the 32nd, which cut to 32
    // bits would be 0 and pass, so the range must be checked on the wider value. The rest are
    // refused for their form: a sign, a suffix, a hex prefix, nothing at all.
    const Case cases[] = {
        {"--near-heap", "0", true},       {"--near-heap", "65535", true},
        {"--near-heap", "65536", false},  {"--near-heap", "-1", false},
        {"--near-heap", "12k", false},    {"--near-heap", "", false},
        {"--far-heap", "0", true},        {"--far-heap", "1048576", true},
        {"--far-heap", "1048577", false}, {"--far-heap", "4294967296", false},
        {"--far-heap", "0x100", false},
    };
    for (const Case& c : cases) {
        // The quotes keep the empty value visible in a failure's trace.
        SCOPED_TRACE(std::string(c.option) + " '" + c.value + "'");
        // The script is there because --headless without one is an error of its own, which would
        // fail the accepted sizes too.
        const Parsed p = parse({"--headless", "--script", "s", c.option, c.value});
        EXPECT_EQ(p.ok, c.ok);
        if (!c.ok) {
            EXPECT_EQ(p.status, 4) << "a harness error";
            // Status 4 is shared by every error of the command line; the option's name in the
            // message shows that the size was the reason.
            EXPECT_NE(p.message.find(std::string(c.option) + " takes"), std::string::npos)
                << p.message;
            // Refused values must not reach std::stoul below, which throws on the empty one.
            continue;
        }
        EXPECT_EQ(p.message, "");
        const uint32_t expected = static_cast<uint32_t>(std::stoul(c.value));
        const bool near = std::string(c.option) == "--near-heap";
        EXPECT_EQ(near ? p.options.near_heap : p.options.far_heap, expected);
    }
}

TEST(Options, DosStdoutAndCloseOnExitAreTakenByBothFrontEnds) {
    // Without --headless the same parser reads the line for the window.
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
    // The option is the last word, so no value follows it.
    const Parsed missing = parse({"--dos-stdout"});
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 4);
}

// The harness's --gif names the file; the window's GIFs take --gif-aspect.
TEST(Options, GifOptionsOfEachFrontEnd) {
    const Parsed harness = parse({"--headless", "--script", "s", "--gif", "run.gif"});
    ASSERT_TRUE(harness.ok) << harness.message;
    EXPECT_EQ(harness.options.gif, "run.gif");
    const Parsed window = parse({"--gif-aspect", "4:3"});
    ASSERT_TRUE(window.ok) << window.message;
    EXPECT_TRUE(window.options.gif_4x3);
    EXPECT_FALSE(parse({"--gif-aspect", "native"}).options.gif_4x3);
    // In order: a value outside the two allowed, a harness option without --headless, a missing
    // value, and a name with the wrong ending. Each message repeats the offending word or option,
    // so the texts here change with the parser's.
    const struct {
        std::vector<std::string> line;
        const char* message;
    } errors[] = {
        {{"--gif-aspect", "square"}, "--gif-aspect takes native or 4:3, not square"},
        {{"--gif", "run.gif"}, "--gif is the harness's"},
        {{"--headless", "--script", "s", "--gif"}, "a value is missing after --gif"},
        {{"--headless", "--script", "s", "--gif", "run.png"},
         "--gif takes a file's name ending in .gif, not run.png"},
    };
    for (const auto& e : errors) {
        const Parsed p = parse(e.line);
        EXPECT_FALSE(p.ok) << e.message;
        EXPECT_EQ(p.status, 4) << e.message;
        EXPECT_NE(p.message.find(e.message), std::string::npos) << p.message;
    }
}

// What --help or --version prints on standard output, and its status.
struct Printed {
    bool ok;
    int status;
    std::string out;
};

// The counterpart of parse() for options that answer on standard output: one option, no other
// words, and the parsed options dropped.
Printed print(const char* option) {
    char arg0[] = "vellumark";
    std::string arg = option;
    // The parser takes writable strings, hence the local array and the std::string's buffer; the
    // count passed below is 2, without the null.
    char* argv[] = {arg0, arg.data(), nullptr};
    host::Options options;
    Printed p{true, -1, {}};
    testing::internal::CaptureStdout();
    p.ok = host::parse_options(2, argv, &options, &p.status);
    p.out = testing::internal::GetCapturedStdout();
    return p;
}

TEST(Options, HelpGivesEveryOptionItsSentenceAndDefaultThenKeysAndStatuses) {
    for (const char* option : {"--help", "-h"}) {
        SCOPED_TRACE(option);
        // A false result with status 0 means stop here, and successfully; errors give false with
        // 4.
        const Printed p = print(option);
        EXPECT_FALSE(p.ok) << "the program does not start";
        EXPECT_EQ(p.status, 0);
        // Each option with its value and its default (the parser's), in
        // the text with its wrapped lines joined.
        const std::string flat = std::regex_replace(p.out, std::regex("\n +"), " ");
        // Searched in the joined text, where a phrase broken over two lines, such as "Default:"
        // and "native.", is found as one. The table headings further down need `p.out`, since they
        // are matched with their line breaks.
        for (const char* text : {"--scale N",
                                 "--fullscreen",
                                 "--aspect 4:3|square",
                                 "--mouse capture|seamless",
                                 "--screenshot-dir FOLDER",
                                 "--gif-aspect native|4:3",
                                 "--gif FILE",
                                 "Default: native.",
                                 "--close-on-exit",
                                 "--record FILE",
                                 "--play FILE",
                                 "--headless",
                                 "--script FILE|-",
                                 "--trace FILE",
                                 "--near-heap BYTES",
                                 "--far-heap BYTES",
                                 "--dac-read-index before|unchanged",
                                 "--dos-dir FOLDER",
                                 "--dos-stdout FILE",
                                 "--exit-dump PREFIX",
                                 "--help, -h",
                                 "--version",
                                 "Default: 50000.",
                                 "Default: 480000.",
                                 "Default: 4:3.",
                                 "Default: capture.",
                                 "Default: before.",
                                 "Default: Vellumark in the pictures folder",
                                 "Ctrl+F10, or switching to another window releases the mouse",
                                 "README.md, section \"The headless harness\"",
                                 "man vellumark"})
            EXPECT_NE(flat.find(text), std::string::npos) << text << " in\n" << p.out;
        // The keys and the statuses in tables of their own.
        for (const char* text :
             {"\nKeys in the window:\n", "\n  Ctrl+F5 ", "\n  Ctrl+F6 ", "\n  F12 ",
              "\n  Alt+Enter, F11 ", "\nExit statuses:\n  0 ", "\n  4 "})
            EXPECT_NE(p.out.find(text), std::string::npos) << text << " in\n" << p.out;
        // Every line fits a terminal of 80 columns.
        size_t start = 0;
        // `end` is the newline's position, so end - start is the length without it: a line
        // starting at 0 with its newline at 79 has 79 columns and just passes.
        for (size_t end; (end = p.out.find('\n', start)) != std::string::npos; start = end + 1)
            EXPECT_LE(end - start, 79u) << p.out.substr(start, end - start);
    }
}

// Reads a fresh Options without the parser. The help test looks for the same values as text, such
// as "Default: 50000.", so a changed default has to be changed in both tests. The screenshot
// folder is left empty here, while the help describes its default in words.
TEST(Options, DefaultsAreTheOnesTheHelpNames) {
    const host::Options o;
    EXPECT_EQ(o.near_heap, 50000u);
    EXPECT_EQ(o.far_heap, 480000u);
    EXPECT_EQ(o.aspect, host::Aspect::four_by_three);
    EXPECT_EQ(o.mouse, host::MouseMode::capture);
    EXPECT_EQ(o.dac_rule, platform::DacReadIndexRule::before_write_index);
    EXPECT_EQ(o.screenshot_dir, "");
}

// regex_match has to cover the whole output, so a further line or a missing final newline fails.
// "vellumark 0.1.0 (commit 1a2b3c4-modified)" passes. The version is written out, so raising it
// means editing this pattern.
TEST(Options, VersionNamesTheProgramItsVersionAndCommit) {
    const Printed p = print("--version");
    EXPECT_FALSE(p.ok);
    EXPECT_EQ(p.status, 0);
    // Built from a checkout here: the commit, with a mark when files differ from it.
    EXPECT_TRUE(std::regex_match(
        p.out, std::regex("vellumark 0\\.1\\.0 \\(commit [0-9a-f]{7}(-modified)?\\)\n")))
        << p.out;
}

TEST(Options, ScreenshotFolderIsAnyButTheRoot) {
    struct Case {
        const char* folder;
        bool ok;
    };
    // "//" and "/./" are the root spelled differently, so comparing with "/" alone would not
    // refuse them. The empty name is refused with the same message.
    for (const Case& c : {Case{"shots", true}, Case{"/tmp/shots/", true}, Case{"/", false},
                          Case{"//", false}, Case{"/./", false}, Case{"", false}}) {
        SCOPED_TRACE(std::string("'") + c.folder + "'");
        const Parsed p = parse({"--screenshot-dir", c.folder});
        EXPECT_EQ(p.ok, c.ok) << p.message;
        if (c.ok) {
            // The folder is kept as typed, with its trailing slash.
            EXPECT_EQ(p.options.screenshot_dir, c.folder);
        } else {
            EXPECT_EQ(p.status, 4);
            EXPECT_NE(p.message.find("--screenshot-dir takes a folder other than /"),
                      std::string::npos)
                << p.message;
        }
    }
}

TEST(Options, IncompleteCommandLinesAreHarnessErrors) {
    // Besides missing words, these hold an unknown option and the two that a headless run refuses
    // even with a value, --play and --record. The last line lacks its value without --headless, so
    // the window's command line is covered too.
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
        // Here the usage goes to standard error, which parse() captures, whereas --help answers on
        // standard output.
        EXPECT_NE(p.message.find("usage:"), std::string::npos) << p.message;
    }
}

} // namespace
