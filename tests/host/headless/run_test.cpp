// Scripted runs of the built program: the menu's two ways out, a run
// through the editor to the farewell notice on the screen wherever the
// host's standard output goes, and into a file with --dos-stdout; the
// harness's exit statuses and its report of a failed run, the trace,
// determinism, the tour's files and the pass count.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testing_support::Data;
using testing_support::Output;
using testing_support::ProgramRun;
using testing_support::RunResult;
using testing_support::ScriptFrom;

// Enter leaves the menu, three passes run in the editor and ESC leads to the farewell notice: the
// shortest script here for a full run that ends with status 0.
constexpr char kEditorScript[] = "key enter\npasses 3\nkey esc\n";

// Text page 0 as the .text dump holds it: 25 rows of 80 character and
// attribute pairs.
struct TextScreen {
    // A full page is 25 * 80 * 2 = 4000 bytes. The accessors index without a check, so tests
    // assert that size before they read a cell.
    std::string bytes;
    // A row takes 160 bytes and the character comes first in its pair: column 8 of row 2 is at 2 *
    // 160 + 8 * 2 = 336, its attribute at 337.
    char ch(int column, int row) const { return bytes[row * 160 + column * 2]; }
    // The cast matters where char is signed: an attribute of 0x80 or more would otherwise come out
    // negative and never equal its uint8_t value.
    uint8_t attr(int column, int row) const {
        return static_cast<uint8_t>(bytes[row * 160 + column * 2 + 1]);
    }
    // Trailing blanks are kept, so the result has 80 characters and is compared with text brought
    // to that width by padded().
    std::string row(int r) const {
        std::string s;
        for (int c = 0; c < 80; ++c) s += ch(c, r);
        return s;
    }
    bool row_in(int r, uint8_t attribute) const {
        for (int c = 0; c < 80; ++c)
            if (attr(c, r) != attribute) return false;
        return true;
    }
};

// Newlines are dropped, a last line without one is still kept, and empty text gives an empty
// vector.
std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

// Takes at most 80 characters, as the count of blanks is unsigned and cannot go below zero. An
// empty text becomes a row of 80 blanks.
std::string padded(const std::string& text) {
    return text + std::string(80 - text.size(), ' ');
}

// The text screen after the farewell notice on a terminal, row by row: the
// title in yellow on blue fills row 0, the notice starts on row 2, and the
// tabs put the addresses at column 8.
constexpr const char* kNoticeRows[25] = {
    " -= Vellumark v0.1 =-                          (c) 2026 the Vellumark developers",
    "",
    "This program HASN'T been developed yet!",
    "I will code it if I get enough requests for it. Please copy it around, so",
    "everyone get a chance to take a look and reply back to me.",
    "The full version will be a paint-program, especially written for drawing small,",
    "bitmapped animations.",
    "",
    "If you want this product to be developed, send comments to:",
    "",
    "E-Mail: vellumark@example.org",
    "",
    "S-Mail: The Vellumark developers",
    "        c/o Pixel Row 16",
    "        1234 Planar Town",
    "        Nowhere",
    "",
    "New versions of Vellumark and our other utilities are on the project's",
    "home page, and on every good bulletin board that keeps our files.",
    "",
    "",
    "",
    "",
    "",
    "",
};

// The title line alone, as row 0 shows it whether or not standard output
// is redirected.
constexpr char kTitleRow[] =
    " -= Vellumark v0.1 =-                          (c) 2026 the Vellumark developers";
// sizeof counts the closing null, hence the minus one. The title has to fill the row exactly
// because it is compared with row 0 without padding.
static_assert(sizeof kTitleRow - 1 == 80);

