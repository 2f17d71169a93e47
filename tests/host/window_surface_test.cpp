// The CPU's sharp scaling into the window's surface: which frame pixels
// each output pixel takes, and how two are mixed.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/window_surface.h"

namespace {

struct TapCase {
    const char* what;
    int source, output, factor;
    bool exact;
    std::vector<int> first;      // the first output pixels' frame pixels
    std::vector<uint8_t> weight; // and the next one's weight, in 256ths
};

// clang-format off
const TapCase kTaps[] = {
    {"a whole multiple: each pixel twice", 3, 6, 2, true, {0, 0, 1, 1, 2, 2}, {0, 0, 0, 0, 0, 0}},
    // 400 lines to 960 through 1200: line 2 lies 5/8 of the way into the
    // second frame line, line 4 1/8 into the third.
    {"the editor's lines at 2x, 4:3", 400, 960, 3, false, {0, 0, 0, 1, 1, 2}, {0, 0, 160, 0, 32, 0}},
    {"2 to 3 through 4: only the middle one mixes", 2, 3, 2, false, {0, 0, 1}, {0, 128, 0}},
    {"a linear step down, 4 to 3", 4, 3, 1, false, {0, 1, 2}, {43, 128, 213}},
    {"the last pixel is not mixed past the edge", 2, 2, 1, false, {0, 1}, {0, 0}},
};
// clang-format on

TEST(WindowSurface, EachOutputPixelTakesTheFramePixelsTheRendererWould) {
    for (const TapCase& c : kTaps) {
        SCOPED_TRACE(c.what);
        const host::Taps t = host::sharp_taps(c.source, c.output, c.factor, c.exact);
        ASSERT_EQ(t.first.size(), static_cast<size_t>(c.output));
        ASSERT_EQ(t.weight.size(), static_cast<size_t>(c.output));
        for (size_t x = 0; x < c.first.size(); ++x) {
            EXPECT_EQ(t.first[x], c.first[x]) << "output pixel " << x;
            EXPECT_EQ(t.weight[x], c.weight[x]) << "output pixel " << x;
        }
        // No output pixel reads past the frame's last pixel.
        for (size_t x = 0; x < t.first.size(); ++x)
            EXPECT_LT(t.first[x] + (t.weight[x] ? 1 : 0), c.source) << "output pixel " << x;
    }
}

TEST(WindowSurface, PixelsMixBytewiseWithRounding) {
    EXPECT_EQ(host::mix_pixels(0x11223344u, 0xFFFFFFFFu, 0), 0x11223344u);
    // Red and blue, half and half: 127.5 rounds up.
    EXPECT_EQ(host::mix_pixels(0xFF0000FFu, 0xFFFF0000u, 128), 0xFF800080u);
    // No byte carries into the next: 255/256 of 0 and 1/256 of 255 is 1.
    EXPECT_EQ(host::mix_pixels(0xFFFFFFFFu, 0u, 255), 0x01010101u);
    // (a * 192 + b * 64 + 128) / 256 in each byte.
    EXPECT_EQ(host::mix_pixels(0x00FF8040u, 0x80402010u, 64), 0x20CF6834u);
}

TEST(WindowSurface, ARowIsScaledByItsTaps) {
    const uint32_t row[2] = {0xFF0000FFu, 0xFFFF0000u};
    const host::Taps taps = host::sharp_taps(2, 3, 2, false);
    uint32_t out[3] = {};
    host::scale_row(row, taps, out);
    EXPECT_EQ(out[0], 0xFF0000FFu);
    EXPECT_EQ(out[1], 0xFF800080u);
    EXPECT_EQ(out[2], 0xFFFF0000u);
}

} // namespace
