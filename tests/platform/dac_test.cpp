// The DAC ports: 6-bit components, the component counter with its
// auto-increment, the two index selections and the RGBA lookup the
// renderer shows.
#include <cstdint>
#include <cstring>

#include "tests/support/test_machine.h"

namespace {

using platform::in8;
using platform::out8;

class DacTest : public testing_support::MachineTest {
  protected:
    void write_entry(uint8_t r, uint8_t g, uint8_t b) {
        out8(0x3C9, r);
        out8(0x3C9, g);
        out8(0x3C9, b);
    }
    // Entry i of the lookup as the bytes R, G, B, A in memory.
    void rgba_bytes(int i, uint8_t out[4]) const { std::memcpy(out, &machine.vga.dac.rgba[i], 4); }
    // The lookup agrees with the 6-bit components: each byte's top six bits
    // are the component, and alpha is opaque.
    void expect_lookup_current() const {
        for (int i = 0; i < 256; ++i) {
            uint8_t bytes[4];
            rgba_bytes(i, bytes);
            for (int c = 0; c < 3; ++c)
                ASSERT_EQ(bytes[c] >> 2, machine.vga.dac.rgb[i * 3 + c]) << i << " " << c;
            ASSERT_EQ(bytes[3], 255) << i;
        }
    }
};

TEST_F(DacTest, ComponentsKeepTheirLowSixBits) {
    for (int v = 0; v < 256; ++v) {
        SCOPED_TRACE(v);
        out8(0x3C8, 7);
        write_entry(static_cast<uint8_t>(v), static_cast<uint8_t>(v ^ 0xC0), 0xFF);
        out8(0x3C7, 7);
        EXPECT_EQ(in8(0x3C9), v & 0x3F);
        EXPECT_EQ(in8(0x3C9), v & 0x3F);
        EXPECT_EQ(in8(0x3C9), 0x3F);
    }
}

TEST_F(DacTest, EveryThirdComponentMovesToTheNextEntryWrappingAfter255) {
    out8(0x3C8, 253);
    for (int k = 0; k < 5; ++k)
        write_entry(static_cast<uint8_t>(k), 10, static_cast<uint8_t>(k + 20));
    const int entries[] = {253, 254, 255, 0, 1};
    for (int k = 0; k < 5; ++k) {
        const uint8_t* rgb = &machine.vga.dac.rgb[entries[k] * 3];
        EXPECT_EQ(rgb[0], k) << entries[k];
        EXPECT_EQ(rgb[1], 10) << entries[k];
        EXPECT_EQ(rgb[2], k + 20) << entries[k];
    }
    EXPECT_EQ(in8(0x3C8), 2) << "the write index is readable at 3C8h";
    EXPECT_EQ(machine.vga.dac.data_writes, 15u);
}

TEST_F(DacTest, ReadSelectionGivesConsecutiveEntriesAndLeavesTheWriteIndexPastIt) {
    for (int i = 0; i < 256; ++i)
        for (int c = 0; c < 3; ++c)
            machine.vga.dac.rgb[i * 3 + c] = static_cast<uint8_t>((i + c) & 0x3F);
    out8(0x3C8, 9);
    out8(0x3C9, 1); // a component pending: the selection restarts the counter
    out8(0x3C7, 40);
    EXPECT_EQ(in8(0x3C8), 41);
    for (int i = 40; i < 44; ++i)
        for (int c = 0; c < 3; ++c) EXPECT_EQ(in8(0x3C9), (i + c) & 0x3F) << i << " " << c;
    // The next writes start with entry 41, first component.
    write_entry(1, 2, 3);
    EXPECT_EQ(machine.vga.dac.rgb[41 * 3 + 0], 1);
    EXPECT_EQ(machine.vga.dac.rgb[41 * 3 + 2], 3);
}

TEST_F(DacTest, WriteSelectionMovesTheReadIndexAsTheRuleSays) {
    struct Case {
        platform::DacReadIndexRule rule;
        uint8_t selected;
        uint8_t read_entry; // read selection made before: 200
    };
    const Case cases[] = {
        {platform::DacReadIndexRule::before_write_index, 50, 49},
        {platform::DacReadIndexRule::before_write_index, 0, 255},
        {platform::DacReadIndexRule::unchanged, 50, 200},
        {platform::DacReadIndexRule::unchanged, 0, 200},
    };
    for (int i = 0; i < 256; ++i) machine.vga.dac.rgb[i * 3] = static_cast<uint8_t>(i & 0x3F);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.selected));
        machine.vga.dac.rule = c.rule;
        out8(0x3C7, 200);
        out8(0x3C8, c.selected);
        EXPECT_EQ(machine.vga.dac.read_index, c.read_entry);
        EXPECT_EQ(in8(0x3C9), c.read_entry & 0x3F);
        EXPECT_EQ(in8(0x3C8), c.selected) << "reads leave the write index alone";
    }
}

TEST_F(DacTest, LookupFollowsEveryLevelOfEveryComponent) {
    for (int level = 0; level < 64; ++level) {
        out8(0x3C8, static_cast<uint8_t>(level));
        write_entry(static_cast<uint8_t>(level), static_cast<uint8_t>(63 - level),
                    static_cast<uint8_t>(level | 0x40));
    }
    expect_lookup_current();
    // The ends of the range are black and full intensity, and the 8-bit
    // levels rise with the 6-bit ones.
    uint8_t black[4], white[4];
    rgba_bytes(0, black);
    rgba_bytes(63, white);
    EXPECT_EQ(black[0], 0);
    EXPECT_EQ(white[0], 255);
    EXPECT_EQ(black[1], 255);
    for (int level = 1; level < 64; ++level) {
        uint8_t a[4], b[4];
        rgba_bytes(level - 1, a);
        rgba_bytes(level, b);
        EXPECT_LT(a[0], b[0]) << level;
    }
}

TEST_F(DacTest, LookupIsCurrentAfterTheBiosLoadsAPalette) {
    platform::Regs r;
    r.ax = 0x005E; // a 256-colour mode of the menu's cards
    platform::int10(r);
    expect_lookup_current();
    r.ax = 0x0003;
    platform::int10(r);
    expect_lookup_current();
}

} // namespace