// The notice after the title as standard output gives it to a file: every
// newline as CR LF, the tabs kept.
constexpr char kNoticeBytes[] =
    "\r\nThis program HASN'T been developed yet!\r\n"
    "I will code it if I get enough requests for it. Please copy it around, so\r\n"
    "everyone get a chance to take a look and reply back to me.\r\n"
    "The full version will be a paint-program, especially written for drawing small,\r\n"
    "bitmapped animations.\r\n\r\n"
    "If you want this product to be developed, send comments to:\r\n\r\n"
    "E-Mail:\tvellumark@example.org\r\n\r\n"
    "S-Mail:\tThe Vellumark developers\r\n"
    "\tc/o Pixel Row 16\r\n"
    "\t1234 Planar Town\r\n"
    "\tNowhere\r\n"
    "\r\n"
    "New versions of Vellumark and our other utilities are on the project's\r\n"
    "home page, and on every good bulletin board that keeps our files.\r\n";

// Width and height from a PNG's header, or 0 x 0 when it is not one.
std::pair<uint32_t, uint32_t> png_size(const std::string& png) {
    // The 24 bytes are the 8 of the signature, 4 of chunk length, 4 of chunk type, then width and
    // height of 4 each. The size test comes first so that the reads below stay inside the string.
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1a\n") != 0) return {0, 0};
    // PNG numbers have their high byte first: 00 00 02 80 gives 2 * 256 + 128 = 640. Without the
    // cast a byte such as 0x80 could be sign-extended and spoil the bits above it.
    auto word = [&](size_t at) {
        uint32_t v = 0;
        for (size_t k = 0; k < 4; ++k) v = v << 8 | static_cast<uint8_t>(png[at + k]);
        return v;
    };
    return {word(16), word(20)};
}

// Data files must all be opened before the mode is set, which is checked by comparing positions in
// the trace: the last "open" line has to come before the first VESA mode call.
TEST(ScriptedRun, EnterAtOnceChoosesCardFiveAfterEveryDataFileIsRead) {
    ProgramRun p;
    const RunResult r = p.run("key enter\n", {"--trace", "trace.txt"}, Data::all);
    EXPECT_EQ(r.status, 3) << "the script ends in the editor\n" << r.stderr_text;
    const std::vector<std::string> trace = lines_of(p.file("trace.txt"));
    // The trace's size stands for "not found" in mode_set, since no index can equal it.
    size_t mode_set = trace.size(), last_open = 0, opens = 0;
    for (size_t i = 0; i < trace.size(); ++i) {
        // The second condition keeps the first match; a later call of the same mode does not move
        // the mark.
        if (trace[i] == "int10 ax=4F02 bx=0100" && mode_set == trace.size()) mode_set = i;
        if (trace[i].rfind("open ", 0) == 0) {
            // Any line that gets here starts with "open ", so it is long enough for its last three
            // characters to be taken.
            EXPECT_EQ(trace[i].substr(trace[i].size() - 3), " ok") << trace[i];
            last_open = i;
            ++opens;
        }
    }
    // This has to stop the test: with mode_set still at the trace's size, the order check below
    // would pass for any trace. The count of opens guards the other end, where last_open would
    // still be its initial 0.
    ASSERT_LT(mode_set, trace.size()) << "no VESA mode call in the trace";
    EXPECT_GT(opens, 0u);
    EXPECT_LT(last_open, mode_set) << "files are read while still in text mode";
}

TEST(ScriptedRun, CaptureShowsTheLinesOfTheChosenMode) {
    struct Case {
        const char* keys;
        const char* call;
        uint32_t lines;
    };
    // Enter alone takes the entry that sets mode 0100 with 400 lines; one Down before it leads to
    // mode 0101 with 480.
    const Case cases[] = {
        {"key enter\n", "int10 ax=4F02 bx=0100", 400},
        {"key down\nkey enter\n", "int10 ax=4F02 bx=0101", 480},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.call);
        ProgramRun p;
        // The capture stands before ESC because its height must be that of the editor's graphics
        // mode, not of the text screen that follows.
        const std::string script = std::string(c.keys) + "passes 2\ncapture shot.png\nkey esc\n";
        EXPECT_EQ(p.run(script, {"--trace", "trace.txt"}, Data::all).status, 0);
        // The added newline ties the match to the end of a trace line, so a longer value with the
        // same beginning does not pass.
        EXPECT_NE(p.file("trace.txt").find(std::string(c.call) + "\n"), std::string::npos);
        EXPECT_EQ(png_size(p.file("shot.png")), std::make_pair(640u, c.lines));
    }
}

