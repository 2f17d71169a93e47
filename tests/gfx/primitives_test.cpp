// Pixels, rows, columns, lines, bars, circles and framed boxes.
#include <ostream>
#include <vector>

#include "gfx/vorq.h"
#include "tests/gfx/gfx_test.h"

namespace {

using gfx_test::GfxTest;
using gfx_test::kAnyColour;
using gfx_test::Points;
using gfx_test::rectangle;

TEST_F(GfxTest, PutPixelWritesOnePlaneAndGetPixelReadsItBack) {
    // Eight pixels across two groups of four, each with its own colour; the
    // rest of row 3 stays 0.
    for (int x = 0; x < 8; ++x)
        put_pixel(static_cast<int16_t>(x), 3, static_cast<uint8_t>(248 + x));
    EXPECT_EQ(map_mask_writes(), 8u);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(pixel(x, 3), 248 + x);
        EXPECT_EQ(get_pixel(static_cast<int16_t>(x), 3), 248 + x) << "zero-extended, not negative";
    }
    EXPECT_EQ(read_map_writes(), 8u);
    EXPECT_TRUE(paints(rectangle(0, 3, 7, 3), kAnyColour));
}

TEST_F(GfxTest, FillRowAndColumnCoverTheScreenEdgeToEdge) {
    fill_row(7, 5);
    EXPECT_EQ(map_mask_writes(), 1u);
    EXPECT_TRUE(paints(rectangle(0, 7, 639, 7), 5));
    clear_planes();
    fill_column(6, 5);
    EXPECT_EQ(map_mask_writes(), 2u);
    EXPECT_TRUE(paints(rectangle(6, 0, 6, 399), 5));
    EXPECT_EQ(pixel(6, 400), 0) << "row 400 is not part of the column";
}

struct LineCase {
    int x0, y0, x1, y1;
    std::vector<std::pair<int, int>> pixels; // in drawing order
};

void PrintTo(const LineCase& c, std::ostream* os) {
    *os << c.x0 << ',' << c.y0 << " to " << c.x1 << ',' << c.y1;
}

class DrawLineTest : public GfxTest, public testing::WithParamInterface<LineCase> {};

TEST_P(DrawLineTest, PlotsItsPixelsWithoutTheEndPoint) {
    const LineCase& c = GetParam();
    draw_line(static_cast<int16_t>(c.x0), static_cast<int16_t>(c.y0), static_cast<int16_t>(c.x1),
              static_cast<int16_t>(c.y1), 9);
    EXPECT_TRUE(paints(Points(c.pixels.begin(), c.pixels.end()), 9));
    // One map-mask write to start, then one per step in x.
    uint32_t x_steps = 0;
    for (size_t k = 1; k < c.pixels.size(); ++k)
        x_steps += c.pixels[k].first != c.pixels[k - 1].first;
    EXPECT_EQ(map_mask_writes(), 1 + x_steps);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, DrawLineTest,
    testing::Values(
        LineCase{0,
                 0,
                 10,
                 5,
                 {{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}, {5, 2}, {6, 3}, {7, 3}, {8, 4}, {9, 4}}},
        LineCase{10,
                 5,
                 0,
                 0,
                 {{10, 5}, {9, 5}, {8, 4}, {7, 4}, {6, 3}, {5, 3}, {4, 2}, {3, 2}, {2, 1}, {1, 1}}},
        LineCase{0, 0, 6, 2, {{0, 0}, {1, 0}, {2, 0}, {3, 1}, {4, 1}, {5, 1}}},
        LineCase{
            10, 20, 13, 13, {{10, 20}, {10, 19}, {11, 18}, {11, 17}, {12, 16}, {12, 15}, {12, 14}}},
        LineCase{0, 0, 4, 4, {{0, 0}, {1, 1}, {2, 2}, {3, 3}}},
        LineCase{7, 3, 2, 3, {{7, 3}, {6, 3}, {5, 3}, {4, 3}, {3, 3}}},
        LineCase{5, 5, 5, 5, {{5, 5}}},
        LineCase{0, 10, 4, 10, {{0, 10}, {1, 10}, {2, 10}, {3, 10}}},
        LineCase{0, 10, 0, 14, {{0, 10}, {0, 11}, {0, 12}, {0, 13}}}));

TEST_F(GfxTest, DrawLineMatchesTheClosedFormInEveryDirection) {
    // Pixel k of n = max(|dx|, |dy|) is (x0 + sx * s(k, ax), y0 + sy * s(k, ay))
    // with s(k, a) = floor((k * a - 1) / n), 0 when a = 0.
    auto s = [](int k, int a, int n) { return a == 0 ? 0 : (k * a - 1) / n; };
    for (int dy = -9; dy <= 9; ++dy)
        for (int dx = -9; dx <= 9; ++dx) {
            clear_planes();
            draw_line(20, 20, static_cast<int16_t>(20 + dx), static_cast<int16_t>(20 + dy), 1);
            const int ax = dx < 0 ? -dx : dx, ay = dy < 0 ? -dy : dy;
            const int n = ax > ay ? ax : ay;
            const int sx = dx < 0 ? -1 : 1, sy = dy < 0 ? -1 : 1;
            Points expected{{20, 20}};
            for (int k = 1; k <= n; ++k)
                expected.insert({20 + sx * s(k, ax, n), 20 + sy * s(k, ay, n)});
            ASSERT_TRUE(paints(expected, 1, {0, 0, 40, 40})) << dx << ", " << dy;
        }
}

struct BarCase {
    int x, y, w, h;
    int x_last, y_last; // the last column and row covered
    uint32_t mask_writes;
};

void PrintTo(const BarCase& c, std::ostream* os) {
    *os << c.x << ',' << c.y << ' ' << c.w << 'x' << c.h;
}

