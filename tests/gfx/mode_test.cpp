// Display mode, whole-screen clears, retrace waits and the screen switch.
#include <algorithm>
#include <cstdio>
#include <string>

#include "gfx/vorq.h"
#include "tests/support/test_machine.h"

namespace {

using testing_support::MachineTest;

class ModeTest : public MachineTest {
  protected:
    // The interrupt 10h calls made while `body` runs, as the trace lists them.
    template <typename Body> std::string bios_calls(Body body) {
        std::FILE* trace = std::tmpfile();
        machine.trace = trace;
        body();
        machine.trace = nullptr;
        std::string text;
        std::rewind(trace);
        for (int c; (c = std::fgetc(trace)) != EOF;) text += static_cast<char>(c);
        std::fclose(trace);
        return text;
    }
};

TEST_F(ModeTest, GraphicsModeLeavesPlanarZeroScreenWithAllPlanesEnabled) {
    // VESA mode 100h with bit 15 set: the BIOS keeps memory, so the clear
    // seen here is the library's own.
    std::fill(machine.vga.vram.begin(), machine.vga.vram.end(), 0xAA);
    set_graphics_mode(0, 0x4F02, 0x8100);
    EXPECT_EQ(machine.vga.seq[2], 0x0F);
    EXPECT_EQ(machine.vga.seq[4], 0x06);
    EXPECT_EQ(machine.vga.crtc[0x17], 0xE3);
    EXPECT_EQ(machine.vga.crtc[0x14], 0x00);
    for (int p = 0; p < 4; ++p) {
        for (uint32_t o = 0; o < 64000; ++o)
            ASSERT_EQ(machine.vga.plane_byte(p, static_cast<uint16_t>(o)), 0) << p << " " << o;
        EXPECT_EQ(machine.vga.plane_byte(p, 64000), 0xAA) << "below the screen stays";
    }
}

TEST_F(ModeTest, CardChoosesTheBiosCall) {
    struct Case {
        int16_t card;
        uint16_t ax, bx;
        const char* call;
        int lines;
    };
    const Case cases[] = {
        {0, 0x4F02, 0x0101, "int10 ax=4F02 bx=0101\n", 480},
        {5, 0x1234, 0x5678, "int10 ax=4F02 bx=0100\n", 400}, // ax, bx ignored
        {1, 0x4F02, 0x0101, "int10 ax=005E bx=0000\n", 400},
        {17, 0, 0, "int10 ax=6F05 bx=0066\n", 400},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.card);
        machine.vga.seq.reset_counts();
        machine.vga.crtc.reset_counts();
        EXPECT_EQ(bios_calls([&] { set_graphics_mode(c.card, c.ax, c.bx); }), c.call);
        EXPECT_EQ(machine.vga.graphics_lines, c.lines);
        // The same register writes after the call whatever the card.
        EXPECT_EQ(machine.vga.seq.writes[4], 1u);
        EXPECT_EQ(machine.vga.seq.writes[2], 1u);
        EXPECT_EQ(machine.vga.crtc.writes[0x17], 1u);
        EXPECT_EQ(machine.vga.crtc.writes[0x14], 1u);
        EXPECT_EQ(machine.vga.seq[4], 0x06);
    }
}

TEST_F(ModeTest, ClearScreenFillsTheVisibleScreenOnly) {
    set_graphics_mode(5, 0, 0);
    for (int p = 0; p < 4; ++p) machine.vga.vram[64000u * 4 + p] = 0x55;
    platform::out16(0x3C4, 0x0102); // only plane 0 enabled before the clear
    clear_screen(7);
    EXPECT_EQ(get_pixel(0, 0), 7);
    EXPECT_EQ(get_pixel(639, 0), 7);
    EXPECT_EQ(get_pixel(0, 399), 7);
    EXPECT_EQ(get_pixel(639, 399), 7);
    for (int p = 0; p < 4; ++p) EXPECT_EQ(machine.vga.plane_byte(p, 64000), 0x55);
}

// The retrace bit as a script: one entry per poll of port 3DAh.
const char* retrace_script = "";
bool scripted_retrace() {
    return *retrace_script != 0 && *retrace_script++ == '1';
}

TEST_F(ModeTest, RetraceWaitsPollUntilTheBitChanges) {
    struct Case {
        void (*wait)();
        const char* bits;
    };
    const Case cases[] = {
        {wait_retrace_end, "0"},      // no retrace: returns at once
        {wait_retrace_end, "1110"},   // waits out the retrace
        {wait_retrace_start, "1"},    // retrace already on: returns at once
        {wait_retrace_start, "0001"}, // waits for the next one
    };
    machine.vga.retrace_clock = scripted_retrace;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bits);
        retrace_script = c.bits;
        machine.vga.status_reads = 0;
        c.wait();
        EXPECT_EQ(machine.vga.status_reads, std::string(c.bits).size());
    }
}

TEST_F(ModeTest, ScreenOffAndOnToggleOnlyBitFive) {
    set_graphics_mode(5, 0, 0);
    const uint8_t before[] = {0x01, 0xC9};
    for (uint8_t value : before) {
        platform::out16(0x3C4, static_cast<uint16_t>(value << 8 | 0x01));
        screen_off();
        EXPECT_EQ(machine.vga.seq[1], value | 0x20);
        EXPECT_TRUE(machine.vga.screen_off());
        screen_on();
        EXPECT_EQ(machine.vga.seq[1], value);
    }
}

} // namespace