TEST(ScriptedRun, EscAtOnceEndsWithStatusZeroOpeningNothingOnAClearedScreen) {
    ProgramRun p;
    const RunResult r = p.run("key esc\n", {"--trace", "trace.txt", "--exit-dump", "end"});
    EXPECT_EQ(r.status, 0) << r.stderr_text;
    // Two kinds of line must be absent: a file opened, successfully or not, and a graphics mode
    // set. Either would mean that the program went past the menu.
    for (const std::string& line : lines_of(p.file("trace.txt"))) {
        EXPECT_NE(line.rfind("open", 0), 0u) << line;
        EXPECT_NE(line.rfind("int10 ax=4F02", 0), 0u) << "no graphics mode: " << line;
    }
    const TextScreen screen{p.file("end.text")};
    // Stops the test on a short dump, which the cell accessors would read past.
    ASSERT_EQ(screen.bytes.size(), 4000u);
    for (int row = 0; row < 25; ++row) {
        // Characters and attributes are checked apart, since a blank cell with a leftover menu
        // colour would still show on the screen.
        EXPECT_EQ(screen.row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_TRUE(screen.row_in(row, 0x07)) << "row " << row;
    }
    EXPECT_TRUE(p.exists("end.png") && p.exists("end.vram") && p.exists("end.dac"));
}

struct OutputCase {
    const char* name;
    Output output;
};
// Every kind of standard output a host process may be given.
const OutputCase kOutputs[] = {
    {"a terminal", Output::terminal},
    {"a file", Output::file},
    {"a pipe", Output::pipe},
    {"/dev/null", Output::null},
};

TEST(ScriptedRun, EditorRunEndsWithTheTitleAndTheNoticeOnTheScreenWhereverStdoutGoes) {
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        // Without --dos-stdout the notice must go to the emulated screen, so the expected screen
        // is the same for each kind of host output and the host's own stream stays empty.
        const RunResult r = p.run(kEditorScript, {"--exit-dump", "end"}, Data::all, c.output);
        EXPECT_EQ(r.status, 0) << r.stderr_text;
        EXPECT_EQ(r.stdout_bytes, "") << "DOS's output belongs on its own screen";
        const TextScreen screen{p.file("end.text")};
        ASSERT_EQ(screen.bytes.size(), 4000u);
        for (int row = 0; row < 25; ++row)
            EXPECT_EQ(screen.row(row), padded(kNoticeRows[row])) << row;
        // In attribute 0x1E the high digit 1 is the blue background and the low digit E the yellow
        // text. The rows below have the ordinary 0x07.
        EXPECT_TRUE(screen.row_in(0, 0x1E)) << "yellow on blue";
        for (int row = 1; row < 25; ++row) EXPECT_TRUE(screen.row_in(row, 0x07)) << "row " << row;
    }
}

TEST(ScriptedRun, DosStdoutFileGetsTheNoticeAndTheScreenKeepsTheTitle) {
    ProgramRun p;
    // The same editor run as in the test before, now with DOS standard output sent to a file: the
    // notice moves there and the title does not.
    const RunResult r = p.run(kEditorScript, {"--exit-dump", "end", "--dos-stdout", "out.txt"},
                              Data::all, Output::terminal);
    EXPECT_EQ(r.status, 0) << r.stderr_text;
    const std::string out = p.file("out.txt");
    const std::string farewell = kNoticeBytes;
    // The rule of 80 0xC4 characters is in the file because the menu writes it through DOS
    // standard output. The title is missing from it, as it reaches the screen another way, and so
    // the notice begins with the line end that follows the title.
    EXPECT_EQ(out, std::string(80, '\xC4') + farewell) << "the menu's rule, then the notice";
    // The comparison above covers this already; the loop adds the position of the first bare LF,
    // which a mismatch in a long text hides.
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '\n') {
            ASSERT_TRUE(i > 0 && out[i - 1] == '\r') << "a bare LF at " << i;
        }
    }

    const TextScreen screen{p.file("end.text")};
    ASSERT_EQ(screen.bytes.size(), 4000u);
    EXPECT_EQ(screen.row(0), kTitleRow);
    EXPECT_TRUE(screen.row_in(0, 0x1E));
    // These rows must be blank because the notice went to the file; text here would mean it was
    // written to both places.
    for (int row = 1; row < 25; ++row) {
        EXPECT_EQ(screen.row(row), std::string(80, ' ')) << "row " << row;
        EXPECT_TRUE(screen.row_in(row, 0x07)) << "row " << row;
    }
}