class FillBarTest : public GfxTest, public testing::WithParamInterface<BarCase> {};

TEST_P(FillBarTest, CoversWColumnsAndHPlusOneRows) {
    const BarCase& c = GetParam();
    fill_bar(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.w),
             static_cast<int16_t>(c.h), 6);
    const Points expected = c.w <= 0 ? Points{} : rectangle(c.x, c.y, c.x_last, c.y_last);
    EXPECT_TRUE(paints(expected, 6));
    EXPECT_EQ(map_mask_writes(), c.mask_writes);
}

INSTANTIATE_TEST_SUITE_P(
    Bars, FillBarTest,
    testing::Values(BarCase{0, 20, 10, 10, 9, 30, 3},       // 11 rows
                    BarCase{255, 70, 6, 63, 260, 133, 3},   // one pixel, one group, one pixel
                    BarCase{41, 269, 11, 6, 51, 275, 2},    // no pixels left for a right pass
                    BarCase{26, 254, 203, 7, 228, 261, 3},  // 203 x 8
                    BarCase{56, 292, 5, 4, 60, 296, 3},     // the colour swatch: an empty middle
                    BarCase{10, 5, 4, 0, 13, 5, 3},         // h = 0: one row
                    BarCase{10, 5, 4, -3, 13, 5, 3},        // h < 0: one row too
                    BarCase{5, 8, 2, 1, 6, 9, 1},           // inside the first group
                    BarCase{5, 8, 0, 1, 0, 0, 0},           // w = 0: nothing
                    BarCase{636, 399, 4, 0, 639, 399, 2})); // the last group of the screen

TEST_F(GfxTest, FillBarPastTheRightEdgeGoesOnAtTheStartOfTheNextRow) {
    // Columns 634..643 of rows 10 and 11: the bar is not clipped, and the
    // four columns past 639 are columns 0..3 of the row below each.
    fill_bar(634, 10, 10, 1, 6);
    Points expected = rectangle(634, 10, 639, 11);
    expected.merge(rectangle(0, 11, 3, 12));
    EXPECT_TRUE(paints(expected, 6));
    EXPECT_EQ(map_mask_writes(), 2u) << "the first group, then the middle; nothing is left over";
}

TEST_F(GfxTest, FillBarDownToRow400WritesTheInvisibleRowToo) {
    fill_bar(266, 0, 108, 400, 9);
    EXPECT_TRUE(paints(rectangle(266, 0, 373, 399), 9));
    // Row 400 starts at offset 64,000: columns 266..373 are the pixels of its
    // bytes 64,066..64,093, and the planes around them keep their 0.
    for (int x = 264; x <= 375; ++x) EXPECT_EQ(pixel(x, 400), x >= 266 && x <= 373 ? 9 : 0) << x;
    EXPECT_EQ(map_mask_writes(), 3u);
}

struct CircleCase {
    int r;
    std::vector<std::pair<int, int>> octant; // (x, y) of the first octant
    size_t pixels;
};

void PrintTo(const CircleCase& c, std::ostream* os) {
    *os << "r=" << c.r;
}

class DrawCircleTest : public GfxTest, public testing::WithParamInterface<CircleCase> {};

TEST_P(DrawCircleTest, PlotsTheEightWaySymmetricPointSet) {
    const CircleCase& c = GetParam();
    draw_circle(100, 50, static_cast<int16_t>(c.r), 4);
    Points expected;
    for (auto [x, y] : c.octant)
        for (int sx : {-1, 1})
            for (int sy : {-1, 1}) {
                expected.insert({100 + sx * x, 50 + sy * y});
                expected.insert({100 + sx * y, 50 + sy * x});
            }
    EXPECT_TRUE(paints(expected, 4));
    EXPECT_EQ(expected.size(), c.pixels);
}

INSTANTIATE_TEST_SUITE_P(Circles, DrawCircleTest,
                         testing::Values(CircleCase{1, {{0, 1}}, 4},
                                         CircleCase{2, {{0, 2}, {1, 2}}, 12},
                                         CircleCase{5, {{0, 5}, {1, 5}, {2, 5}, {3, 4}}, 28},
                                         CircleCase{0, {{0, 0}}, 1}, // the centre
                                         CircleCase{-1, {}, 0}));

TEST_F(GfxTest, FramedBoxHasItsBorderOnTheOuterRowsAndColumns) {
    draw_framed_box(100, 100, 10, 5, 3, 8);
    // Border 8 on columns 100 and 110 and rows 100 and 105; fill 3 inside,
    // on columns 101..109 and rows 101..104; nothing around the box.
    for (int y = 98; y <= 107; ++y)
        for (int x = 98; x <= 112; ++x) {
            const bool inside = x >= 100 && x <= 110 && y >= 100 && y <= 105;
            const bool edge = x == 100 || x == 110 || y == 100 || y == 105;
            const int expected = !inside ? 0 : edge ? 8 : 3;
            EXPECT_EQ(pixel(x, y), expected) << x << ", " << y;
        }
}

TEST_F(GfxTest, RunsOffTheScreenWrapWithinThePlanes) {
    // Row 410 starts at offset 65,600, which wraps to 64: pixel (256, 0).
    put_pixel(0, 410, 7);
    EXPECT_TRUE(paints({{256, 0}}, 7));
    clear_planes();
    // A line of 32,000 pixels, most of them off the screen: those with x
    // below 0 or above 639 land on wrapped offsets elsewhere in the planes,
    // and x = 0..639 are row 5 itself.
    draw_line(-20000, 5, 12000, 5, 7);
    for (int x = 0; x < 640; ++x) ASSERT_EQ(pixel(x, 5), 7) << x;
}

} // namespace
