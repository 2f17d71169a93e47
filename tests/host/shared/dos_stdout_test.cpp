// DOS's standard output in a host file, and the program's message that a
// failed run reports: the last line with text, on the screen or in the file.
#include <gtest/gtest.h>

#include <string>

#include "host/shared/host.h"
#include "tests/support/program_run.h"

namespace {

// Bytes the program writes, and the line that last_line() must give back, without its line ending
// or trailing blanks.
struct LineCase {
    const char* what;
    std::string written;
    std::string last;
};

// A rule of 80 \xC4 bytes is dropped when text follows it on the same line, but kept when it is
// all there is.
TEST(DosStdout, LastLineIsTheLastWithTextWithoutTheMenusRule) {
    const LineCase cases[] = {
        {"nothing", "", ""},
        {"a finished line", "ERROR: Couldn't open DATA\\FONT37.FNT\r\n",
         "ERROR: Couldn't open DATA\\FONT37.FNT"},
        {"after the rule, on its line", std::string(80, '\xC4') + "ERROR: x\r\n", "ERROR: x"},
        {"blank lines after it", "\r\nERROR: y !\r\n\r\n  \r\n", "ERROR: y !"},
        {"a line not finished", "first\r\nERROR: z is damaged: ", "ERROR: z is damaged:"},
        {"the rule alone", std::string(80, '\xC4'), std::string(80, '\xC4')},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(c.what);
        host::DosStdout out;
        ASSERT_TRUE(out.open(""));
        // As the program writes: in pieces.
        for (size_t i = 0; i < c.written.size(); i += 7)
            out.write(c.written.data() + i, std::min<size_t>(7, c.written.size() - i));
        // Pieces of seven bytes split lines at awkward places: after the 80-byte rule, the twelfth
        // piece holds three rule bytes and "ERRO".
        EXPECT_EQ(out.last_line(), c.last);
    }
}

TEST(DosStdout, WritesTheFileAsItGoesAndSaysWhenItCannot) {
    testing_support::ScratchDir scratch;
    host::DosStdout out;
    ASSERT_TRUE(out.open((scratch / "OUT.TXT").string()));
    out.write("A\r\n", 3);
    // Read while the file is still open, so each write has to reach the file without waiting for
    // close().
    EXPECT_EQ(scratch.file("OUT.TXT"), "A\r\n") << "in the file before the run ends";
    out.write("B", 1);
    out.close();
    EXPECT_EQ(scratch.file("OUT.TXT"), "A\r\nB");

    host::DosStdout nowhere;
    // Capturing has to start before open(), which prints the message itself.
    testing::internal::CaptureStderr();
    EXPECT_FALSE(nowhere.open((scratch / "missing" / "OUT.TXT").string()));
    EXPECT_EQ(testing::internal::GetCapturedStderr(),
              "vellumark: cannot write DOS's standard output to " +
                  (scratch / "missing" / "OUT.TXT").string() + ": No such file or directory\n");
}

TEST(DosStdout, TheMessageOnTheScreenIsItsLastLineWithTextWholeWhenWrapped) {
    platform::Machine m; // mode 3, cleared
    // Each row is 80 cells of two bytes, character then attribute, so row 2 starts at byte 320.
    auto put = [&](int row, const std::string& text) {
        for (size_t i = 0; i < text.size(); ++i) {
            m.vga.text_memory[row * 160 + i * 2] = static_cast<uint8_t>(text[i]);
            m.vga.text_memory[row * 160 + i * 2 + 1] = 7;
        }
    };
    // Nothing was written to it, so any message found must come from the screen.
    const host::DosStdout nothing;
    m.video.cursor[0] = 0x0300; // row 3
    EXPECT_EQ(host::program_message(m, nothing), "");
    put(0, "first");
    put(1, "ERROR: Head - Not enough mem: 1000 10404");
    EXPECT_EQ(host::program_message(m, nothing), "ERROR: Head - Not enough mem: 1000 10404");
    const std::string long_line(80, 'x');
    // Fills row 1 to its last column, which is what makes row 2 count as its continuation.
    put(1, long_line);
    put(2, "tail \xC4");
    EXPECT_EQ(host::program_message(m, nothing), long_line + "tail \xE2\x94\x80")
        << "a wrapped line whole, code page 437 as UTF-8";
    // The cursor is on row 3, so text on row 5 must not be taken for the message.
    put(5, "below the cursor");
    EXPECT_EQ(host::program_message(m, nothing), long_line + "tail \xE2\x94\x80");
}

} // namespace
