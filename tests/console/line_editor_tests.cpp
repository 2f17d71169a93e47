// edit_line, key by key, against its buffer, its end code and the screen.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/keyed_host.h"

namespace {

using namespace console_tests;

constexpr int kColumn = 10, kRow = 5; // where the editor starts
constexpr uint8_t kTypedAttribute = 0x1F;

struct EditCase {
    const char* what;
    std::vector<uint16_t> keys;
    int16_t max_length;
    int16_t end_code;
    // The buffer's first bytes afterwards; '#' is a byte the editor did not
    // write.
    std::string buffer;
    // Row kRow from kColumn: '.' is an untouched cell, anything else a
    // character written in text_attribute.
    std::string screen;
    int cursor_column; // from kColumn, where the editor leaves the cursor
    size_t keys_left;
};

std::vector<uint16_t> typed(const char* text) {
    std::vector<uint16_t> keys;
    for (const char* p = text; *p; ++p) keys.push_back(key(*p));
    return keys;
}

std::vector<uint16_t> operator+(std::vector<uint16_t> a, const std::vector<uint16_t>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

const EditCase kCases[] = {
    {"Escape first leaves the buffer untouched", {kEsc}, 10, 27, "####", "....", 0, 0},
    {"Tab empties the text", typed("abc") + std::vector{kTab}, 10, 9, std::string("\0bc#", 4),
     "abc.", 3, 0},
    {"overtype inside the text", typed("abc") + std::vector{kLeft, kLeft, key('X'), kEnter}, 10, 13,
     std::string("aXc\0#", 5), "aXc.", 2, 0},
    {"Backspace shortens and blanks the new cursor cell",
     typed("abc") + std::vector{kLeft, kBackspace, kEnter}, 10, 13, std::string("ab\0#", 4), "a c.",
     1, 0},
    {"Backspace at the start still blanks column c0",
     {kBackspace, kEnter},
     10,
     13,
     std::string("\0###", 4),
     " ...",
     0,
     0},
    {"Left at the start and Right at the end do nothing",
     std::vector{key('a'), kLeft, kLeft, key('b'), kRight, kRight, key('c'), kEnter}, 10, 13,
     std::string("bc\0#", 4), "bc..", 2, 0},
    {"Home and End", typed("abc") + std::vector{kHome, key('X'), kEnd, key('d'), kEnter}, 10, 13,
     std::string("Xbcd\0#", 6), "Xbcd.", 4, 0},
    {"other extended keys do nothing; control codes are stored",
     std::vector{key('a'), kDelete, kF1, kPgDn, uint16_t{0x1E01}, kEnter}, 10, 13,
     std::string("a\x01\0#", 4), "a\x01..", 2, 0},
    {"a character past the maximum is ignored", typed("abcd") + std::vector{kEnter}, 3, 13,
     std::string("abc\0#", 5), "abc..", 3, 0},
    {"Up ends with a terminated text", typed("ab") + std::vector{kUp}, 10, 72,
     std::string("ab\0#", 4), "ab..", 2, 0},
    {"Down ends with a terminated text", typed("ab") + std::vector{kDown}, 10, 80,
     std::string("ab\0#", 4), "ab..", 2, 0},
    {"a negative maximum ends at the first other key", typed("ab"), -1, 0, "####", "....", 0, 1},
};

class LineEditorTest : public testing_support::MachineTest {
  protected:
    KeyedHost keyed;
    char buffer[128];

    void SetUp() override {
        MachineTest::SetUp();
        machine.host = &keyed;
        start_case({});
    }
    // A dotted row kRow with attribute 0, a buffer of '#' and the cursor at
    // the editor's start.
    void start_case(const std::vector<uint16_t>& keys) {
        keyed.keys = keys;
        keyed.next = 0;
        std::memset(buffer, '#', sizeof buffer);
        for (int c = 0; c < 80; ++c) {
            machine.vga.text_memory[kRow * 160 + c * 2] = '.';
            machine.vga.text_memory[kRow * 160 + c * 2 + 1] = 0x00;
        }
        text_attribute = kTypedAttribute;
        set_cursor_position(kColumn, kRow);
    }
    void TearDown() override { text_attribute = 0x07; }
    uint8_t char_at(int column) const { return platform::text_cell_char(machine, 0, column, kRow); }
    uint8_t attr_at(int column) const { return platform::text_cell_attr(machine, 0, column, kRow); }
};

TEST_F(LineEditorTest, KeyTable) {
    for (const EditCase& c : kCases) {
        SCOPED_TRACE(c.what);
        start_case(c.keys);

        EXPECT_EQ(edit_line(buffer, c.max_length), c.end_code);

        EXPECT_EQ(std::string(buffer, c.buffer.size()), c.buffer);
        for (size_t k = 0; k < c.screen.size(); ++k) {
            const int column = kColumn + static_cast<int>(k);
            const bool untouched = c.screen[k] == '.';
            EXPECT_EQ(char_at(column), static_cast<uint8_t>(c.screen[k])) << "column " << column;
            EXPECT_EQ(attr_at(column), untouched ? 0x00 : kTypedAttribute) << "column " << column;
        }
        EXPECT_EQ(machine.video.cursor[0], kRow << 8 | (kColumn + c.cursor_column));
        EXPECT_EQ(keyed.keys_left(), c.keys_left);
    }
}

// Positions count in the buffer, not on the screen: with room for 100 the
// character at position 80 is stored and ends the editor with 1.
TEST_F(LineEditorTest, StopsAfterPosition80) {
    start_case(std::vector<uint16_t>(81, key('x')) + std::vector{kEnter});

    EXPECT_EQ(edit_line(buffer, 100), 1);
    EXPECT_EQ(std::string(buffer), std::string(81, 'x'));
    EXPECT_EQ(buffer[82], '#');
    EXPECT_EQ(keyed.keys_left(), 1u);
}

} // namespace
