// The two faces of text and image buttons.
#include <string>
#include <vector>

#include "tests/ui/ui_test.h"

namespace {

using ui_test::kFaceColours;
using ui_test::UiTest;

// An 8x9 button labelled "A" at (100, 50): the label at x + (8 - 4) / 2 and
// y + (9 - 7) / 2, a dot of 252 with its index-0 shadow below and right.
const std::vector<std::string> kUpA = {
    "LLLLLLLF", //
    "LFTFFFFS", //
    "LFFkFFFS", //
    "LFFFFFFS", //
    "LFFFFFFS", //
    "LFFFFFFS", //
    "LFFFFFFS", //
    "LFFFFFFS", //
    "FSSSSSSS", //
};
// Pressed: shaded top row and left column, the rest face, the label one
// pixel lower and further right.
const std::vector<std::string> kDownA = {
    "SSSSSSSS", //
    "SFFFFFFF", //
    "SFFTFFFF", //
    "SFFFkFFF", //
    "SFFFFFFF", //
    "SFFFFFFF", //
    "SFFFFFFF", //
    "SFFFFFFF", //
    "SFFFFFFF", //
};

TEST_F(UiTest, TextFacesUpAndDown) {
    Button b{};
    b.x = 100;
    b.y = 50;
    b.width = 8;
    b.height = 9;
    b.label = "A";
    button_draw_face(100, 50, 8, 9, 0, &b);
    expect_picture(100, 50, kUpA, kFaceColours);
    expect_unchanged_outside(100, 50, 107, 58);

    button_draw_face(100, 50, 8, 9, 1, &b);
    expect_picture(100, 50, kDownA, kFaceColours);
    expect_unchanged_outside(100, 50, 107, 58);

    // The picture helper the other tests use draws these same two faces.
    EXPECT_EQ(ui_test::text_face(8, 9, false, "A", 2, 1), kUpA);
    EXPECT_EQ(ui_test::text_face(8, 9, true, "A", 2, 1), kDownA);
}

TEST_F(UiTest, ImageFacesAreCopiedWholeAndNothingElse) {
    const uint8_t up[] = {1, 2, 3, 4, 5, 6}, down[] = {11, 12, 13, 14, 15, 16};
    Button b{};
    b.x = 201; // starts in plane 1
    b.y = 7;
    b.width = 3;
    b.height = 2;
    b.up_image = up;
    b.down_image = down;
    const std::map<char, int> colours = {{'1', 1},  {'2', 2},  {'3', 3},  {'4', 4},
                                         {'5', 5},  {'6', 6},  {'a', 11}, {'b', 12},
                                         {'c', 13}, {'d', 14}, {'e', 15}, {'f', 16}};
    button_draw_face(201, 7, 3, 2, 0, &b);
    expect_picture(200, 6, {".....", ".123.", ".456.", "....."}, colours);
    for (uint8_t state : {1, 2, 0x80}) {
        button_draw_face(201, 7, 3, 2, state, &b);
        expect_picture(200, 6, {".....", ".abc.", ".def.", "....."}, colours);
    }
    expect_unchanged_outside(201, 7, 203, 8);
}

} // namespace