TEST(ScriptedRun, ExitStatusesOfTheProgramAndTheHarness) {
    struct Case {
        const char* name;
        const char* script;
        // Extra options for the run, added to the script and data the case gives.
        std::vector<std::string> args;
        Data data;
        int status;
        const char* message;    // the program's, reported on standard error, or null
        const char* stderr_has; // in the harness's messages, or null
    };
    const Case cases[] = {
        {"menu left", "key esc\n", {}, Data::none, 0, nullptr, nullptr},
        {"editor left", kEditorScript, {}, Data::all, 0, nullptr, nullptr},
        {"tiny near heap",
         "key enter\n",
         {"--near-heap", "100"},
         Data::none,
         1,
         "Not enough mem",
         nullptr},
        {"no room for glyphs",
         "key enter\n",
         {"--near-heap", "1000"},
         Data::none,
         1,
         "Not enough mem",
         nullptr},
        {"tiny far heap",
         "key enter\n",
         {"--far-heap", "1000"},
         Data::all,
         1,
         "Not enough mem",
         nullptr},
        {"largest heaps",
         kEditorScript,
         {"--near-heap", "65535", "--far-heap", "1048576"},
         Data::all,
         0,
         nullptr,
         nullptr},
        {"no font file", "key enter\n", {}, Data::none, 1, "FONT37.FNT", nullptr},
        {"font but no head picture", "key enter\n", {}, Data::font_only, 2, "ANGER.DAT", nullptr},
        {"script ends in the menu", "key down\n", {}, Data::none, 3, nullptr, "script ended"},
        {"empty script", "", {}, Data::none, 3, nullptr, "script ended"},
        {"script ends in the editor",
         "key enter\npasses 5\nmove 3 3\n",
         {},
         Data::all,
         3,
         nullptr,
         "script ended"},
        {"bad line", "key enter\nbogus 1\n", {}, Data::none, 4, nullptr, "line 2"},
        {"bad count after comments", "# start\n\npasses x\n", {}, Data::none, 4, nullptr, "line 3"},
        {"dump into no folder", "dump-text missing/t.text\n", {}, Data::none, 4, nullptr, "line 1"},
        {"no script file", "", {"--script", "absent.txt"}, Data::none, 4, nullptr, "absent.txt"},
        {"heap out of range",
         "key esc\n",
         {"--near-heap", "70000"},
         Data::none,
         4,
         nullptr,
         "--near-heap"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        const RunResult r = p.run(c.script, c.args, c.data);
        EXPECT_EQ(r.status, c.status) << r.stderr_text;
        // Holds for failures as well: neither the program's error text nor the harness's messages
        // may land on standard output.
        EXPECT_EQ(r.stdout_bytes, "");
        // The status is repeated in the text, so for status 2 the report must contain "with status
        // 2: ERROR: ". This ties the wording to the exit code checked above.
        if (c.message) {
            EXPECT_NE(r.stderr_text.find(std::string("with status ") + std::to_string(c.status) +
                                         ": ERROR: "),
                      std::string::npos)
                << r.stderr_text;
            EXPECT_NE(r.stderr_text.find(c.message), std::string::npos) << r.stderr_text;
        }
        if (c.stderr_has) {
            EXPECT_NE(r.stderr_text.find(c.stderr_has), std::string::npos) << r.stderr_text;
        }
    }
}

TEST(ScriptedRun, FailedRunSaysWhyOnStandardErrorWhereverStdoutGoes) {
    struct Case {
        const char* name;
        Output output;
        std::vector<std::string> args;
        Data data;
        const char* first_line;
    };
    // The two failures differ in status as well as file name: a missing font ends with 1, a
    // missing head picture with 2.
    const char* no_font = "vellumark: the program ended with status 1: "
                          "ERROR: Couldn't open DATA\\FONT37.FNT\n";
    const char* no_head = "vellumark: the program ended with status 2: "
                          "ERROR: Couldn't open DATA\\ANGER.DAT !\n";
    const Case cases[] = {
        {"terminal", Output::terminal, {}, Data::none, no_font},
        {"pipe", Output::pipe, {}, Data::none, no_font},
        {"/dev/null", Output::null, {}, Data::none, no_font},
        {"file", Output::file, {}, Data::font_only, no_head},
        {"--dos-stdout", Output::null, {"--dos-stdout", "out.txt"}, Data::none, no_font},
        {"--dos-stdout, after a blank line",
         Output::pipe,
         {"--dos-stdout", "out.txt"},
         Data::font_only,
         no_head},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        const RunResult r = p.run("key enter\n", c.args, c.data, c.output);
        // The report names the folder with links resolved, so the expected path is resolved too; a
        // temporary folder reached through a link would otherwise not match.
        const std::string folder = std::filesystem::canonical(p.dir()).string();
        // Standard error is compared as a whole, so an extra line fails the test as much as a
        // missing one.
        EXPECT_EQ(r.stderr_text, std::string(c.first_line) +
                                     "vellumark: DOS's current directory was the host folder " +
                                     folder + "\n");
    }
}

TEST(ScriptedRun, TraceHasTheMouseDriverTheReadsAndTheWrites) {
    // One pass runs before the move and one after it, so the motion arrives between two reads made
    // by the editor's loop.
    ProgramRun p;
    const RunResult r = p.run("key enter\npasses 1\nmove 5 -3\npasses 1\nkey esc\n",
                              {"--trace", "trace.txt"}, Data::all);
    ASSERT_EQ(r.status, 0) << r.stderr_text;
    const std::vector<std::string> trace = lines_of(p.file("trace.txt"));
    // Counts lines equal to the whole text, so a call with other register values is not taken for
    // this one.
    auto count = [&](const std::string& line) {
        size_t n = 0;
        for (const std::string& t : trace) n += t == line;
        return n;
    };
    // The counters are 16-bit two's complement, so -3 appears as 10000h - 3 = FFFD. Reading them
    // clears them, and a second line with these values would mean the motion was delivered twice.
    EXPECT_EQ(count("int33 ax=000B -> cx=0005 dx=FFFD"), 1u) << "the motion, read once";
    // Only presence is asked for, as the status call is repeated while the loop runs and its
    // number depends on the passes.
    EXPECT_GT(count("int33 ax=0003 -> bx=0000 cx=0140 dx=0064"), 0u) << "the button status";
    EXPECT_EQ(count("open data\\FONT37.FNT ok"), 1u);
    EXPECT_EQ(count("read data\\FONT37.FNT 2 -> 2"), 2u) << "the font's two sizes";
    EXPECT_EQ(count("read data\\mouse.dat 81 -> 81"), 2u) << "the two pointer images";
    // Eighty separate lines here correspond to the 80 bytes of 0xC4 that --dos-stdout collects.
    EXPECT_EQ(count("stdout \"\\xC4\""), 80u) << "the menu's rule, a character a call";
    // The trace shows the text as the program passed it, with newline as an escaped \n; the CR LF
    // of the output file comes from a later step.
    EXPECT_EQ(count("stdout \"\\nThis program HASN'T been developed yet!\\n\""), 1u);
    // The label is a write of its own, apart from the tab and the address that follow it on the
    // screen.
    EXPECT_EQ(count("stdout \"E-Mail:\""), 1u);
    // Taking back() of an empty vector is undefined, so an empty trace has to stop the test here.
    ASSERT_FALSE(trace.empty());
    EXPECT_EQ(trace.back(), "exit 0");
}

TEST(ScriptedRun, MotionTheMouseDriverCannotHoldIsAScriptError) {
    struct Case {
        const char* script;
        int status;
        const char* stderr_has;
    };
    const Case cases[] = {
        // Two moves with no read of the counters between them add up.
        {"key enter\npasses 1\nmove 30000 0\nmove 2767 0\npasses 1\nkey esc\n", 0, nullptr},
        {"key enter\npasses 1\nmove 30000 0\nmove 2768 0\n", 4,
         "script line 4: the mouse driver's counters cannot hold 32768 0"},
        {"key enter\npasses 1\nmove 0 -30000\n# more\nmove 0 -2769\n", 4,
         "script line 5: the mouse driver's counters cannot hold 0 -32769"},
        {"key enter\nmove 40000 0\n", 4, "script line 2: the mouse driver's counts"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.script);
        ProgramRun p;
        const RunResult r = p.run(c.script, {}, Data::all);
        EXPECT_EQ(r.status, c.status) << r.stderr_text;
        if (c.stderr_has) {
            EXPECT_NE(r.stderr_text.find(c.stderr_has), std::string::npos) << r.stderr_text;
        }
    }
}

// Binary mode keeps the bytes unchanged on any host. A file that cannot be opened gives an empty
// string, which is why the caller checks the tour script before using it.
std::string file_bytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(ScriptedRun, TheTourGivesTheSameFilesWhereverStdoutGoesAndTheReadmePictures) {
    const std::string tour = file_bytes(VELLUMARK_SOURCE_DIR "/docs/tour.script");
    ASSERT_FALSE(tour.empty()) << "no docs/tour.script";
    // The order is relied on below: entry 0 is the menu, entry 3 the editor with its help line and
    // entry 7 the text dump of the farewell.
    const char* files[] = {"1-menu.png",      "2-editor.png",   "3-pressed.png",
                           "4-help-line.png", "5-farewell.png", "5-farewell.vram",
                           "5-farewell.dac",  "5-farewell.text"};
    // Filled during the first round and the reference for the later ones. The terminal has to stay
    // first in kOutputs, as the failure text calls the reference the terminal's.
    std::vector<std::string> first;
    for (const OutputCase& c : kOutputs) {
        SCOPED_TRACE(c.name);
        ProgramRun p;
        // The folder must exist before the run, since the dumps go into it and a dump into a
        // missing folder ends a run with status 4.
        std::filesystem::create_directory(p.dir() / "tour");
        const RunResult r = p.run(tour, {"--exit-dump", "tour/5-farewell"}, Data::all, c.output);
        // A failed round ends the test, so the reference is never filled from a run that did not
        // finish.
        ASSERT_EQ(r.status, 0) << r.stderr_text;
        // While the reference holds fewer than eight entries the file is appended to it; from the
        // second round on it is compared with the entry at the same index.
        for (size_t i = 0; i < std::size(files); ++i) {
            const std::string bytes = p.file(std::string("tour/") + files[i]);
            EXPECT_FALSE(bytes.empty()) << files[i];
            if (first.size() < std::size(files))
                first.push_back(bytes);
            else
                EXPECT_TRUE(bytes == first[i]) << files[i] << " differs from the terminal's";
        }
        // One round is enough for the checks below, because the other rounds are already held
        // equal to this one.
        if (c.output != Output::terminal) continue;
        // The README's pictures are these captures, and the farewell shows the notice.
        EXPECT_TRUE(file_bytes(VELLUMARK_SOURCE_DIR "/docs/menu.png") == first[0])
            << "docs/menu.png is not the tour's 1-menu.png (kept in " << p.dir() << ")";
        EXPECT_TRUE(file_bytes(VELLUMARK_SOURCE_DIR "/docs/editor.png") == first[3])
            << "docs/editor.png is not the tour's 4-help-line.png";
        // Row 2 is where the notice starts, so this confirms that the tour reached the farewell
        // and did not merely give the same wrong files four times.
        const TextScreen farewell{first[7]};
        ASSERT_EQ(farewell.bytes.size(), 4000u);
        EXPECT_EQ(farewell.row(2), padded("This program HASN'T been developed yet!"));
    }
}

TEST(ScriptedRun, ScriptCanComeFromStandardInput) {
    ProgramRun good, bad;
    EXPECT_EQ(
        good.run(kEditorScript, {}, Data::all, Output::file, ScriptFrom::standard_input).status, 0);
    // The blank second line counts, so numbering from standard input agrees with numbering from a
    // file.
    const RunResult r = bad.run("key esc\n\nkey nosuch\n", {}, Data::none, Output::file,
                                ScriptFrom::standard_input);
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.stderr_text.find("line 3"), std::string::npos) << r.stderr_text;
}

