// Recordings: a session that a front end drove through the machine, with
// every awkward placement of input, replayed by the harness to the same
// captures and exit dump byte for byte; and damaged recordings, which end
// the run with a message that names the line and status 4.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/program_run.h"

namespace {

using testing_support::build_root;
using testing_support::ProgramRun;
using testing_support::run_program;
using testing_support::ScratchDir;

// Both runs write their captures under these names, so the names must equal the ones the driver
// passes to its own captures. Order matters too: the replay test ends by comparing entry 1, the
// pointer, with entry 2, taken during the drag.
const char* const kCaptures[] = {
    "driver-1-menu.png",      "driver-2-pointer.png", "driver-3-drag.png",
    "driver-4-line-tool.png", "driver-5-held.png",    "driver-6-keys.png",
};
// Suffixes joined to "driver-exit", the base name the driver gives its exit dump and the replay
// receives through --exit-dump.
const char* const kExitDump[] = {".png", ".vram", ".dac", ".text"};

// The recording without its pace lines, which fall between the others.
std::string without_pace(const std::string& text) {
    // Kept lines close up where a pace line stood, so a search can span the gap: "move -30 150",
    // "at 12", "calls 1" becomes "move -30 150\ncalls 1\n".
    std::string out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("at ", 0) != 0) out += line + "\n";
    return out;
}

// A search from position 0 backwards can match only at the start of a line, so the same word
// further along is not counted.
int count_lines(const std::string& text, const std::string& start) {
    int n = 0;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) n += line.rfind(start, 0) == 0;
    return n;
}

TEST(Recording, ADrivenSessionReplaysToTheSameCapturesAndExitDump) {
    ScratchDir made("vellumark-recorded");
    // The driver runs as a process of its own because it ends through std::_Exit. Its status is
    // the program's, or 4 when the exit dump could not be written, so 0 covers both.
    const auto driven = run_program(build_root() / "tests" / "record_driver",
                                    {build_root().string(), "session.script"}, made.path());
    ASSERT_EQ(driven.status, 0) << driven.stderr_text;
    const std::string recording = made.file("session.script");
    const std::string inputs = without_pace(recording);
    // The recording says what happened as the driver made it happen.
    EXPECT_EQ(recording.rfind("# vellumark recording\n# version ", 0), 0u) << recording;
    // Down and Up are stored at one input call, so no calls line may stand between their strokes.
    EXPECT_NE(inputs.find("\nstroke down\nstroke up\n"), std::string::npos);
    // These two moves belong to the first and second mouse calls of one pass. The single call
    // between them must survive as "calls 1"; merged into one move, the motion would reach the
    // program at a different read.
    EXPECT_NE(inputs.find("\nmove -30 150\ncalls 1\nmove -21 128\n"), std::string::npos);
    // Three keys stored at one mouse call: a plain letter, a control code and an extended key,
    // each to be written by its name.
    EXPECT_NE(inputs.find("\nstroke a\nstroke ctrl+c\nstroke f1\n"), std::string::npos);
    EXPECT_EQ(count_lines(recording, "capture "), 6);
    // The left button goes down at passes 6 and 18 and the right one at pass 28; the matching
    // releases come at passes 14, 19 and 36.
    EXPECT_EQ(count_lines(recording, "press "), 3);
    EXPECT_EQ(count_lines(recording, "release "), 3);

    ProgramRun replay("vellumark-replayed");
    // The unnamed stream is destroyed at the end of this statement, which closes the file before
    // the replay opens it.
    std::ofstream(replay.dir() / "session.script") << recording;
    // The DOS folder is the one the driver was given, so both runs read the same data files. The
    // matching exit dump name lets the loops below look up a file by one name in both folders.
    const auto played = run_program(build_root() / "vellumark",
                                    {"--headless", "--script", "session.script", "--dos-dir",
                                     build_root().string(), "--exit-dump", "driver-exit"},
                                    replay.dir());
    ASSERT_EQ(played.status, 0) << played.stderr_text;
    int compared = 0;
    for (const char* name : kCaptures) {
        SCOPED_TRACE(name);
        // An empty capture would equal another empty one, so the comparison counts only once the
        // driver's file is known to hold something.
        ASSERT_FALSE(made.file(name).empty());
        // Comparing inside EXPECT_TRUE keeps the bytes of a PNG out of the failure message, which
        // gives the two paths instead.
        EXPECT_TRUE(made.file(name) == replay.file(name))
            << "the replay's " << (replay.dir() / name) << " differs from " << (made.path() / name);
        ++compared;
    }
    for (const char* extension : kExitDump) {
        const std::string name = std::string("driver-exit") + extension;
        SCOPED_TRACE(name);
        ASSERT_FALSE(made.file(name).empty());
        EXPECT_TRUE(made.file(name) == replay.file(name))
            << "the replay's " << (replay.dir() / name) << " differs from " << (made.path() / name);
    }
    EXPECT_EQ(compared, 6);
    // Between the two pictures of the editor the session did change it.
    EXPECT_NE(made.file(kCaptures[1]), made.file(kCaptures[2]));
}

// The script is either a whole recording or the lines that follow a standard header; the message
// need only appear somewhere on standard error.
struct DamageCase {
    const char* what;
    const char* script;
    const char* message;
};

