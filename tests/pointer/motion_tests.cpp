// Following the mouse: polls with and without motion, clamping at the
// edges, motion dropped by pointer_init, the click latch and the refused
// images.
#include <ostream>

#include "tests/pointer/pointer_test.h"

namespace {

using pointer_test::kSize;
using pointer_test::PointerTest;

TEST_F(PointerTest, PollWithoutMotionDrawsNothing) {
    // Right after pointer_init, as at start-up: the block is saved, nothing drawn.
    place(100, 100);
    pointer_save_under();
    pointer_poll();
    expect_as_before();
    EXPECT_EQ(map_mask_writes(), 0u);

    // The first motion draws; a still poll after it draws nothing more.
    machine.mouse.move(10, 4);
    pointer_poll();
    expect_drawn_at(110, 104, arrow);
    const std::vector<uint8_t> drawn = machine.vga.vram;
    machine.vga.seq.reset_counts();
    pointer_poll();
    EXPECT_EQ(machine.vga.vram, drawn);
    EXPECT_EQ(map_mask_writes(), 0u);

    // Nor after a shape change: the arrow stays on the screen.
    place(110, 104, pencil);
    pointer_poll();
    EXPECT_EQ(machine.vga.vram, drawn);
    EXPECT_EQ(map_mask_writes(), 0u);
}

// The picture after a shape change and a move: the old shape gone, the new
// one drawn, everything else as it was before the pointer was first drawn.
TEST_F(PointerTest, NewShapeReplacesTheOldAtTheNextMove) {
    place(100, 100);
    pointer_save_under();
    machine.mouse.move(10, 4);
    pointer_poll();
    place(110, 104, pencil);
    machine.mouse.move(-30, 20);
    pointer_poll();
    expect_drawn_at(80, 124, pencil);
}

TEST_F(PointerTest, MotionBeforeInitIsDropped) {
    machine.mouse.move(30, -20);
    place(100, 100);
    pointer_save_under();
    pointer_poll();
    int16_t x = -1, y = -1;
    pointer_get_position(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    expect_as_before();

    // Motion counted between two calls of pointer_init goes the same way.
    machine.mouse.move(5, 5);
    place(100, 100, pencil);
    pointer_poll();
    pointer_get_position(&x, &y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 100);
    expect_as_before();
}

struct EdgeCase {
    int dx, dy;           // far past an edge, from (100, 100)
    int edge_x, edge_y;   // where the pointer stops
    int back_dx, back_dy; // one pixel back
};

void PrintTo(const EdgeCase& c, std::ostream* os) {
    *os << "move " << c.dx << ',' << c.dy;
}

class PointerClamp : public PointerTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(PointerClamp, StopsAtTheEdgeAndRemembersNoOvershoot) {
    const EdgeCase& c = GetParam();
    place(100, 100);
    pointer_save_under();
    machine.mouse.move(c.dx, c.dy);
    pointer_poll();
    EXPECT_EQ(pointer_state.pos_x, c.edge_x);
    EXPECT_EQ(pointer_state.pos_y, c.edge_y);
    EXPECT_EQ(pointer_state.shown_x, c.edge_x);
    EXPECT_EQ(pointer_state.shown_y, c.edge_y);
    expect_drawn_at(c.edge_x, c.edge_y, arrow);

    // Moving back moves at once.
    machine.mouse.move(c.back_dx, c.back_dy);
    pointer_poll();
    EXPECT_EQ(pointer_state.pos_x, c.edge_x + c.back_dx);
    EXPECT_EQ(pointer_state.pos_y, c.edge_y + c.back_dy);
    expect_drawn_at(c.edge_x + c.back_dx, c.edge_y + c.back_dy, arrow);
}

INSTANTIATE_TEST_SUITE_P(
    Edges, PointerClamp,
    testing::Values(EdgeCase{-1000, 0, 0, 100, 1, 0}, EdgeCase{1000, 0, 639, 100, -1, 0},
                    EdgeCase{0, -1000, 100, 0, 0, 1}, EdgeCase{0, 1000, 100, 399, 0, -1},
                    EdgeCase{-101, -101, 0, 0, 1, 1}, EdgeCase{540, 300, 639, 399, -1, -1},
                    EdgeCase{539, 299, 639, 399, -1, -1}));

TEST_F(PointerTest, ClickLatchReportsEachPressOnce) {
    place(100, 100);
    struct Read {
        uint16_t buttons; // what the driver reports
        uint16_t click;   // what pointer_read_click gives
    };
    const Read reads[] = {
        {1, 1}, {1, 0}, {1, 0}, // held over several reads: once
        {3, 0},                 // the right button joins: not a new press
        {2, 0},                 // the left one goes up, the right still held
        {0, 0},                 // all up: the latch opens
        {2, 2}, {2, 0},         // pressed again: reported again
        {0, 0}, {4, 4},         // the middle button
    };
    int n = 0;
    for (const Read& r : reads) {
        SCOPED_TRACE(testing::Message() << "read " << n++);
        machine.mouse.buttons = r.buttons;
        EXPECT_EQ(pointer_read_click(), r.click);
        EXPECT_EQ(pointer_read_buttons(), r.buttons); // the plain read gives the bits every time
    }
    // pointer_init clears the latch: the press still held is reported anew.
    place(100, 100, pencil);
    EXPECT_EQ(pointer_read_click(), 4);
}

struct ImageSize {
    uint16_t width, height;
    bool taken;
};

void PrintTo(const ImageSize& s, std::ostream* os) {
    *os << s.width << 'x' << s.height;
}

class PointerImageSize : public PointerTest, public testing::WithParamInterface<ImageSize> {};

TEST_P(PointerImageSize, ImagesLargerThanTheBufferOrEmptyAreRefused) {
    const ImageSize& s = GetParam();
    static uint8_t line[81];
    for (uint8_t& v : line) v = 0x77;
    uint8_t other_buffer[81];
    place(10, 10);
    machine.mouse.buttons = 1;
    ASSERT_EQ(pointer_read_click(), 1);
    machine.mouse.move(7, 7); // dropped by the call below, whatever it refuses

    pointer_init(200, 100, s.width, s.height, line, other_buffer);

    // Position, latch and counters are always taken.
    EXPECT_EQ(pointer_state.pos_x, 200);
    EXPECT_EQ(pointer_state.pos_y, 100);
    EXPECT_EQ(pointer_state.shown_x, 200);
    EXPECT_EQ(pointer_state.shown_y, 100);
    EXPECT_EQ(pointer_state.click_latch, 0);
    if (s.taken) {
        EXPECT_EQ(pointer_state.image, line);
        EXPECT_EQ(pointer_state.save_buffer, other_buffer);
        EXPECT_EQ(pointer_state.width, s.width);
        EXPECT_EQ(pointer_state.height, s.height);
        return;
    }
    EXPECT_EQ(pointer_state.image, arrow);
    EXPECT_EQ(pointer_state.save_buffer, buffer);
    EXPECT_EQ(pointer_state.width, kSize);
    EXPECT_EQ(pointer_state.height, kSize);
    // The pointer goes on with its former 9x9 image.
    pointer_save_under();
    machine.mouse.move(5, 5);
    pointer_poll();
    expect_drawn_at(205, 105, arrow);
    expect_guard_intact();
}

INSTANTIATE_TEST_SUITE_P(Sizes, PointerImageSize,
                         testing::Values(ImageSize{9, 9, true}, ImageSize{81, 1, true},
                                         ImageSize{1, 81, true}, ImageSize{10, 9, false},
                                         ImageSize{9, 10, false}, ImageSize{82, 1, false},
                                         ImageSize{0, 9, false}, ImageSize{9, 0, false},
                                         ImageSize{0, 0, false},
                                         // 65535 x 65535 wraps to 1 in 16 bits
                                         ImageSize{65535, 65535, false}));

struct Target {
    int x, y;   // given to pointer_move_to
    int cx, cy; // where the pointer lands
};

void PrintTo(const Target& t, std::ostream* os) {
    *os << t.x << ',' << t.y;
}

class PointerMoveTo : public PointerTest, public testing::WithParamInterface<Target> {};

TEST_P(PointerMoveTo, PositionOffTheScreenIsClampedOntoIt) {
    const Target& t = GetParam();
    place(100, 100);
    pointer_save_under();
    pointer_draw();

    pointer_move_to(static_cast<int16_t>(t.x), static_cast<int16_t>(t.y));

    EXPECT_EQ(pointer_state.pos_x, t.cx);
    EXPECT_EQ(pointer_state.pos_y, t.cy);
    EXPECT_EQ(pointer_state.shown_x, t.cx);
    EXPECT_EQ(pointer_state.shown_y, t.cy);
    // The old place is restored, the new one drawn, and nothing else of the
    // planes or of the save buffer is touched.
    expect_drawn_at(t.cx, t.cy, arrow);
    expect_guard_intact();
    pointer_restore_under();
    expect_as_before();
}

INSTANTIATE_TEST_SUITE_P(OffScreen, PointerMoveTo,
                         testing::Values(Target{-5, 10, 0, 10}, Target{700, 10, 639, 10},
                                         Target{10, -3, 10, 0}, Target{10, 450, 10, 399},
                                         Target{640, 400, 639, 399}, Target{-32768, -32768, 0, 0},
                                         Target{32767, 32767, 639, 399},
                                         Target{639, 399, 639, 399}));

} // namespace
