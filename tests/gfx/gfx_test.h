// A planar-mode machine for the Vorq tests, with the plane registers left
// where no routine may count on them.
#pragma once

#include <gtest/gtest.h>

#include <set>
#include <utility>

#include "tests/support/test_machine.h"

namespace gfx_test {

using Points = std::set<std::pair<int, int>>;

// A region of the planes: columns x0..x1 of rows y0..y1 (rows past 399
// lie below the screen).
struct Region {
    int x0 = 0, y0 = 0, x1 = 639, y1 = 399;
};
constexpr int kAnyColour = -1;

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
    // Whether the region holds `colour` at the points `expected` (with
    // kAnyColour: any colour but 0) and 0 everywhere else; on a mismatch,
    // the first differing pixel in reading order with both colours.
    testing::AssertionResult paints(const Points& expected, int colour, Region r = Region{}) const {
        for (const auto& [x, y] : expected)
            if (x < r.x0 || x > r.x1 || y < r.y0 || y > r.y1)
                return testing::AssertionFailure()
                       << "expected pixel (" << x << ", " << y << ") lies outside the region";
        int differing = 0;
        struct {
            int x, y, actual, want; // want: -1 for "not 0"
        } first{};
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) {
                const int actual = pixel(x, y);
                const int want = expected.count({x, y}) == 0 ? 0 : colour;
                const bool right = want == kAnyColour ? actual != 0 : actual == want;
                if (!right && differing++ == 0) first = {x, y, actual, want};
            }
        if (differing == 0) return testing::AssertionSuccess();
        testing::AssertionResult failure = testing::AssertionFailure();
        failure << differing << " pixels differ; the first: (" << first.x << ", " << first.y
                << ") is " << first.actual << ", expected ";
        if (first.want == kAnyColour)
            failure << "not 0";
        else
            failure << first.want;
        return failure;
    }
    void clear_planes() { std::fill(machine.vga.vram.begin(), machine.vga.vram.end(), 0); }
};

inline Points rectangle(int x0, int y0, int x1, int y1) {
    Points points;
    for (int y = y0; y <= y1; ++y)
        for (int x = x0; x <= x1; ++x) points.insert({x, y});
    return points;
}

} // namespace gfx_test