TEST(ScriptedRun, BadScriptLineStopsTheRunBeforeTheProgramStarts) {
    ProgramRun p;
    // The first two lines are valid and the misspelt command is on the third. Had lines been
    // carried out as they were read, the menu and one editor pass would have run before the error.
    const RunResult r =
        p.run("key enter\npasses 1\nprss left\n", {"--trace", "trace.txt", "--exit-dump", "end"});
    EXPECT_EQ(r.status, 4);
    EXPECT_NE(r.stderr_text.find("line 3"), std::string::npos) << r.stderr_text;
    EXPECT_NE(r.stderr_text.find("prss left"), std::string::npos) << r.stderr_text;
    // Neither file may exist, which shows that the machine was not started: even the trace is
    // absent, not just empty.
    EXPECT_FALSE(p.exists("trace.txt"));
    EXPECT_FALSE(p.exists("end.text"));
}

TEST(ScriptedRun, SameScriptGivesByteIdenticalDumps) {
    // Mouse motion, a click and a key are all included, so the comparison covers a run with input
    // and not just an idle editor.
    const char* script = "key enter\n"
                         "passes 2\n"
                         "move 200 150\n"
                         "passes 2\n"
                         "press left\n"
                         "passes 1\n"
                         "release left\n"
                         "passes 2\n"
                         "capture shot.png\n"
                         "dump-vram screen.vram\n"
                         "dump-dac screen.dac\n"
                         "dump-text screen.text\n"
                         "type x\n"
                         "passes 2\n"
                         "key esc\n";
    const char* files[] = {"shot.png", "screen.vram", "screen.dac", "screen.text", "end.png",
                           "end.vram", "end.dac",     "end.text",   "trace.txt",   "stdout.bin"};
    // Two runs with folders of their own, so the second cannot pass by finding files the first one
    // left.
    ProgramRun first, second;
    const std::vector<std::string> args = {"--trace", "trace.txt", "--exit-dump", "end"};
    EXPECT_EQ(first.run(script, args, Data::all).status, 0);
    EXPECT_EQ(second.run(script, args, Data::all).status, 0);
    for (const char* name : files) {
        SCOPED_TRACE(name);
        // Existence is checked first, because two missing files should not count as two equal
        // ones.
        ASSERT_TRUE(first.exists(name));
        EXPECT_TRUE(first.file(name) == second.file(name));
    }
    // Four planes of 64 KB, 262144 bytes in all; the palette below is 256 colours of three bytes,
    // 768.
    EXPECT_EQ(first.file("screen.vram").size(), 4u * 65536u);
    EXPECT_EQ(first.file("screen.dac").size(), 768u);
    EXPECT_EQ(first.file("screen.text").size(), 4000u);
    // The exit picture shows the text screen, not the editor: 80 cells of 8 pixels by 25 of 16
    // give 640 x 400.
    EXPECT_EQ(png_size(first.file("end.png")), std::make_pair(640u, 400u)) << "80 x 25 cells";
    const std::string vram = first.file("screen.vram");
    // Equal dumps could both be blank. More than four distinct byte values in video memory rules
    // that out.
    EXPECT_GT(std::set<char>(vram.begin(), vram.end()).size(), 4u) << "the editor screen is drawn";
}

