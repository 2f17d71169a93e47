// INT 10h: the mode calls of the card menu, the pairs no card answers, mode
// 3, and the cursor and character services on the eight text pages.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

using platform::Regs;

// The BIOS calls of the 17 cards of the menu, card 1 first, with the number
// of lines each mode shows.
struct CardCall {
    int card;
    const char* name;
    // Values handed to call(). Where AX alone selects the mode, BX is zero; the 0x4F02, 0x0070 and
    // 0x6F05 rows need BX as well.
    uint16_t ax, bx;
    int lines;
};

// Some cards share a pair (1, 8 and 13 use 0x005E; 9 and 10 use 0x0070 with 0x0014), and the call
// carries no card number, so rows with equal AX and BX must also expect equal lines.
const CardCall kCards[] = {
    {1, "Acumos", 0x005E, 0x0000, 400},       {2, "AheadAorB", 0x0060, 0x0000, 400},
    {3, "AtiVgaWonder", 0x0061, 0x0000, 400}, {4, "ChipsTechnologies", 0x0078, 0x0000, 400},
    {5, "Vesa", 0x4F02, 0x0100, 400},         {6, "Vesa640x480", 0x4F02, 0x0101, 480},
    {7, "Tseng4000", 0x002F, 0x0000, 400},    {8, "Paradise", 0x005E, 0x0000, 400},
    {9, "Everex", 0x0070, 0x0014, 400},       {10, "Trident8800", 0x0070, 0x0014, 400},
    {11, "Headland", 0x6F05, 0x0066, 400},    {12, "Zymos", 0x005C, 0x0000, 400},
    {13, "Ncr", 0x005E, 0x0000, 400},         {14, "RealTek", 0x0025, 0x0000, 400},
    {15, "S3640x480", 0x4F02, 0x0201, 480},   {16, "Trident8900", 0x005C, 0x0000, 400},
    {17, "Video7", 0x6F05, 0x0066, 400},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// CardCall; without it a failing parameter is printed as raw bytes.
void PrintTo(const CardCall& c, std::ostream* os) {
    *os << "card " << c.card << " " << c.name;
}

// int10 works on the registers in place, so the returned Regs holds the answers, along with
// whatever the service left untouched.
Regs call(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    platform::int10(r);
    return r;
}

// Everything of the machine that a mode call may change.
struct Snapshot {
    std::vector<uint8_t> vram, text, dac;
    std::vector<uint8_t> regs;
    int display, lines, mode;

    // Copies the contents rather than pointing at them, so a Snapshot stays fixed while later
    // calls change the machine.
    explicit Snapshot(const platform::Machine& m)
        : vram(m.vga.vram), text(m.vga.text_memory, m.vga.text_memory + sizeof m.vga.text_memory),
          dac(m.vga.dac.rgb, m.vga.dac.rgb + sizeof m.vga.dac.rgb),
          display(static_cast<int>(m.vga.display)), lines(m.vga.graphics_lines),
          mode(m.video.mode) {
        // Register values only: selected indexes and write counts are not compared.
        regs.insert(regs.end(), std::begin(m.vga.seq.regs), std::end(m.vga.seq.regs));
        regs.insert(regs.end(), std::begin(m.vga.gc.regs), std::end(m.vga.gc.regs));
        regs.insert(regs.end(), std::begin(m.vga.crtc.regs), std::end(m.vga.crtc.regs));
    }
    // The defaulted comparison covers each member, so a field added above is compared without
    // further work, provided the constructor fills it.
    bool operator==(const Snapshot&) const = default;
};

class CardModeTest : public testing_support::MachineTest,
                     public ::testing::WithParamInterface<CardCall> {};

TEST_P(CardModeTest, SetsThe256ColourModeWithTheDefaultPaletteAndClearedMemory) {
    const CardCall& c = GetParam();
    // Memory and palette start with values the mode must replace; a call that skipped either step
    // would fail below.
    std::fill(machine.vga.vram.begin(), machine.vga.vram.end(), 0xAA);
    std::memset(machine.vga.dac.rgb, 0x15, sizeof machine.vga.dac.rgb);
    const Regs out = call(c.ax, c.bx);

    EXPECT_EQ(machine.vga.display, platform::Display::graphics);
    EXPECT_EQ(machine.vga.graphics_lines, c.lines);
    EXPECT_EQ(std::memcmp(machine.vga.dac.rgb, platform::default_vga_palette, 768), 0);
    for (int i = 0; i < 256; ++i) {
        uint8_t bytes[4];
        std::memcpy(bytes, &machine.vga.dac.rgba[i], 4);
        // Compares the first colour component only. The shift turns the 8-bit lookup value back
        // into the DAC's 6 bits, so the way the low two bits were filled does not matter: 0xA8 and
        // 0xAA both give 0x2A.
        ASSERT_EQ(bytes[0] >> 2, platform::default_vga_palette[i * 3]) << "lookup entry " << i;
    }
    EXPECT_TRUE(std::all_of(machine.vga.vram.begin(), machine.vga.vram.end(),
                            [](uint8_t b) { return b == 0; }));
    // The BIOS leaves the chained 256-colour layout; the library unchains it.
    EXPECT_NE(machine.vga.seq[platform::kSeqMemoryMode] & platform::kMemoryModeChain4, 0);
    EXPECT_EQ(machine.vga.seq[platform::kSeqMapMask] & 0x0F, 0x0F);
    if (c.ax == 0x4F02) {
        EXPECT_EQ(out.ax, 0x004F) << "VESA reports success";
    }
}

INSTANTIATE_TEST_SUITE_P(EveryCardOfTheMenu, CardModeTest, ::testing::ValuesIn(kCards),
                         [](const ::testing::TestParamInfo<CardCall>& info) {
                             // Test names must be unique and free of spaces and punctuation, which
                             // limits what CardCall::name may contain. The first row becomes
                             // Card1Acumos.
                             return "Card" + std::to_string(info.param.card) + info.param.name;
                         });

using VideoBiosTest = testing_support::MachineTest;

TEST_F(VideoBiosTest, PairsNoCardAnswersChangeNothing) {
    struct Pair {
        uint16_t ax, bx;
    };
    const Pair pairs[] = {
        {0x0062, 0x0000}, // a mode number none of the cards has
        {0x4F02, 0x0105}, // a VESA mode outside 640 wide
        {0x4F01, 0x0100}, // VESA mode information, not a mode set
        {0x6F05, 0x0067}, // the Video7 call with another mode
        {0x0070, 0x0015}, // the Everex call with another mode
    };
    // Marks in both memories make a stray clear visible, since clearing memory that is already
    // blank would leave the Snapshot equal.
    machine.vga.text_memory[0] = 'X';
    machine.vga.vram[12345] = 0x42;
    const Snapshot before(machine);
    for (const Pair& p : pairs) {
        SCOPED_TRACE(testing::Message() << std::hex << p.ax << " " << p.bx);
        const Regs out = call(p.ax, p.bx);
        EXPECT_TRUE(Snapshot(machine) == before);
        if (platform::high(p.ax) == 0x4F) {
            // AL = 4Fh says the function is known, AH = 01h that it failed. The other pairs have
            // no such status, so their AX is not checked.
            EXPECT_EQ(out.ax, 0x014F) << "VESA reports failure";
        }
    }
}

TEST_F(VideoBiosTest, Mode3ClearsEveryTextPageAndResetsTheCursors) {
    // Starts from a graphics mode with text memory, cursor shape, all eight positions and the
    // active page away from their defaults, so each reset has something to undo.
    call(0x4F02, 0x0100);
    std::memset(machine.vga.text_memory, 0x5C, sizeof machine.vga.text_memory);
    call(0x0100, 0, 0x2A0D);
    for (int page = 0; page < 8; ++page) call(0x0200, static_cast<uint16_t>(page << 8), 0, 0x1203);
    call(0x0503);

    call(0x0003);
    for (size_t o = 0; o < sizeof machine.vga.text_memory; o += 2) {
        ASSERT_EQ(machine.vga.text_memory[o], 0x20) << o;
        ASSERT_EQ(machine.vga.text_memory[o + 1], 0x07) << o;
    }
    EXPECT_EQ(machine.vga.display, platform::Display::text);
    const Regs mode = call(0x0F00);
    EXPECT_EQ(mode.ax, 0x5003) << "80 columns, mode 3";
    EXPECT_EQ(platform::high(mode.bx), 0) << "page 0 active";
    for (int page = 0; page < 8; ++page) {
        const Regs cursor = call(0x0300, static_cast<uint16_t>(page << 8));
        EXPECT_EQ(cursor.dx, 0x0000) << page;
        EXPECT_EQ(cursor.cx, 0x0607) << page;
    }
}

TEST_F(VideoBiosTest, Mode3WithBitSevenKeepsTheTextPages) {
    // Byte 10 of page 1, which is column 5 of its top row.
    machine.vga.text_memory[4096 + 10] = 'K';
    // 0x83 is mode 3 with bit 7 set. The query below masks that bit, so it may be reported or not.
    call(0x0083);
    EXPECT_EQ(machine.vga.text_memory[4096 + 10], 'K');
    EXPECT_EQ(call(0x0F00).ax & 0x7F, 3);
}

TEST_F(VideoBiosTest, CursorServicesKeepOnePositionPerPageAndOneShape) {
    const int pages[] = {0, 3, 7};
    // All positions are set before one is read back, so a cursor shared by the pages would show.
    // Page 3 gets row 5, column 30: DX = 0x051E.
    for (int page : pages)
        call(0x0200, static_cast<uint16_t>(page << 8), 0,
             static_cast<uint16_t>((page + 2) << 8 | (page * 10)));
    call(0x0100, 0, 0x2A0D);
    for (int page : pages) {
        SCOPED_TRACE(page);
        const Regs r = call(0x0300, static_cast<uint16_t>(page << 8));
        EXPECT_EQ(r.dx, (page + 2) << 8 | (page * 10));
        EXPECT_EQ(r.cx, 0x2A0D);
    }
    EXPECT_EQ(call(0x0300, 0x0500).dx, 0) << "a page no call moved";
}

TEST_F(VideoBiosTest, CharacterServicesWorkAtThePagesCursorWithoutMovingIt) {
    // Page p's cell (column c, row r) is byte p * 4096 + r * 160 + c * 2.
    auto ch = [&](int page, int column, int row) {
        return platform::b800_load8(static_cast<uint16_t>(page * 4096 + row * 160 + column * 2));
    };
    auto attr = [&](int page, int column, int row) {
        return platform::b800_load8(
            static_cast<uint16_t>(page * 4096 + row * 160 + column * 2 + 1));
    };
    for (int page : {0, 2, 6}) {
        SCOPED_TRACE(page);
        const uint16_t bh = static_cast<uint16_t>(page << 8);
        const uint8_t letter = static_cast<uint8_t>('A' + page);
        // Four cells from column 78 of row 5 run on into row 6.
        call(0x0200, bh, 0, 0x054E);
        // AL is the character, BH the page, BL the attribute and CX the repeat count. For page 2
        // that is AX = 0x0943 and BX = 0x021E.
        call(static_cast<uint16_t>(0x0900 | letter), static_cast<uint16_t>(bh | 0x1E), 4);
        EXPECT_EQ(call(0x0300, bh).dx, 0x054E);
        for (auto [column, row] : {std::pair{78, 5}, {79, 5}, {0, 6}, {1, 6}}) {
            EXPECT_EQ(ch(page, column, row), letter) << column << "," << row;
            EXPECT_EQ(attr(page, column, row), 0x1E) << column << "," << row;
        }
        // The cells on either side of the run stay blank, so exactly four were written.
        EXPECT_EQ(ch(page, 2, 6), ' ');
        EXPECT_EQ(ch(page, 77, 5), ' ');
        const Regs read = call(0x0800, bh);
        EXPECT_EQ(read.ax, 0x1E00 | letter);
        // Row 6, column 2 is the first cell after the run; it reads as a blank with attribute 07h.
        call(0x0200, bh, 0, 0x0602);
        EXPECT_EQ(call(0x0800, bh).ax, 0x0720);
    }
    EXPECT_EQ(ch(1, 78, 5), ' ') << "pages no call named stay blank";
}

TEST_F(VideoBiosTest, ModeQueryNamesTheActivePage) {
    for (int page : {0, 4, 7}) {
        call(static_cast<uint16_t>(0x0500 | page));
        // BL goes in as 0xAB so that a service clearing all of BX is caught; with page 4 active BX
        // returns as 0x04AB.
        const Regs r = call(0x0F00, 0x00AB);
        EXPECT_EQ(r.ax, 0x5003);
        EXPECT_EQ(r.bx, page << 8 | 0xAB) << "BL is kept";
    }
}

} // namespace
