// A planar screen filled with a pattern, a 9x9 pointer image with
// transparent holes, and helpers that compare the whole of video memory,
// the memory behind the visible page included, with what it should hold.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "pointer/pointer.h"
#include "tests/support/test_machine.h"

namespace pointer_test {

constexpr int kSize = 9;
constexpr uint8_t kGuard = 0xA5;

class PointerTest : public testing_support::MachineTest {
  protected:
    uint8_t arrow[kSize * kSize];
    uint8_t pencil[kSize * kSize];
    // The save buffer with guard bytes behind its 81.
    uint8_t buffer[kSize * kSize + 16];
    std::vector<uint8_t> before;

    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
        pointer_state = {};
        // Every byte of the four planes differs from its neighbours, so a
        // byte written to the wrong place or left out shows.
        std::vector<uint8_t>& vram = machine.vga.vram;
        for (size_t i = 0; i < vram.size(); ++i)
            vram[i] = static_cast<uint8_t>(i * 7 + (i >> 8) * 3 + 1);
        before = vram;
        // Holes (0) on a diagonal pattern; the drawn values start at 0x80 so
        // that the image shows against the screen.
        for (int k = 0; k < kSize * kSize; ++k) {
            arrow[k] = k % 5 == 0 ? 0 : static_cast<uint8_t>(0x80 | k);
            pencil[k] = k % 3 == 1 ? 0 : static_cast<uint8_t>(0xC0 | (k & 0x3F));
        }
        std::memset(buffer, kGuard, sizeof buffer);
        // No plane enabled for writes and reads from plane 3: a routine that
        // counts on these registers instead of setting them goes wrong.
        platform::out16(0x3C4, 0x0002);
        platform::out16(0x3CE, 0x0304);
        machine.vga.seq.reset_counts();
        machine.vga.gc.reset_counts();
    }

    void place(int x, int y, const uint8_t* image = nullptr) {
        pointer_init(static_cast<int16_t>(x), static_cast<int16_t>(y), kSize, kSize,
                     image ? image : arrow, buffer);
    }
    uint32_t map_mask_writes() const { return machine.vga.seq.writes[2]; }
    uint32_t read_map_writes() const { return machine.vga.gc.writes[4]; }

    // Video memory must equal `before` except for the visible part of a
    // w x h image drawn at (px, py): its non-zero pixels, clipped at column
    // 639 and row 399. Reports the first byte that differs.
    void expect_drawn_at(int px, int py, const uint8_t* image, int w = kSize, int h = kSize) {
        const std::vector<uint8_t>& vram = machine.vga.vram;
        for (size_t i = 0; i < vram.size(); ++i) {
            const int plane = static_cast<int>(i & 3), offset = static_cast<int>(i >> 2);
            uint8_t want = before[i];
            if (offset < 64000) {
                const int x = (offset % 160) * 4 + plane, y = offset / 160;
                if (x >= px && x < px + w && y >= py && y < py + h) {
                    const uint8_t v = image[(y - py) * w + (x - px)];
                    if (v != 0) want = v;
                }
            }
            if (vram[i] != want) {
                ADD_FAILURE() << "pointer at (" << px << ", " << py << "): plane " << plane
                              << " offset " << offset << " holds " << int(vram[i]) << ", want "
                              << int(want);
                return;
            }
        }
    }
    void expect_as_before() {
        const uint8_t none[1] = {0};
        expect_drawn_at(0, 0, none, 1, 1);
    }
    uint8_t before_pixel(int x, int y) const {
        return before[static_cast<size_t>((y * 160 + (x >> 2)) & 0xFFFF) * 4 + (x & 3)];
    }
    void expect_guard_intact() {
        for (size_t k = kSize * kSize; k < sizeof buffer; ++k)
            ASSERT_EQ(buffer[k], kGuard) << "save buffer byte " << k << " written";
    }
};

} // namespace pointer_test