TEST(Recording, DamagedRecordingsEndWithTheirLineAndStatusFour) {
    const std::string head = "# vellumark recording\n# version 0.1.0\n# front-end window\n";
    const DamageCase cases[] = {
        {"a newer version", "# vellumark recording\n# version 9.0.0\nstroke enter\n",
         "script line 2: a recording of a newer version than this program's"},
        {"a version that is not one", "# vellumark recording\n# version one\nstroke enter\n",
         "script line 2: a version this program cannot read"},
        {"no version", "# vellumark recording\n# front-end window\nstroke enter\n",
         "script line 3: a recording without its version line before it"},
        {"a heap out of range", "# vellumark recording\n# version 0.1.0\n# near-heap 70000\n",
         "script line 3: the near heap is 0..65535 bytes"},
        {"pace back in time", "at 50\ncalls 2\nat 40\n", "script line 6: at goes back in time"},
        {"a negative pace", "at -1\n", "script line 4: at takes the milliseconds"},
        {"a calls line cut", "at 0\ncalls\n", "script line 5: calls takes a count"},
        {"a stroke of no key", "stroke escape\n", "script line 4: stroke takes a key's name"},
        {"a key word too wide", "stroke 0x12345\n", "script line 4: stroke takes a key's name"},
        {"a stroke into a full buffer",
         "stroke a\nstroke a\nstroke a\nstroke a\nstroke a\nstroke a\nstroke a\nstroke a\n"
         "stroke a\nstroke a\nstroke a\nstroke a\nstroke a\nstroke a\nstroke a\nstroke a\n"
         "# end of the recording\n",
         "script line 19: the BIOS key buffer is full"},
        {"cut short in the editor", "stroke enter\ncalls 40\nmove 3 3\n",
         "script line 6: the recording is cut short here, before its end line"},
        {"cut short in its header", "", "script line 3: the recording is cut short here"},
        {"a line after its end", "stroke esc\n# end of the recording\n\nmove 1 1\n",
         "script line 7: a line after the end of the recording: move 1 1"},
    };
    for (const DamageCase& c : cases) {
        SCOPED_TRACE(c.what);
        ProgramRun run("vellumark-damaged");
        // Cases about the header itself bring their own and count lines from it; the others are
        // put after the standard one.
        const std::string script =
            std::string(c.script).rfind("# vellumark", 0) == 0 ? c.script : head + c.script;
        const auto result = run.run(script, {"--dos-dir", build_root().string()});
        EXPECT_EQ(result.status, 4) << result.stderr_text;
        EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
    }
}

// A file's header is read before the machine is set up, and sets it (a
// file as standard input too). One from a pipe is read as the run needs it,
// after the set-up: the options must give its machine, or the line that
// asks for another is named.
TEST(Recording, ItsHeaderSetsTheHeapsOfTheRunOverTheDefaults) {
    // A far heap of 1000 bytes is too small for the program, which then ends with status 1. That
    // status is the evidence that the header's value reached the machine.
    const std::string recording =
        "# vellumark recording\n# version 0.1.0\n# far-heap 1000\nstroke enter\n"
        "# end of the recording\n";
    const std::string vellumark = (build_root() / "vellumark").string();
    const std::string dos_dir = build_root().string();
    struct Case {
        const char* what;
        // The words are joined with spaces and left to the shell, which is how "<run.script" and
        // "cat run.script |" take effect.
        std::vector<std::string> words; // run by /bin/sh -c in the run's folder
        int status;
        const char* message;
    };
    // The same recording is used throughout; only the way it arrives and the heap option differ.
    // The last case must end with 4 rather than 1: the harness refuses the run instead of playing
    // it on a machine with another heap.
    const Case cases[] = {
        {"a file", {vellumark, "--headless", "--script", "run.script"}, 1, "status 1"},
        {"a file as standard input",
         {vellumark, "--headless", "--script", "-", "<run.script"},
         1,
         "status 1"},
        {"a pipe, the heap given",
         {"cat run.script |", vellumark, "--headless", "--script", "-", "--far-heap", "1000"},
         1,
         "status 1"},
        {"a pipe, the default heap",
         {"cat run.script |", vellumark, "--headless", "--script", "-"},
         4,
         "script line 3: a recording read from a pipe plays on the machine the options give; "
         "this one needs --far-heap as its header says"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("vellumark-recorded-heap");
        std::ofstream(dir / "run.script") << recording;
        std::string command;
        for (const std::string& w : c.words) command += w + " ";
        // Coming last, the option belongs to vellumark even behind a pipe. A redirection before it
        // does no harm, since the shell takes redirections anywhere among a command's words.
        command += "--dos-dir " + dos_dir;
        // A pipeline's status is that of its last command, here vellumark, so cat's own status
        // does not hide it.
        const auto result = run_program("/bin/sh", {"-c", command}, dir.path());
        EXPECT_EQ(result.status, c.status) << result.stderr_text;
        EXPECT_NE(result.stderr_text.find(c.message), std::string::npos) << result.stderr_text;
    }
}

TEST(Recording, TheWindowRefusesADamagedRecordingBeforeItOpens) {
    ScratchDir dir("vellumark-play-damaged");
    // One file fails on its version and the other, whose version is accepted, on a line of its
    // body, so both kinds of check must come before the window.
    std::ofstream(dir / "newer.script") << "# vellumark recording\n# version 1.0.0\nstroke esc\n";
    std::ofstream(dir / "cut.script") << "# vellumark recording\n# version 0.1.0\ncalls\n";
    const std::pair<const char*, const char*> cases[] = {
        {"newer.script", "script line 2: a recording of a newer version"},
        {"cut.script", "script line 3: calls takes a count"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        // No display is needed: the recording is read before the window opens.
        const auto result = run_program(build_root() / "vellumark", {"--play", file}, dir.path());
        EXPECT_EQ(result.status, 4) << result.stderr_text;
        EXPECT_NE(result.stderr_text.find(message), std::string::npos) << result.stderr_text;
    }
}

} // namespace
