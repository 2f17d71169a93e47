// The pointer's block: the draw clipped at the right and bottom edges, the
// save-under and restore walking the whole 9x9 block wherever it lies, and
// one plane-register write per column.
#include <ostream>

#include "tests/pointer/pointer_test.h"

namespace {

using pointer_test::kSize;
using pointer_test::PointerTest;

TEST_F(PointerTest, AtColumn635SaveWrapsIntoTheNextRowsAndTheDrawStopsAt639) {
    place(635, 100);
    pointer_save_under();
    pointer_draw();

    // Five columns drawn (635..639); nothing else changed, columns 0..3 of
    // the rows below included.
    expect_drawn_at(635, 100, arrow);
    // The save took all nine columns: the last four are columns 0..3 of the
    // next row, for each of the nine rows.
    for (int r = 0; r < kSize; ++r) {
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(buffer[r * kSize + c], before_pixel(635 + c, 100 + r));
        for (int k = 0; k < 4; ++k)
            EXPECT_EQ(buffer[r * kSize + 5 + k], before_pixel(k, 101 + r)) << "row " << r;
    }
    expect_guard_intact();
    pointer_restore_under();
    expect_as_before();
}

TEST_F(PointerTest, AtRow395SaveReachesBehindThePageAndTheDrawStopsAt399) {
    place(100, 395);
    pointer_save_under();
    pointer_draw();

    expect_drawn_at(100, 395, arrow); // rows 395..399 drawn, 400..403 untouched
    // Rows 5..8 of the block are rows 400..403: plane offsets 64000 and up.
    for (int r = 5; r < kSize; ++r)
        for (int c = 0; c < kSize; ++c)
            EXPECT_EQ(buffer[r * kSize + c],
                      before[static_cast<size_t>(64000 + (r - 5) * 160 + (100 + c) / 4) * 4 +
                             (100 + c) % 4])
                << "row " << r << " column " << c;
    pointer_restore_under();
    expect_as_before();
}

struct Spot {
    int x, y;
};

void PrintTo(const Spot& s, std::ostream* os) {
    *os << '(' << s.x << ", " << s.y << ')';
}

class PointerBlock : public PointerTest, public testing::WithParamInterface<Spot> {};

// Whatever the position, a save followed by a restore leaves all of video
// memory as it was, and the draw between them changes only the visible part
// of the block.
TEST_P(PointerBlock, SaveDrawRestoreLeavesTheScreenAsItWas) {
    const Spot& s = GetParam();
    place(s.x, s.y);
    pointer_save_under();
    pointer_draw();
    expect_drawn_at(s.x, s.y, arrow);
    expect_guard_intact();
    pointer_restore_under();
    expect_as_before();
}

// The same through the poll, from a pointer shown in the middle.
TEST_P(PointerBlock, PollMovesThePointerThereAndBack) {
    const Spot& s = GetParam();
    place(320, 200);
    pointer_save_under();
    pointer_draw();
    machine.mouse.move(s.x - 320, s.y - 200);
    pointer_poll();
    expect_drawn_at(s.x, s.y, arrow);
    machine.mouse.move(320 - s.x, 200 - s.y);
    pointer_poll();
    expect_drawn_at(320, 200, arrow);
    expect_guard_intact();
}

INSTANTIATE_TEST_SUITE_P(EdgesAndCorners, PointerBlock,
                         testing::Values(Spot{0, 0}, Spot{639, 0}, Spot{0, 399}, Spot{639, 399},
                                         Spot{635, 100}, Spot{100, 395}, Spot{635, 395},
                                         Spot{631, 391}, Spot{638, 398}, Spot{3, 0}, Spot{0, 391},
                                         Spot{1, 1}, Spot{321, 201}));

TEST_F(PointerTest, PlaneRegistersAreWrittenOncePerColumn) {
    struct Case {
        int x, y;
        uint32_t drawn_columns;
        uint8_t last_plane; // of the last column walked by save and restore
    };
    const Case cases[] = {
        {101, 50, 9, 1},  // columns 101..109: planes 1,2,3,0,...,1
        {100, 395, 9, 0}, // the rows are clipped, not the columns
        {635, 50, 5, 3},  // the draw stops at column 639, plane 3
        {639, 399, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at (" << c.x << ", " << c.y << ")");
        place(c.x, c.y);
        machine.vga.seq.reset_counts();
        machine.vga.gc.reset_counts();
        pointer_save_under();
        EXPECT_EQ(read_map_writes(), 9u);
        EXPECT_EQ(map_mask_writes(), 0u);
        EXPECT_EQ(machine.vga.gc[4], c.last_plane);

        machine.vga.gc.reset_counts();
        pointer_restore_under();
        EXPECT_EQ(map_mask_writes(), 9u);
        EXPECT_EQ(read_map_writes(), 0u);
        EXPECT_EQ(machine.vga.seq[2], 1 << c.last_plane);

        machine.vga.seq.reset_counts();
        pointer_draw();
        EXPECT_EQ(map_mask_writes(), c.drawn_columns);
        pointer_restore_under();
    }
    expect_as_before();
}

} // namespace
