// The editor pass: the readouts, the pointer's shape over the picture
// windows, resting passes, and the help line of a clicked button.
#include <iterator>

#include "tests/app/editor_test.h"

namespace {

using app_test::EditorTest;
using app_test::kColourReadout;
using app_test::kHandleField;
using app_test::kHelpLine;
using app_test::kSwatch;
using app_test::kXReadout;
using app_test::kYReadout;

TEST_F(EditorTest, FirstPassShowsThePlacedPointerAndTakesThePencil) {
    run({[&] {
        expect_rect(kXReadout, field(kXReadout, "100"), "X readout");
        expect_rect(kYReadout, field(kYReadout, "100"), "Y readout");
        // The pointer is not drawn yet: the colour under it is the zoom
        // window's 0.
        expect_rect(kColourReadout, field(kColourReadout, "0"), "colour readout");
        for (uint8_t v : pixels(kSwatch)) ASSERT_EQ(v, 0);
        for (uint8_t v : pixels({100, 100, 108, 108})) ASSERT_EQ(v, 0);
        // (100, 100) lies over the zoom window: image 1 at once.
        EXPECT_EQ(pass_state.shape, 1);
        EXPECT_EQ(pointer_state.image, pointer_images.images[1]);
        EXPECT_EQ(pointer_state.pos_x, 100);
        EXPECT_EQ(pointer_state.pos_y, 100);
    }});
}

struct Place {
    int x, y;
    uint16_t shape; // 1 over the picture windows, 0 elsewhere
};

TEST_F(EditorTest, PointerShapeChangesAtTheWindowsEdges) {
    const Place places[] = {
        {249, 0, 1},   {250, 0, 0},   {389, 0, 0},   {390, 0, 1},   {249, 249, 1},
        {249, 250, 0}, {0, 249, 1},   {0, 250, 0},   {639, 249, 1}, {639, 250, 0},
        {390, 249, 1}, {389, 249, 0}, {250, 249, 0}, {100, 100, 1},
    };
    std::vector<std::function<void()>> steps;
    // The move lands in the next pass's poll, the shape follows in the pass
    // after it.
    steps.push_back([&] { move_to(places[0].x, places[0].y); });
    for (size_t i = 0; i < std::size(places); ++i) {
        steps.push_back([] {});
        steps.push_back([&, i] {
            const Place& p = places[i];
            SCOPED_TRACE(testing::Message() << "at (" << p.x << ", " << p.y << ")");
            EXPECT_EQ(pointer_state.pos_x, p.x);
            EXPECT_EQ(pointer_state.pos_y, p.y);
            EXPECT_EQ(pass_state.shape, p.shape);
            EXPECT_EQ(pointer_state.image, pointer_images.images[p.shape]);
            if (i + 1 < std::size(places)) move_to(places[i + 1].x, places[i + 1].y);
        });
    }
    run(std::move(steps));
}

TEST_F(EditorTest, RestingPointerRedrawsNothing) {
    std::vector<uint8_t> rested;
    std::vector<std::function<void()>> steps;
    steps.push_back([&] { move_to(150, 300); }); // on the panel, on no button
    steps.push_back([] {});
    steps.push_back([&] {
        // Marks in the X readout and the swatch would go if they were redrawn.
        machine.vga.vram[(269 * 160 + 41 / 4) * 4 + 41 % 4] = 123;
        machine.vga.vram[(294 * 160 + 58 / 4) * 4 + 58 % 4] = 124;
        rested = machine.vga.vram;
        machine.vga.seq.reset_counts();
        machine.vga.gc.reset_counts();
    });
    for (int i = 0; i < 5; ++i) steps.push_back([] {});
    steps.push_back([&] {
        EXPECT_EQ(pointer_state.pos_x, 150);
        EXPECT_TRUE(machine.vga.vram == rested) << "the screen changed while the pointer rested";
        EXPECT_EQ(machine.vga.seq.writes[2], 0u);
        EXPECT_EQ(machine.vga.gc.writes[4], 0u);
    });
    run(std::move(steps));
}

TEST_F(EditorTest, ClickOnHandle12ShowsItsNumberAndHelpLine) {
    std::vector<uint8_t> empty_field;
    run({
        [&] {
            empty_field = pixels(kHandleField);
            move_to(621, 258); // the middle of the button at (616, 253)
        },
        [] {},
        [&] { machine.mouse.buttons = 1; },
        [&] {
            // Pressed: nothing reported yet.
            EXPECT_EQ(pixels(kHandleField), empty_field);
            machine.mouse.buttons = 0;
        },
        [&] {
            expect_rect(kHandleField, field(kHandleField, "12"), "handle field");
            expect_rect(kHelpLine, field(kHelpLine, "F-WINDOW: H-Scroll-Button-Right"),
                        "help line");
        },
    });
}

} // namespace