TEST(ScriptedRun, CtrlCAndCtrlBreakChangeNothingInTheMenuOrTheEditor) {
    // Both do nothing: the menu and the editor stay as they were, the
    // program runs on, and ESC ends it as usual with the farewell notice.
    ProgramRun p;
    // Each pair of dumps encloses both key combinations. In the editor two passes follow each key,
    // which gives the loop time to read it and to draw any effect before the second dump.
    const RunResult r =
        p.run("dump-text menu-before.text\n"
              "key ctrl+c\nkey ctrl+break\n"
              "dump-text menu-after.text\n"
              "key enter\npasses 2\ndump-vram before.vram\n"
              "key ctrl+c\npasses 2\nkey ctrl+break\npasses 2\n"
              "dump-vram after.vram\nkey esc\n",
              {"--exit-dump", "end", "--trace", "trace.txt"}, Data::all, Output::terminal);
    EXPECT_EQ(r.status, 0) << r.stderr_text;
    ASSERT_EQ(p.file("menu-before.text").size(), 4000u);
    EXPECT_TRUE(p.file("menu-before.text") == p.file("menu-after.text")) << "the menu changed";
    ASSERT_EQ(p.file("before.vram").size(), 4u * 65536u);
    EXPECT_TRUE(p.file("before.vram") == p.file("after.vram")) << "the editor changed";
    const TextScreen screen{p.file("end.text")};
    ASSERT_EQ(screen.bytes.size(), 4000u);
    for (int row = 0; row < 25; ++row) EXPECT_EQ(screen.row(row), padded(kNoticeRows[row])) << row;
    // The program read every key: in the menu and in the editor Ctrl+C
    // once and Ctrl+Break as the two codes of an extended key, then Enter
    // and ESC.
    int reads = 0;
    // Each of these trace lines is one DOS call that reads a key code without echo, so counting
    // them counts the codes taken.
    for (const std::string& line : lines_of(p.file("trace.txt"))) reads += line == "int21 ah=07";
    // The menu takes 1 for Ctrl+C, 2 for Ctrl+Break and 1 for Enter, and the editor 1, 2 and 1 for
    // ESC: 4 + 4 = 8. Fewer would mean that a key was dropped before the program saw it, and the
    // unchanged screens would prove nothing.
    EXPECT_EQ(reads, 8);
}

