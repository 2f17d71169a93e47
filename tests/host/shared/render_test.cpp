// What the renderer shows of the graphics screen: the 480-line mode's rows
// below the CPU's 64 KB window come from the planes beyond it, as on a card
// with more than 256 KB.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "host/shared/host.h"
#include "tests/support/test_machine.h"

namespace {

std::string colour(uint32_t rgba) {
    char text[16];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", rgba & 0xFF, (rgba >> 8) & 0xFF,
                  (rgba >> 16) & 0xFF);
    return text;
}

using RenderTest = testing_support::MachineTest;

TEST_F(RenderTest, The480LineModeShowsBlackBelowTheWindowNotAWrapToItsTop) {
    platform::Regs r;
    r.ax = 0x4F02;
    r.bx = 0x0101; // 640x480
    platform::int10(r);
    platform::out16(0x3C4, 0x0604); // unchained
    platform::out16(0x3C4, 0x0F02); // all planes
    // Every offset the window reaches: entries 1..15, the 16 colours but black.
    for (uint32_t o = 0; o < 0x10000; ++o)
        platform::a000_store8(static_cast<uint16_t>(o), static_cast<uint8_t>(1 + o % 15));
    host::Frame frame;
    host::render(machine, host::TextLook{}, &frame);
    ASSERT_EQ(frame.width, 640);
    ASSERT_EQ(frame.height, 480);
    auto at = [&](int x, int y) { return colour(frame.pixels[static_cast<size_t>(y) * 640 + x]); };
    // Offset 0 holds entry 1 (0, 0, 42 in the default palette), offset 1
    // entry 2 (0, 42, 0); offset 65,535 entry 1 + 65,535 mod 15 = 1.
    EXPECT_EQ(at(0, 0), "#0000AA");
    EXPECT_EQ(at(3, 0), "#0000AA");
    EXPECT_EQ(at(4, 0), "#00AA00");
    EXPECT_EQ(at(383, 409), "#0000AA") << "row 409 starts at offset 65,440; x 383 is 65,535";
    int first_black = -1, black_above = 0;
    for (int y = 0; y < 480; ++y)
        for (int x = 0; x < 640; ++x) {
            const bool black = at(x, y) == "#000000";
            const bool below = y > 409 || (y == 409 && x >= 384);
            if (black && !below) ++black_above;
            if (!black && below && first_black < 0) first_black = y * 640 + x;
        }
    EXPECT_EQ(black_above, 0) << "the pattern covers rows 0-408 and row 409 up to x 383";
    EXPECT_EQ(first_black, -1) << "first non-black pixel below the window at x "
                               << first_black % 640 << ", y " << first_black / 640 << ": "
                               << at(first_black % 640, first_black / 640);
}

} // namespace
