// Bevel boxes, whose look the order of the corners chooses, and the
// shadowed string.
#include <string>
#include <vector>

#include "tests/ui/ui_test.h"

namespace {

using ui_test::UiTest;

const std::map<char, int> kBevel = {{'L', 255}, {'S', 253}, {'F', 254}, {'0', 0},
                                    {'c', 77},  {'T', 252}, {'k', 0}};

TEST_F(UiTest, TopLeftCornerFirstGivesASunkenTrough) {
    draw_bevel_box(25, 253, 229, 262, 0);

    // 25..229 x 253..262: shaded top row and left column, lit right column
    // and bottom row, face in the other two corners, colour 0 inside; the
    // ring around it untouched.
    std::vector<std::string> rows(12, std::string(207, '.'));
    auto at = [&](int x, int y) -> char& { return rows[y - 252][x - 24]; };
    for (int x = 25; x <= 228; ++x) at(x, 253) = 'S';
    for (int y = 253; y <= 261; ++y) at(25, y) = 'S';
    for (int y = 254; y <= 261; ++y) at(229, y) = 'L';
    for (int x = 26; x <= 229; ++x) at(x, 262) = 'L';
    at(229, 253) = 'F';
    at(25, 262) = 'F';
    for (int y = 254; y <= 261; ++y)
        for (int x = 26; x <= 228; ++x) at(x, y) = '0';
    expect_picture(24, 252, rows, kBevel);
    expect_unchanged_outside(24, 252, 230, 263);
}

TEST_F(UiTest, BottomRightCornerFirstGivesARaisedCell) {
    draw_bevel_box(289, 9, 280, 0, 77);
    // The palette cell 280..289 x 0..9: lit top and left, shaded right and
    // bottom, the 8x8 interior in the fill.
    const std::string side = ".LccccccccS.";
    expect_picture(279, 0,
                   {".LLLLLLLLLF.", side, side, side, side, side, side, side, side, ".FSSSSSSSSS.",
                    "............"},
                   kBevel);
    expect_unchanged_outside(279, 0, 290, 10);
}

TEST_F(UiTest, NegativeFillLeavesTheInside) {
    draw_bevel_box(289, 9, 280, 0, -1);
    const std::string side = ".L........S.";
    expect_picture(279, 0,
                   {".LLLLLLLLLF.", side, side, side, side, side, side, side, side, ".FSSSSSSSSS.",
                    "............"},
                   kBevel);
}

TEST_F(UiTest, EqualXKeepsTheCornersAndTheSunkenColours) {
    // A one-column box either way round: the corners are not exchanged, so
    // the right edge, drawn last of the long lines, shows the sunken look's
    // second colour, 255 (raised would give 253); the zero-width fill draws
    // nothing.
    struct Case {
        int16_t x, y1, y2, fill;
    };
    for (const Case& c : {Case{50, 10, 20, -1}, Case{60, 20, 10, 0}}) {
        SCOPED_TRACE(testing::Message() << "column " << c.x);
        draw_bevel_box(c.x, c.y1, c.x, c.y2, c.fill);
        const std::string lit = ".L.";
        expect_picture(c.x - 1, 9,
                       {"...", ".F.", lit, lit, lit, lit, lit, lit, lit, lit, lit, ".F.", "..."},
                       kBevel);
    }
    expect_unchanged_outside(49, 9, 61, 21);
}

TEST_F(UiTest, ShadowTextDrawsARimOfIndexZeroUnderTextIn252) {
    font_set_colour(40);
    draw_shadow_text("x", 10, 10, 1);
    // The L-shaped glyph of ink 1 shows as 252 (251 + 1); its copy one pixel
    // right and down as 0 (255 + 1), covered where the text lies on it.
    expect_picture(9, 9,
                   {"......", ".T....", ".Tk...", ".Tk...", ".Tk...", ".Tk...", ".Tk...", ".TTT..",
                    "..kkk.", "......"},
                   kBevel);
    EXPECT_EQ(current_font->colour_base, 251);

    // Without the shadow only the text is drawn.
    font_set_colour(40);
    draw_shadow_text("x", 30, 10, 0);
    expect_picture(29, 9,
                   {"......", ".T....", ".T....", ".T....", ".T....", ".T....", ".T....", ".TTT..",
                    "......", "......"},
                   kBevel);
    EXPECT_EQ(current_font->colour_base, 251);

    // Text drawn straight with the font afterwards is in colour base 251.
    font_draw_string("x", 50, 10);
    EXPECT_EQ(pixel(50, 10), 252);
    EXPECT_EQ(pixel(52, 16), 252);
    expect_unchanged_outside(9, 9, 53, 18);
}

} // namespace
