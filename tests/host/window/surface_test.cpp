// The CPU's sharp scaling into the window's surface: which frame pixels
// each output pixel takes, and how two are mixed.
#include <gtest/gtest.h>

#include <SDL.h>

#include <cstdint>
#include <vector>

#include "host/window/surface.h"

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

constexpr uint32_t kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u,
                   kWhite = 0xFFFFFFFFu, kBlack = 0xFF000000u; // RGBA bytes, red lowest

// A window of SDL's dummy video driver, whose surface is plain memory in
// the XRGB layout: the painter's way into a real window's surface.
class DummyWindow : public ::testing::Test {
  protected:
    void SetUp() override {
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy"); // taken only when named
        ASSERT_EQ(SDL_VideoInit("dummy"), 0) << SDL_GetError();
        window = SDL_CreateWindow("surface test", 0, 0, 6, 4, SDL_WINDOW_HIDDEN);
        ASSERT_NE(window, nullptr) << SDL_GetError();
    }
    void TearDown() override {
        if (window) SDL_DestroyWindow(window);
        SDL_VideoQuit();
    }
    // The surface's pixel at (x, y), without the unused top byte.
    uint32_t at(int x, int y) const {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        const auto* row =
            static_cast<const uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        return reinterpret_cast<const uint32_t*>(row)[x] & 0xFFFFFF;
    }
    void set(int x, int y, uint32_t v) {
        SDL_Surface* s = SDL_GetWindowSurface(window);
        auto* row = static_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * s->pitch;
        reinterpret_cast<uint32_t*>(row)[x] = v;
    }
    // The surface's pixels, line by line (a mismatch prints both sides).
    std::vector<std::vector<uint32_t>> lines() const {
        std::vector<std::vector<uint32_t>> out(4, std::vector<uint32_t>(6));
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 6; ++x) out[y][x] = at(x, y);
        return out;
    }
    // The 2x2 frame red, green / blue, white, painted whole in square pixels.
    void paint_whole() {
        frame.width = frame.height = 2;
        frame.pixels = {kRed, kGreen, kBlue, kWhite};
        painter.paint(window, frame, platform::DirtyRows{}, host::Aspect::square, true);
    }
    SDL_Window* window = nullptr;
    host::Frame frame;
    host::SurfacePainter painter;
};

TEST_F(DummyWindow, TheFrameIsScaledIntoTheSurfaceWithItsLetterbox) {
    ASSERT_EQ(SDL_GetWindowSurface(window)->format->format, SDL_PIXELFORMAT_XRGB8888);
    paint_whole();
    // Square pixels: 4x4 at x = 1, each frame pixel 2x2, black beside.
    const std::vector<std::vector<uint32_t>> expected = {
        {0, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0},
        {0, 0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0},
        {0, 0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0},
        {0, 0x0000FF, 0x0000FF, 0xFFFFFF, 0xFFFFFF, 0},
    };
    EXPECT_EQ(lines(), expected);
}

TEST_F(DummyWindow, OnlyTheLinesOfChangedRowsAreWritten) {
    paint_whole();
    // A mark in the top row's lines, which the next paint must leave.
    set(1, 0, 0x123456);
    set(4, 1, 0x123456);
    frame.pixels[3] = kBlack;
    platform::DirtyRows rows;
    rows.mark(1);
    painter.paint(window, frame, rows, host::Aspect::square, false);
    const std::vector<std::vector<uint32_t>> expected = {
        {0, 0x123456, 0xFF0000, 0x00FF00, 0x00FF00, 0},
        {0, 0xFF0000, 0xFF0000, 0x00FF00, 0x123456, 0},
        {0, 0x0000FF, 0x0000FF, 0, 0, 0},
        {0, 0x0000FF, 0x0000FF, 0, 0, 0},
    };
    EXPECT_EQ(lines(), expected);
    // The picture moved (4:3: 6x3 at the top): everything is painted anew,
    // the mark too.
    painter.paint(window, frame, platform::DirtyRows{}, host::Aspect::four_by_three, false);
    EXPECT_EQ(at(1, 0), 0xFF0000u);
    EXPECT_EQ(at(0, 3), 0u);
}

} // namespace
