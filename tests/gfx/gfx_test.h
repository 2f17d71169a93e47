// A planar-mode machine for the Vorq tests, with the plane registers left
// where no routine may count on them.
#pragma once

#include <set>
#include <utility>

#include "tests/support/test_machine.h"

namespace gfx_test {

using Points = std::set<std::pair<int, int>>;

class GfxTest : public testing_support::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
        // No plane enabled for writes, reads from plane 3: a routine that
        // trusts these registers instead of setting them goes wrong.
        platform::out16(0x3C4, 0x0002);
        platform::out16(0x3CE, 0x0304);
        machine.vga.seq.reset_counts();
        machine.vga.gc.reset_counts();
    }
    uint32_t map_mask_writes() const { return machine.vga.seq.writes[2]; }
    uint32_t read_map_writes() const { return machine.vga.gc.writes[4]; }
    // The pixels of the region x0..x1, y0..y1 that are not 0.
    Points painted(int x0, int y0, int x1, int y1) const {
        Points points;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x)
                if (pixel(x, y) != 0) points.insert({x, y});
        return points;
    }
    Points painted_screen() const { return painted(0, 0, 639, 399); }
    void clear_planes() { std::fill(machine.vga.vram.begin(), machine.vga.vram.end(), 0); }
};

inline Points rectangle(int x0, int y0, int x1, int y1) {
    Points points;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) points.insert({x, y});
    return points;
}

} // namespace gfx_test
