// The editor screen after start-up: the panel frames' corners, the palette
// grid, the middle strip, the fields, and the buttons' help slots.
#include <set>
#include <string>

#include "tests/app/button_table.h"
#include "tests/app/editor_test.h"

namespace {

using app_test::EditorTest;
using app_test::Rect;

TEST_F(EditorTest, PanelFramesMeetInTheirCorners) {
    start();
    struct Pixel {
        int x, y, colour;
    };
    const Pixel pixels[] = {
        {0, 399, 254},   {0, 398, 255},   {1, 399, 253},   {264, 0, 255},
        {265, 0, 254},   {250, 0, 255},   {251, 249, 255}, {388, 250, 253},
        {389, 250, 254}, {639, 250, 254}, {639, 251, 253}, {374, 399, 254},
    };
    for (const Pixel& p : pixels)
        EXPECT_EQ(pixel(p.x, p.y), p.colour) << "(" << p.x << ", " << p.y << ")";
    // The right panel's row 250 is lit from the frame window's first column
    // to the one before the corner; column 374 down to row 398.
    for (int x = 390; x <= 638; ++x) ASSERT_EQ(pixel(x, 250), 255) << "(" << x << ", 250)";
    for (int y = 0; y <= 398; ++y) ASSERT_EQ(pixel(374, y), 255) << "(374, " << y << ")";
}

TEST_F(EditorTest, ButtonCountLineStandsAtTheTopLeft) {
    start();
    // The line in colour base 1 with its shadow, over the zoom window's
    // colour 0; the font is 3 x 7 with one column between glyphs.
    const char kLine[] = "Total buttons: 86";
    const Rect r = {0, 0, 4 * (int(sizeof kLine) - 1) + 1, 8};
    expect_rect(r, rendering(r, [&] { draw_shadow_text(kLine, 0, 0, 1); }), kLine);
}

TEST_F(EditorTest, PaletteColoursRunDownTheGridColumns) {
    start();
    // Colour c in the raised 10x10 cell of grid column c / 32, row c % 32:
    // lit top and left, shaded right and bottom, face corners, 8x8 of c.
    for (int c : {0, 31, 32, 255}) {
        SCOPED_TRACE(testing::Message() << "colour " << c);
        const int x0 = 280 + 10 * (c / 32), y0 = 10 * (c % 32);
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) {
                int want = c;
                if ((x == 9 && y == 0) || (x == 0 && y == 9))
                    want = 254;
                else if (y == 0 || x == 0)
                    want = 255;
                else if (y == 9 || x == 9)
                    want = 253;
                ASSERT_EQ(pixel(x0 + x, y0 + y), want) << "(" << x0 + x << ", " << y0 + y << ")";
            }
    }
}

TEST_F(EditorTest, MiddleStripIsColourZeroBesideTheGridAndInsideTheOutlines) {
    start();
    for (int x : {266, 267, 278, 279, 360, 361, 372, 373})
        for (int y = 0; y <= 319; ++y) ASSERT_EQ(pixel(x, y), 0) << "(" << x << ", " << y << ")";
    for (int x0 : {269, 363})
        for (int y = 1; y <= 318; ++y)
            for (int x = x0; x <= x0 + 7; ++x)
                ASSERT_EQ(pixel(x, y), 0) << "(" << x << ", " << y << ")";
}

TEST_F(EditorTest, SwatchShowsColourOneBeforeTheFirstReadout) {
    start();
    for (int y = 292; y <= 296; ++y)
        for (int x = 56; x <= 60; ++x) ASSERT_EQ(pixel(x, y), 1) << "(" << x << ", " << y << ")";
}

TEST_F(EditorTest, EachButtonsHandleStandsInItsHelpSlot) {
    start();
    EXPECT_EQ(help_handles[0], 1);
    EXPECT_EQ(help_handles[10], 10);
    EXPECT_EQ(help_handles[22], 19);
    EXPECT_EQ(help_handles[44], 39);
    EXPECT_EQ(help_handles[107], 86);
    for (int slot : app_test::kEmptySlots) EXPECT_EQ(help_handles[slot], 0) << "slot " << slot;
    // Every handle in exactly one slot, the one of the layout's table, and
    // each button where the table puts it.
    std::multiset<int> handles(std::begin(help_handles), std::end(help_handles));
    EXPECT_EQ(button_registry.count, 86);
    for (int h = 1; h <= 86; ++h) {
        const app_test::TableButton& t = app_test::kButtonTable[h - 1];
        EXPECT_EQ(handles.count(h), 1u) << "handle " << h;
        EXPECT_EQ(help_handles[t.slot], h) << "slot " << int(t.slot);
        const Button& b = *button_registry.slots[h];
        EXPECT_EQ(b.x, t.x) << "handle " << h;
        EXPECT_EQ(b.y, t.y) << "handle " << h;
        EXPECT_EQ(b.flags, h >= 19 && h <= 28 ? 13 : 12) << "handle " << h;
    }
}

TEST_F(EditorTest, PaletteValueFieldTakesTheFirstPlaceOfTheSecondColumn) {
    start();
    // (303, 364): the sunken field 303..336 x 364..375, not a button.
    const Rect field = {303, 364, 336, 375};
    expect_rect(field, rendering(field, [] { draw_bevel_box(303, 364, 336, 375, 0); }),
                "palette value field");
    // "UNDO" one place lower: a raised 34x12 face with its label at
    // (303 + (34 - 16) / 2, 376 + (12 - 7) / 2).
    const Rect undo = {303, 376, 336, 387};
    expect_rect(undo,
                rendering(undo,
                          [] {
                              draw_bevel_box(336, 387, 303, 376, 254);
                              draw_shadow_text("UNDO", 312, 378, 1);
                          }),
                "UNDO button");
    EXPECT_STREQ(button_registry.slots[82]->label, "UNDO");
}

} // namespace
