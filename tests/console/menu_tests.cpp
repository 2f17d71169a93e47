// The video-card menu: its keys, its result and the screen it shows.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "console/console.h"
#include "tests/console/keyed_host.h"

namespace {

using namespace console_tests;

constexpr uint8_t kBar = 0x1E, kPlain = 0x07;

// The menu's screen as the user reads it: row 0, the banner with the credit
// against the right edge; row 22, the instruction; rows 3..19, the cards.
constexpr char kBanner[] =
    "Vorq 640x400x256 ModeX Library v0.65           (c) 2026 the Vellumark developers";
constexpr char kInstruction[] =
    "...Select a video-card - VESA is not slower - Only 640x400 is used in 640x480...";
static_assert(sizeof kBanner - 1 == 80 && sizeof kInstruction - 1 == 80);

// The cards in menu order, each written at columns 24..53 as a line of 30
// characters, the text padded with spaces.
constexpr const char* kCards[17] = {
    "1.  Acumos",
    "2.  Ahead A or B Chip",
    "3.  ATI VGA Wonder/+/Ultra/XL",
    "4.  Chips & Technologies",
    "5.  VESA",
    "6.  VESA (640x480)",
    "7.  Tseng 4000",
    "8.  Paradise",
    "9.  Everex",
    "10. Trident 8800",
    "11. Headland",
    "12. Zymos",
    "13. NCR",
    "14. RealTek",
    "15. S3 (640x480)",
    "16. Trident 8900",
    "17. Video7",
};

std::string card_line(int card) {
    const std::string text = kCards[card - 1];
    return text + std::string(30 - text.size(), ' ');
}

// Page 0 of the text screen as 25 rows of 80 cells.
struct Screen {
    uint8_t cells[25 * 160];
    uint8_t ch(int column, int row) const { return cells[row * 160 + column * 2]; }
    uint8_t attr(int column, int row) const { return cells[row * 160 + column * 2 + 1]; }
    std::string text(int row) const {
        std::string s;
        for (int c = 0; c < 80; ++c) s += static_cast<char>(ch(c, row));
        return s;
    }
};

class MenuTest : public testing_support::MachineTest {
  protected:
    KeyedHost keyed;
    std::vector<Screen> seen; // the screen before each key

    void SetUp() override {
        MachineTest::SetUp();
        machine.host = &keyed;
        keyed.before_key = [this](platform::Machine& m, size_t) {
            Screen s;
            std::memcpy(s.cells, m.vga.text_memory, sizeof s.cells);
            seen.push_back(s);
        };
        // DOS leaves mode 3: blank cells in light grey on black.
        platform::Regs r;
        r.ax = 0x0003;
        platform::int10(r);
    }
    int16_t choose(std::vector<uint16_t> keys) {
        keyed.keys = std::move(keys);
        keyed.next = 0;
        return choose_video_card(5);
    }
    // The bar covers columns 24..52 of the current card's row only.
    static void expect_bar_on(const Screen& s, int card) {
        for (int row = 3; row <= 19; ++row)
            for (int column = 23; column <= 54; ++column) {
                const bool bar = row == 2 + card && column >= 24 && column <= 52;
                ASSERT_EQ(s.attr(column, row), bar ? kBar : kPlain)
                    << "card " << card << ", column " << column << ", row " << row;
            }
    }
};

TEST_F(MenuTest, KeysChooseACard) {
    struct Case {
        const char* what;
        std::vector<uint16_t> keys;
        int16_t card;
    };
    const Case cases[] = {
        {"Enter at once", {kEnter}, 5},
        {"ESC at once", {kEsc}, 0},
        {"ESC after moves", {kDown, kDown, kUp, kEsc}, 0},
        {"Up moves one card", {kUp, kEnter}, 4},
        {"Down moves one card", {kDown, kDown, kEnter}, 7},
        {"Up on card 1 stays", {kHome, kUp, kEnter}, 1},
        {"Down on card 17 stays", {kEnd, kDown, kEnter}, 17},
        {"PgUp", {kPgUp, kEnter}, 1},
        {"Home", {kDown, kHome, kEnter}, 1},
        {"PgDn", {kPgDn, kEnter}, 17},
        {"End", {kUp, kEnd, kEnter}, 17},
        {"other keys are ignored", {kLeft, kRight, kF1, key('7'), key('a'), kTab, kEnter}, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(choose(c.keys), c.card);
        EXPECT_EQ(keyed.keys_left(), 0u);

        // Left behind: a blank screen, the cursor top left and still hidden.
        for (int row = 0; row < 25; ++row)
            for (int column = 0; column < 80; ++column) {
                ASSERT_EQ(platform::text_cell_char(machine, 0, column, row), ' ');
                ASSERT_EQ(platform::text_cell_attr(machine, 0, column, row), kPlain);
            }
        EXPECT_EQ(machine.video.cursor[0], 0);
        EXPECT_EQ(machine.video.cursor_shape, 0x2A0D);
    }
}

TEST_F(MenuTest, ScreenWhileChoosing) {
    ASSERT_EQ(choose({kDown, kEnter}), 6);
    ASSERT_EQ(seen.size(), 2u);
    const Screen& s = seen[0];

    EXPECT_EQ(s.text(0), kBanner);
    EXPECT_EQ(s.text(1), std::string(80, '\xC4'));
    EXPECT_EQ(s.text(22), kInstruction);
    for (int column = 0; column < 80; ++column) {
        ASSERT_EQ(s.attr(column, 0), 0x0C) << "the banner in light red";
        ASSERT_EQ(s.attr(column, 1), kPlain) << "the rule in the cleared screen's colours";
        ASSERT_EQ(s.attr(column, 22), 0x0F) << "the instruction in white";
    }
    for (int row : {2, 20, 21, 23, 24}) EXPECT_EQ(s.text(row), std::string(80, ' ')) << row;
    for (int i = 0; i < 17; ++i) {
        const std::string row = s.text(3 + i);
        EXPECT_EQ(row.substr(24, 30), card_line(i + 1)) << "card " << i + 1 << " on row " << 3 + i;
        EXPECT_EQ(row.substr(0, 24) + row.substr(54), std::string(50, ' ')) << "row " << 3 + i;
    }
    EXPECT_EQ(machine.video.cursor_shape, 0x2A0D);
    expect_bar_on(s, 5);
    expect_bar_on(seen[1], 6);
}

// Only the rule goes through standard output.
TEST_F(MenuTest, RedirectedRuleGoesToTheFile) {
    machine.dos.stdout_is_console = false;
    ASSERT_EQ(choose({kEnter}), 5);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(keyed.stdout_bytes, std::string(80, '\xC4'));
    EXPECT_EQ(seen[0].text(1), std::string(80, ' '));
    EXPECT_EQ(seen[0].text(0), kBanner);
    EXPECT_EQ(seen[0].text(3).substr(24, 30), card_line(1));
}

} // namespace
