// The frame, the cell writes and the BIOS helpers of the text toolbox.
#include <gtest/gtest.h>

#include <string>

#include "console/console.h"
#include "tests/console/keyed_host.h"

namespace {

using namespace console_tests;

class ToolboxTest : public testing_support::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        // DOS leaves mode 3: blank cells in light grey on black.
        platform::Regs r;
        r.ax = 0x0003;
        platform::int10(r);
        text_attribute = 0x07;
    }
    void TearDown() override { text_attribute = 0x07; }
    uint8_t char_at(int column, int row) const {
        return platform::text_cell_char(machine, 0, column, row);
    }
    uint8_t attr_at(int column, int row) const {
        return platform::text_cell_attr(machine, 0, column, row);
    }
    // Rows 0..picture.size()-1 from column 0: the box characters written as
    // 'F' 201, '7' 187, 'L' 200, 'J' 188, '=' 205, '|' 186; any other cell,
    // the whole rest of the screen included, must still be blank.
    void expect_frame(const std::vector<std::string>& picture) {
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                char want = ' ';
                if (row < static_cast<int>(picture.size()) &&
                    column < static_cast<int>(picture[row].size()))
                    want = picture[row][column];
                switch (want) {
                case 'F':
                    want = '\xC9';
                    break;
                case '7':
                    want = '\xBB';
                    break;
                case 'L':
                    want = '\xC8';
                    break;
                case 'J':
                    want = '\xBC';
                    break;
                case '=':
                    want = '\xCD';
                    break;
                case '|':
                    want = '\xBA';
                    break;
                default:
                    break;
                }
                ASSERT_EQ(char_at(column, row), static_cast<uint8_t>(want))
                    << "at column " << column << ", row " << row;
                ASSERT_EQ(attr_at(column, row), 0x07) << "the frame keeps the cells' colours";
            }
    }
};

TEST_F(ToolboxTest, SmallestFrameIsItsFourCorners) {
    draw_double_frame(0, 0, 1, 1);
    expect_frame({"F7", "LJ"});
}

TEST_F(ToolboxTest, FrameHasSidesAndLeavesItsInsideAlone) {
    draw_double_frame(2, 1, 6, 4);
    expect_frame({
        "",
        "  F===7",
        "  |   |",
        "  |   |",
        "  L===J",
    });
}

// Redirected, the characters go to the file in drawing order and the
// screen keeps nothing of them.
TEST_F(ToolboxTest, RedirectedFrameGoesToTheFile) {
    machine.dos.stdout_is_console = false;
    draw_double_frame(0, 0, 2, 2);
    EXPECT_EQ(host.stdout_bytes, "\xC9\xCD\xBB\xBA\xBA\xC8\xCD\xBC");
    expect_frame({});
}

TEST_F(ToolboxTest, PokesChangeOneByteOfTheCell) {
    poke_attr(0, 0, 0x4E);
    poke_char(0, 0, 'Q');
    poke_attr(79, 24, 0x1E);
    EXPECT_EQ(char_at(0, 0), 'Q');
    EXPECT_EQ(attr_at(0, 0), 0x4E) << "poke_char keeps the attribute";
    EXPECT_EQ(char_at(79, 24), ' ') << "poke_attr keeps the character";
    EXPECT_EQ(attr_at(79, 24), 0x1E);
    EXPECT_EQ(attr_at(1, 0), 0x07);
}

// The attribute under the cursor colours both the BIOS character writes
// and the runtime's console output from then on.
TEST_F(ToolboxTest, AdoptedAttributeColoursBiosAndConsoleOutput) {
    poke_attr(5, 3, 0x9C);
    set_cursor_position(5, 3);
    adopt_cell_attribute();
    EXPECT_EQ(text_attribute, 0x9C);

    set_cursor_position(7, 3);
    put_char_attr('Z');
    EXPECT_EQ(machine.video.cursor[0], 3 << 8 | 7) << "put_char_attr leaves the cursor";
    platform::console_printf("k");
    EXPECT_EQ(char_at(7, 3), 'k');
    EXPECT_EQ(attr_at(7, 3), 0x9C);
    set_cursor_position(9, 3);
    put_char_attr('Z');
    EXPECT_EQ(char_at(9, 3), 'Z');
    EXPECT_EQ(attr_at(9, 3), 0x9C);
}

TEST_F(ToolboxTest, PushedKeysAndCursorShapeComeBack) {
    KeyedHost keyed;
    machine.host = &keyed;
    push_key('q');
    push_key('\r');
    char buffer[8] = {};
    EXPECT_EQ(edit_line(buffer, 5), 13);
    EXPECT_STREQ(buffer, "q");
    EXPECT_EQ(keyed.next, 0u) << "both keys came from the buffer";

    set_cursor_shape(0x2A0D);
    EXPECT_EQ(get_cursor_shape(), 0x2A0D);
}

} // namespace