TEST(ScriptedRun, PassesCountWholePassesOfTheEditorLoop) {
    // The readouts follow the pointer one pass after it moves: the pass that
    // sees the motion draws the pointer, the next one the new numbers.
    auto screen_after = [](const char* passes) {
        // Each call is a fresh run with the same motion after one settled pass, so the dumps
        // differ only by the passes that follow.
        ProgramRun p;
        const std::string script =
            std::string("key enter\npasses 1\nmove 40 30\n") + passes + "dump-vram v.vram\n";
        const RunResult r = p.run(script, {}, Data::all);
        // No ESC is sent, so the script ends in the editor and 3 is the expected status.
        EXPECT_EQ(r.status, 3) << passes << r.stderr_text;
        return p.file("v.vram");
    };
    const std::string one = screen_after("passes 1\n");
    const std::string two = screen_after("passes 2\n");
    const std::string one_and_one = screen_after("passes 1\npasses 1\n");
    const std::string three = screen_after("passes 3\n");
    ASSERT_EQ(one.size(), 4u * 65536u);
    // If a pass were counted short or long, one and two would no longer fall on either side of the
    // readouts' redraw, and this difference would vanish.
    EXPECT_FALSE(one == two) << "the second pass redraws the readouts";
    EXPECT_TRUE(two == one_and_one) << "two passes, however they are split";
    // The third pass shows that two is the settled state, so the equality above does not depend on
    // catching a screen in the middle of a change.
    EXPECT_TRUE(two == three) << "nothing changes after the readouts have caught up";
}

} // namespace
