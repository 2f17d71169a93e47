// The adapter's index/data register pairs, 16-bit port writes, the write
// counts that tests of the library rely on, input status 1 and the
// screen-off bit.
#include <cstdint>
#include <iterator>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

using platform::in8;
using platform::out16;
using platform::out8;

using RegisterTest = testing_support::MachineTest;

struct RegisterCase {
    const char* name;
    uint16_t index_port;
    uint8_t reg;
};

const RegisterCase kRegisters[] = {
    {"sequencer clocking mode", 0x3C4, 0x01}, {"sequencer map mask", 0x3C4, 0x02},
    {"sequencer memory mode", 0x3C4, 0x04},   {"graphics read map select", 0x3CE, 0x04},
    {"graphics miscellaneous", 0x3CE, 0x06},  {"CRTC underline location", 0x3D4, 0x14},
    {"CRTC mode control", 0x3D4, 0x17},       {"CRTC offset", 0x3D4, 0x13},
};

// Every register's write count of the three blocks, in one list.
std::vector<uint32_t> all_counts(const platform::Vga& vga) {
    std::vector<uint32_t> counts;
    for (uint32_t w : vga.seq.writes) counts.push_back(w);
    for (uint32_t w : vga.gc.writes) counts.push_back(w);
    for (uint32_t w : vga.crtc.writes) counts.push_back(w);
    return counts;
}

size_t count_slot(const RegisterCase& c) {
    const size_t seq = std::size(platform::Sequencer{}.writes);
    const size_t gc = std::size(platform::GraphicsController{}.writes);
    if (c.index_port == 0x3C4) return c.reg;
    if (c.index_port == 0x3CE) return seq + c.reg;
    return seq + gc + c.reg;
}

TEST_F(RegisterTest, SixteenBitWriteSelectsAndSetsARegisterThatReadsBack) {
    for (const RegisterCase& c : kRegisters) {
        SCOPED_TRACE(c.name);
        const uint8_t value = static_cast<uint8_t>(0x5A ^ c.reg);
        std::vector<uint32_t> expected = all_counts(machine.vga);
        ++expected[count_slot(c)];

        out16(c.index_port, static_cast<uint16_t>(value << 8 | c.reg));
        EXPECT_EQ(all_counts(machine.vga), expected) << "one data write, to this register only";

        out8(c.index_port, 0x00); // select another register, then come back
        out8(c.index_port, c.reg);
        EXPECT_EQ(in8(c.index_port), c.reg);
        EXPECT_EQ(in8(static_cast<uint16_t>(c.index_port + 1)), value);
        EXPECT_EQ(all_counts(machine.vga), expected) << "selecting and reading write nothing";
    }
}

TEST_F(RegisterTest, WriteCountsCountEveryDataWriteEvenOfTheSameValue) {
    machine.vga.seq.reset_counts();
    out8(0x3C4, 0x02);
    for (int i = 0; i < 3; ++i) out8(0x3C5, 0x0F);
    out16(0x3C4, 0x0F02);
    EXPECT_EQ(machine.vga.seq.writes[2], 4u);
    EXPECT_EQ(machine.vga.seq[2], 0x0F);
}

TEST_F(RegisterTest, HighByteOfASixteenBitWriteGoesToTheNextPort) {
    // Not only the index/data pairs: 3C8h then 3C9h is a DAC selection and
    // its first component.
    out16(0x3C8, 0x2A05);
    EXPECT_EQ(machine.vga.dac.write_index, 5);
    EXPECT_EQ(machine.vga.dac.write_component, 1);
    EXPECT_EQ(machine.vga.dac.rgb[5 * 3], 0x2A);
}

TEST_F(RegisterTest, InputStatusRetraceBitAlternatesFromReadToRead) {
    // Headless there is no clock: each wait on the bit ends after a read or two.
    uint8_t previous = in8(0x3DA) & 0x08;
    for (int i = 0; i < 16; ++i) {
        const uint8_t now = in8(0x3DA) & 0x08;
        EXPECT_NE(now, previous) << "read " << i + 1;
        previous = now;
    }
    EXPECT_EQ(machine.vga.status_reads, 17u);
}

TEST_F(RegisterTest, ClockingModeBitFiveTurnsTheScreenOffAndOn) {
    enter_planar_mode();
    const std::vector<uint8_t> vram = machine.vga.vram;
    for (uint8_t others : {0x00, 0x01, 0xC9}) {
        SCOPED_TRACE(others);
        out16(0x3C4, static_cast<uint16_t>((others | 0x20) << 8 | 0x01));
        EXPECT_TRUE(machine.vga.screen_off());
        out16(0x3C4, static_cast<uint16_t>(others << 8 | 0x01));
        EXPECT_FALSE(machine.vga.screen_off());
    }
    EXPECT_EQ(machine.vga.vram, vram) << "blanking leaves video memory alone";
}

} // namespace
