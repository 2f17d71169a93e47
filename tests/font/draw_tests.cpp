// Glyphs and strings on the planar screen, with a 3x7 font built in memory.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "font/font.h"
#include "tests/support/test_machine.h"

namespace {

// Glyph 1 ('A'): a pattern of values 0..7, 0 being transparent.
// Glyph 2 ('B'): a solid block of 1s, to find where glyphs land.
constexpr uint8_t kGlyphs[2 * 21] = {
    1, 0, 2, //
    0, 3, 0, //
    4, 0, 5, //
    0, 0, 0, //
    1, 1, 1, //
    0, 0, 0, //
    6, 0, 7, //
    1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1,
};

class FontDrawTest : public testing_support::MachineTest {
  protected:
    Font font{};
    uint8_t map[256] = {};

    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
        map['A'] = 1;
        map['B'] = 2; // ' ' stays 0: a blank
        font_select(&font);
        font_build(3, 7, 0, 640 - 3, 0, map, kGlyphs);
        font_set_spacing(1, 3);
        font_set_colour(20);
    }
    void set_pixel(int x, int y, uint8_t v) {
        machine.vga.vram[static_cast<size_t>(y * 160 + (x >> 2)) * 4 + (x & 3)] = v;
    }
    int lit_pixels() const {
        int n = 0;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) n += pixel(x, y) != 0;
        return n;
    }
    // The screen must hold solid 3x7 blocks of colour 21 at `origins` and
    // nothing else; reports the first pixel that differs.
    void expect_blocks_at(const std::vector<std::pair<int, int>>& origins) {
        std::vector<uint8_t> want(640 * 400, 0);
        for (auto [ox, oy] : origins)
            for (int j = 0; j < 7; ++j)
                for (int i = 0; i < 3; ++i) want[(oy + j) * 640 + ox + i] = 21;
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x)
                if (pixel(x, y) != want[y * 640 + x]) {
                    ADD_FAILURE() << "first difference at (" << x << ", " << y
                                  << "): " << int(pixel(x, y)) << ", want "
                                  << int(want[y * 640 + x]);
                    return;
                }
    }
};

TEST_F(FontDrawTest, GlyphIsDrawnColumnByColumnOverATransparentBackground) {
    // A field of colour 9 with a one-pixel ring around the glyph at (6, 10),
    // whose columns 6, 7, 8 are planes 2, 3 and then 0 of the next byte.
    for (int y = 9; y <= 17; ++y)
        for (int x = 5; x <= 9; ++x) set_pixel(x, y, 9);
    platform::out16(0x3C4, 0x0002); // a map mask that enables no plane
    machine.vga.seq.reset_counts();

    font_draw_glyph('A', 6, 10);

    // Zero pixels show the 9 beneath; value v is drawn as 20 + v; the ring
    // stays 9.
    for (int y = 9; y <= 17; ++y)
        for (int x = 5; x <= 9; ++x) {
            const bool inside = x >= 6 && x <= 8 && y >= 10 && y <= 16;
            const uint8_t v = inside ? kGlyphs[(y - 10) * 3 + (x - 6)] : 0;
            EXPECT_EQ(pixel(x, y), v ? 20 + v : 9) << "at (" << x << ", " << y << ")";
        }
    EXPECT_EQ(lit_pixels(), 5 * 9) << "nothing outside the field";
    EXPECT_EQ(machine.vga.seq.writes[2], 3u) << "one map-mask write per glyph column";
}

TEST_F(FontDrawTest, ColourBaseWrapsAndHonoursTheOffset) {
    struct Case {
        uint8_t offset, colour, base, value_1, value_3;
    };
    const Case cases[] = {
        {0, 251, 251, 252, 254}, // the shadowed text's top colour
        {0, 255, 255, 0, 2},     // 255 + 1 wraps to 0
        {3, 10, 7, 8, 10},       // colour 10 less offset 3; value 3 gives 10 back
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.colour));
        font_build(3, 7, 0, 637, c.offset, map, kGlyphs);
        font_set_colour(c.colour);
        EXPECT_EQ(font.colour_base, c.base);
        font_draw_glyph('A', 100, 100);
        EXPECT_EQ(pixel(100, 100), c.value_1); // glyph pixel (0, 0) is 1
        EXPECT_EQ(pixel(101, 101), c.value_3); // glyph pixel (1, 1) is 3
    }
}

TEST_F(FontDrawTest, StringsAdvanceAndWrapThePen) {
    struct Case {
        const char* what;
        const char* text;
        int x, y;
        int16_t margin;
        uint16_t limit;
        std::vector<std::pair<int, int>> origins;
    };
    const Case cases[] = {
        {"the third glyph wraps at 637", "BBB", 630, 20, 0, 637, {{630, 20}, {634, 20}, {0, 30}}},
        {"a pen that reaches the limit exactly wraps",
         "BBB",
         629,
         60,
         0,
         637,
         {{629, 60}, {633, 60}, {0, 70}}},
        {"a start at the limit draws there first", "BB", 637, 40, 0, 637, {{637, 40}, {0, 50}}},
        {"a start beyond the limit, to the margin",
         "BBB",
         200,
         0,
         10,
         100,
         {{200, 0}, {10, 10}, {14, 10}}},
        {"a map-0 code is a blank", "B B", 100, 100, 0, 637, {{100, 100}, {108, 100}}},
        {"an empty string", "", 100, 100, 0, 637, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::fill(machine.vga.vram.begin(), machine.vga.vram.end(), 0);
        machine.vga.seq.reset_counts();
        font_set_margins(c.margin, c.limit);
        font_set_colour(20);
        font_draw_string(c.text, static_cast<int16_t>(c.x), static_cast<int16_t>(c.y));
        expect_blocks_at(c.origins);
        EXPECT_EQ(machine.vga.seq.writes[2], 3 * c.origins.size())
            << "one map-mask write per drawn glyph column";
        EXPECT_EQ(machine.vga.gc.writes[4], 0u);
    }
}

TEST_F(FontDrawTest, NothingIsDrawnWithoutACurrentFont) {
    font_select(nullptr);
    font_set_colour(5);
    font_set_margins(1, 2);
    font_set_spacing(3, 4);
    font_build(3, 7, 0, 637, 0, map, kGlyphs);
    font_draw_glyph('A', 0, 0);
    font_draw_string("ABAB", 0, 0);

    EXPECT_EQ(lit_pixels(), 0);
    EXPECT_EQ(machine.vga.seq.writes[2], 0u);
    EXPECT_EQ(font.colour_base, 20);
    EXPECT_EQ(font.limit_right, 637);
}

} // namespace
