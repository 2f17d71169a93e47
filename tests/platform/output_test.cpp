// Standard output on the console device and redirected, and the runtime's
// direct-video console with its colours.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

using platform::text_cell_attr;
using platform::text_cell_char;

class OutputTest : public testing_support::MachineTest {
  protected:
    void cursor_to(int column, int row) {
        platform::Regs r;
        r.ax = 0x0200;
        r.dx = static_cast<uint16_t>(row << 8 | column);
        platform::int10(r);
    }
    std::pair<int, int> cursor() const {
        const uint16_t pos = machine.video.cursor[machine.video.active_page];
        return {platform::low(pos), platform::high(pos)};
    }
    void paint_row(int row, uint8_t attribute) {
        for (int c = 0; c < 80; ++c) machine.vga.text_memory[row * 160 + c * 2 + 1] = attribute;
    }
    char ch(int column, int row) const {
        return static_cast<char>(text_cell_char(machine, 0, column, row));
    }
    uint8_t attr(int column, int row) const { return text_cell_attr(machine, 0, column, row); }
    std::string row_text(int row, int from, int to) const {
        std::string s;
        for (int c = from; c < to; ++c) s += ch(c, row);
        return s;
    }
};

TEST_F(OutputTest, ConsoleDeviceWritesAtTheCursorKeepingTheCellsColours) {
    paint_row(2, 0x4E);
    cursor_to(3, 2);
    platform::std_printf("ab%d", 7);
    EXPECT_EQ(row_text(2, 3, 6), "ab7");
    for (int c = 3; c < 6; ++c) EXPECT_EQ(attr(c, 2), 0x4E) << c;
    EXPECT_EQ(cursor(), std::make_pair(6, 2));
}

TEST_F(OutputTest, ConsoleDeviceTabsStopAtMultiplesOfEight) {
    struct Case {
        int column;
        int x_at;
    };
    const Case cases[] = {{0, 8}, {3, 8}, {7, 8}, {8, 16}, {9, 16}, {71, 72}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column);
        for (int col = 0; col < 80; ++col) machine.vga.text_memory[5 * 160 + col * 2] = '.';
        cursor_to(c.column, 5);
        platform::std_printf("\tX");
        EXPECT_EQ(ch(c.x_at, 5), 'X');
        EXPECT_EQ(row_text(5, c.column, c.x_at), std::string(c.x_at - c.column, ' '));
        EXPECT_EQ(cursor(), std::make_pair(c.x_at + 1, 5));
    }
}

TEST_F(OutputTest, ConsoleDeviceNewlineReturnsToColumnZeroAndScrollsAtTheBottom) {
    cursor_to(3, 2);
    platform::std_printf("ab\ncd");
    EXPECT_EQ(row_text(3, 0, 2), "cd");
    EXPECT_EQ(cursor(), std::make_pair(2, 3));

    for (int row = 0; row < 25; ++row) {
        for (int c = 0; c < 80; ++c)
            machine.vga.text_memory[row * 160 + c * 2] = static_cast<uint8_t>('A' + row);
        paint_row(row, static_cast<uint8_t>(row + 1));
    }
    cursor_to(10, 24);
    platform::std_putc('\n');
    for (int row = 0; row < 24; ++row) {
        EXPECT_EQ(ch(0, row), 'A' + row + 1) << row;
        EXPECT_EQ(attr(79, row), row + 2) << row;
    }
    EXPECT_EQ(row_text(24, 0, 80), std::string(80, ' '));
    EXPECT_EQ(attr(0, 24), 25) << "the new line takes the colours found at the cursor";
    EXPECT_EQ(cursor(), std::make_pair(0, 24));
}

TEST_F(OutputTest, ConsoleDeviceWrapsAfterColumn79) {
    cursor_to(78, 7);
    platform::std_printf("xyz");
    EXPECT_EQ(row_text(7, 78, 80), "xy");
    EXPECT_EQ(ch(0, 8), 'z');
    EXPECT_EQ(cursor(), std::make_pair(1, 8));
}

TEST_F(OutputTest, RedirectedOutputReachesTheHostWithCrLfAndLeavesTheScreen) {
    machine.dos.stdout_is_console = false;
    const std::vector<uint8_t> screen(machine.vga.text_memory,
                                      machine.vga.text_memory + sizeof machine.vga.text_memory);
    cursor_to(4, 4);
    platform::std_printf("a\nb\tc%s", "\n");
    platform::std_putc('\n');
    platform::std_putc('\xC4');
    EXPECT_EQ(host.stdout_bytes, "a\r\nb\tc\r\n\r\n\xC4");
    EXPECT_EQ(std::memcmp(machine.vga.text_memory, screen.data(), screen.size()), 0);
    EXPECT_EQ(cursor(), std::make_pair(4, 4));
}

TEST_F(OutputTest, RuntimeConsoleWritesInItsColoursAndItsNewlineOnlyMovesDown) {
    platform::console_text_colour(14);
    platform::console_background(1);
    cursor_to(5, 3);
    platform::console_printf("ab\ncd");
    EXPECT_EQ(row_text(3, 5, 7), "ab");
    EXPECT_EQ(row_text(4, 7, 9), "cd");
    for (auto [column, row] : {std::pair{5, 3}, {6, 3}, {7, 4}, {8, 4}})
        EXPECT_EQ(attr(column, row), 0x1E) << column << "," << row;
    EXPECT_EQ(attr(5, 4), 0x07) << "the newline writes no cell";
    EXPECT_EQ(cursor(), std::make_pair(9, 4));

    // A full row moves the cursor to the start of the next.
    cursor_to(0, 10);
    platform::console_printf("%s", std::string(80, '=').c_str());
    EXPECT_EQ(cursor(), std::make_pair(0, 11));
    EXPECT_EQ(attr(79, 10), 0x1E);
}

TEST_F(OutputTest, ConsoleColoursStartFromTheCellUnderTheCursor) {
    struct Case {
        const char* name;
        void (*change)();
        uint8_t attribute;
    };
    // The cell under the cursor holds F4h (blinking red on white) before the
    // console is first used; its blink bit does not carry over.
    const Case cases[] = {
        {"nothing", [] {}, 0x74},
        {"text colour 2", [] { platform::console_text_colour(2); }, 0x72},
        {"text colour 8Eh", [] { platform::console_text_colour(0x8E); }, 0xFE},
        {"background 9", [] { platform::console_background(9); }, 0x14},
        {"attribute C5h", [] { platform::console_set_attribute(0xC5); }, 0xC5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::Machine fresh(&host);
        platform::attach(fresh);
        fresh.vga.text_memory[12 * 160 + 40 * 2 + 1] = 0xF4;
        platform::Regs r;
        r.ax = 0x0200;
        r.dx = 0x0C28;
        platform::int10(r);
        c.change();
        platform::console_printf("Q");
        EXPECT_EQ(text_cell_char(fresh, 0, 40, 12), 'Q');
        EXPECT_EQ(text_cell_attr(fresh, 0, 40, 12), c.attribute);
        platform::console_clear();
        EXPECT_EQ(text_cell_attr(fresh, 0, 79, 24), c.attribute) << "the clear's colours";
        EXPECT_EQ(text_cell_char(fresh, 0, 40, 12), ' ');
        EXPECT_EQ(fresh.video.cursor[0], 0);
    }
    platform::attach(machine);
}

} // namespace
