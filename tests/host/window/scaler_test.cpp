// The picture's place and scaling in the window, the window's first size and
// host pointer motion as mickeys.
#include <gtest/gtest.h>

#include <vector>

#include "host/window/window.h"

namespace {

using host::Aspect;
using host::Rect;
using host::Size;

// With k43 the picture is 4:3 whatever the frame's own shape, so a 640x400 frame fills 1280x960;
// with kSquare it keeps the frame's shape, so the same frame takes 1280x800.
constexpr Aspect k43 = Aspect::four_by_three, kSquare = Aspect::square;

// One row of kPlaces. The picture is in drawable pixels, centred, with an odd spare pixel left on
// the far side: 720x400 square in 1280x800 gives 711 lines, and the 89 spare ones put y at 44.
// Each factor is the smallest whole multiple of the frame that covers the picture on its axis, and
// at least 1: 1440x1080 from 640x400 is 2.25 by 2.7, so 3 and 3.
struct PlaceCase {
    const char* what;
    Size frame;
    Aspect aspect;
    Size drawable;
    Rect picture;
    int factor_x, factor_y;
    // True only when the multiples hit the picture's size on both axes, so that no linear step is
    // left: 5 x 640 by 6 x 400 is 3200x2400, but 3 x 400 is 1200 and not 960.
    bool exact;
};

// clang-format off
const PlaceCase kPlaces[] = {
    {"editor at 2x, 4:3: whole in x, 2.4 lines a line", {640, 400}, k43, {1280, 960}, {0, 0, 1280, 960}, 2, 3, false},
    {"editor at 5:6 per pixel, 4:3: exact", {640, 400}, k43, {3200, 2400}, {0, 0, 3200, 2400}, 5, 6, true},
    {"editor at 2x, square: exact", {640, 400}, kSquare, {1280, 800}, {0, 0, 1280, 800}, 2, 2, true},
    {"square in a 4:3 window: bars above and below", {640, 400}, kSquare, {1280, 960}, {0, 80, 1280, 800}, 2, 2, true},
    {"4:3 on a wide screen: bars at the sides", {640, 400}, k43, {1920, 1080}, {240, 0, 1440, 1080}, 3, 3, false},
    {"640x480 at 2x: exact in either setting", {640, 480}, k43, {1280, 960}, {0, 0, 1280, 960}, 2, 2, true},
    {"text at 4:3 in the editor's window", {720, 400}, k43, {1280, 960}, {0, 0, 1280, 960}, 2, 3, false},
    {"text at 2x, square: exact", {720, 400}, kSquare, {1440, 800}, {0, 0, 1440, 800}, 2, 2, true},
    {"text, square, in the editor's window", {720, 400}, kSquare, {1280, 800}, {0, 44, 1280, 711}, 2, 2, false},
    {"a drawable at twice the density", {640, 400}, k43, {2560, 1920}, {0, 0, 2560, 1920}, 4, 5, false},
    {"smaller than the frame: a linear step down", {640, 400}, kSquare, {500, 400}, {0, 43, 500, 313}, 1, 1, false},
    {"a minimised window", {640, 400}, k43, {0, 0}, {0, 0, 0, 0}, 1, 1, false},
};
// clang-format on

TEST(WindowScaler, PicturesFillTheLargestRectangleOfTheirShape) {
    for (const PlaceCase& c : kPlaces) {
        SCOPED_TRACE(c.what);
        const host::Placement p = host::place_picture(c.frame, c.aspect, c.drawable);
        // Rect is compared as a whole, so its four numbers are printed by hand to show which one
        // is off.
        EXPECT_EQ(p.picture, c.picture)
            << p.picture.x << "," << p.picture.y << " " << p.picture.w << "x" << p.picture.h;
        EXPECT_EQ(p.factor_x, c.factor_x);
        EXPECT_EQ(p.factor_y, c.factor_y);
        EXPECT_EQ(p.exact, c.exact);
    }
}

// Sweeps six pairs of frame and aspect over a grid of drawables. The odd steps of 37 and 53 make
// widths and heights alternate between even and odd, so the rounding of picture and bars is met in
// both forms.
TEST(WindowScaler, TheWholeMultipleIsNeverSmallerThanThePicture) {
    // The linear step only ever scales down, so that no pixel edge blurs
    // over more than one output pixel.
    for (const Size frame : {Size{640, 400}, Size{640, 480}, Size{720, 400}})
        for (const Aspect aspect : {k43, kSquare})
            for (int w = 200; w <= 4000; w += 37)
                for (int h = 150; h <= 3000; h += 53) {
                    const host::Placement p = host::place_picture(frame, aspect, {w, h});
                    ASSERT_GE(p.factor_x * frame.w, p.picture.w);
                    ASSERT_GE(p.factor_y * frame.h, p.picture.h);
                    // One multiple less must not cover the picture, or the factor is larger than
                    // needed. For a picture 1000 wide from 640, factor 2 passes as 640 < 1000,
                    // while 3 would fail as 1280 is not. The max() makes the frame's width the
                    // limit for smaller pictures, which leaves only factor 1.
                    ASSERT_LT((p.factor_x - 1) * frame.w, std::max(p.picture.w, frame.w));
                    ASSERT_LT((p.factor_y - 1) * frame.h, std::max(p.picture.h, frame.h));
                    // Rounding the picture's size up must not push it over the drawable's edge
                    // once its offset is added.
                    ASSERT_LE(p.picture.x + p.picture.w, w);
                    ASSERT_LE(p.picture.y + p.picture.h, h);
                }
}

// One row of kWindows. A scale of 0 asks for the largest multiple that fits the usable area;
// another value is an upper limit that shrinks until it fits. Both stop at 1, even where that is
// larger than the desktop.
struct WindowCase {
    const char* what;
    Aspect aspect;
    Size usable;
    int scale;
    Size window;
};

// clang-format off
const WindowCase kWindows[] = {
    {"4:3 on 1920x1080", k43, {1920, 1080}, 0, {1280, 960}},
    {"square on 1920x1080", kSquare, {1920, 1080}, 0, {1280, 800}},
    {"4:3 on 2560x1440", k43, {2560, 1440}, 0, {1920, 1440}},
    {"4:3 on a desktop smaller than 1x", k43, {600, 400}, 0, {640, 480}},
    {"--scale 3 on 1920x1080: shrunk to 2", k43, {1920, 1080}, 3, {1280, 960}},
    {"--scale 3 on 800x600: shrunk to 1", k43, {800, 600}, 3, {640, 480}},
    {"--scale 3 on 2560x1440: as asked", k43, {2560, 1440}, 3, {1920, 1440}},
    {"--scale 1 on 1920x1080, though 2 would fit", k43, {1920, 1080}, 1, {640, 480}},
    {"--scale 1, square", kSquare, {1920, 1080}, 1, {640, 400}},
    {"--scale 2 on a desktop smaller than 1x: 1", kSquare, {600, 300}, 2, {640, 400}},
};
// clang-format on

TEST(WindowScaler, TheFirstWindowIsTheLargestWholeMultipleThatFitsOrTheScaleAskedFor) {
    for (const WindowCase& c : kWindows) {
        SCOPED_TRACE(c.what);
        // The unit that is multiplied is the frame in its shown shape: 640x480 at 4:3, 640x400 in
        // square pixels. On 1920x1080 three units would be 1440 or 1200 lines high, so both
        // settings end at 2.
        EXPECT_EQ(host::default_window_size({640, 400}, c.aspect, c.usable, c.scale), c.window);
    }
}

// One row of kMickeys. The expected sum is the whole path in drawable pixels times frame size over
// picture size, cut toward zero: 663 units down at 4:3 are 663 * 400 / 960 = 276.25, so 276, and
// three half mickeys to the left are -1, not -2.
struct MickeyCase {
    const char* what;
    Size window, drawable, frame;
    Aspect aspect;
    std::vector<std::pair<int, int>> moves; // in window units
    int mickeys_x, mickeys_y;               // their sum
};

// clang-format off
const MickeyCase kMickeys[] = {
    {"one to one", {640, 400}, {640, 400}, {640, 400}, kSquare, {{5, -7}}, 5, -7},
    {"2x square: half a mickey a unit, carried", {1280, 800}, {1280, 800}, {640, 400}, kSquare, {{1, 1}, {1, 1}, {1, 1}}, 1, 1},
    {"2x at 4:3: 5 lines in 12 units", {1280, 960}, {1280, 960}, {640, 400}, k43, std::vector<std::pair<int, int>>(12, {1, 1}), 6, 5},
    {"2x at 4:3: the e2e's move", {1280, 960}, {1280, 960}, {640, 400}, k43, {{-140, 663}}, -70, 276},
    {"twice the density: the drawable counts", {640, 480}, {1280, 960}, {640, 400}, k43, std::vector<std::pair<int, int>>(12, {1, 1}), 12, 10},
    {"letterboxed: only the picture's size counts", {1000, 1000}, {1000, 1000}, {640, 400}, kSquare, {{1000, 625}}, 640, 400},
    {"back and forth leaves nothing behind", {1280, 960}, {1280, 960}, {640, 400}, k43, {{3, 7}, {-3, -7}, {1, 1}, {-1, -1}}, 0, 0},
    {"slow leftward motion adds up", {1280, 800}, {1280, 800}, {640, 400}, kSquare, {{-1, 0}, {-1, 0}, {-1, 0}}, -1, 0},
    {"half a pixel either way gives nothing", {1280, 800}, {1280, 800}, {640, 400}, kSquare, {{1, -1}, {-1, 1}, {-1, 1}, {1, -1}}, 0, 0},
    {"text mode, 4:3: 400 lines over 960 units", {1280, 960}, {1280, 960}, {720, 400}, k43, {{1280, 960}}, 720, 400},
};
// clang-format on

TEST(WindowScaler, PointerMotionBecomesOneMickeyAnEmulatedPixel) {
    for (const MickeyCase& c : kMickeys) {
        SCOPED_TRACE(c.what);
        // A new counter for each row, because it carries the fraction of a mickey from move to
        // move and a remainder from one row would shift the next.
        host::MickeyCounter counter;
        // The picture must be placed in the drawable, not in the window: at twice the density 12
        // units are 24 drawable pixels, which gives 24 * 640 / 1280 = 12 mickeys across and 24 *
        // 400 / 960 = 10 down.
        counter.set_geometry(c.window, c.drawable, c.frame,
                             host::place_picture(c.frame, c.aspect, c.drawable).picture);
        int sx = 0, sy = 0;
        for (const auto& [dx, dy] : c.moves) {
            int mx = 0, my = 0;
            counter.move(dx, dy, &mx, &my);
            sx += mx;
            sy += my;
        }
        // Only the sums are compared, so a row does not fix which of its moves delivers a mickey.
        EXPECT_EQ(sx, c.mickeys_x);
        EXPECT_EQ(sy, c.mickeys_y);
    }
}

// x runs forward and y backward, so the remainders are tried in both directions. At 1280x960 in
// square pixels a step is half a mickey: 977 steps make 488.5, so both counters must report 488,
// where dropping each step's fraction would give 0.
TEST(WindowScaler, ManySmallMovesAddUpToOneLargeOne) {
    // Whatever the ratio, the carried remainders make the sum of unit moves
    // equal to the mickeys of one move of the same length.
    for (const Size drawable : {Size{1280, 960}, Size{1437, 911}, Size{2560, 1920}, Size{700, 500}})
        for (const Aspect aspect : {k43, kSquare}) {
            const Size frame{640, 400};
            // Drawables wider than 2000 stand for a display of twice the density, with a window of
            // half their size: 2560x1920 belongs to 1280x960.
            const Size window{drawable.w / (drawable.w > 2000 ? 2 : 1),
                              drawable.h / (drawable.w > 2000 ? 2 : 1)};
            const Rect picture = host::place_picture(frame, aspect, drawable).picture;
            host::MickeyCounter steps, jump;
            steps.set_geometry(window, drawable, frame, picture);
            jump.set_geometry(window, drawable, frame, picture);
            // mx and my get no starting value and are not reset between steps, so the sums need
            // move() to set both on each call, also when a step yields no mickey.
            int sx = 0, sy = 0, mx, my;
            for (int i = 0; i < 977; ++i) {
                steps.move(1, -1, &mx, &my);
                sx += mx;
                sy += my;
            }
            int jx, jy;
            jump.move(977, -977, &jx, &jy);
            SCOPED_TRACE(testing::Message() << drawable.w << "x" << drawable.h);
            EXPECT_EQ(sx, jx);
            EXPECT_EQ(sy, jy);
        }
}

// One row of kPixels: a window position and the frame pixel expected under it. Where over is
// false, px and py are fillers that are not compared.
struct PixelCase {
    const char* what;
    Size window, drawable, frame;
    Aspect aspect;
    int x, y;
    bool over;
    int px, py;
};

// clang-format off
const PixelCase kPixels[] = {
    {"top left", {1280, 960}, {1280, 960}, {640, 400}, k43, 0, 0, true, 0, 0},
    {"bottom right", {1280, 960}, {1280, 960}, {640, 400}, k43, 1279, 959, true, 639, 399},
    {"centre", {1280, 960}, {1280, 960}, {640, 400}, k43, 640, 480, true, 320, 200},
    {"above a square picture", {1280, 960}, {1280, 960}, {640, 400}, kSquare, 10, 79, false, 0, 0},
    {"its first line", {1280, 960}, {1280, 960}, {640, 400}, kSquare, 10, 80, true, 5, 0},
    {"its last line", {1280, 960}, {1280, 960}, {640, 400}, kSquare, 10, 879, true, 5, 399},
    {"below it", {1280, 960}, {1280, 960}, {640, 400}, kSquare, 10, 880, false, 0, 0},
    {"twice the density", {640, 480}, {1280, 960}, {640, 400}, k43, 320, 240, true, 320, 200},
};
// clang-format on

TEST(WindowScaler, WindowPositionsMapToThePixelUnderThem) {
    for (const PixelCase& c : kPixels) {
        SCOPED_TRACE(c.what);
        host::MickeyCounter counter;
        counter.set_geometry(c.window, c.drawable, c.frame,
                             host::place_picture(c.frame, c.aspect, c.drawable).picture);
        // -1 is no valid pixel, so an output that was left unset cannot pass for the 0 that
        // several rows expect.
        int px = -1, py = -1;
        ASSERT_EQ(counter.pixel_at(c.x, c.y, &px, &py), c.over);
        if (!c.over) continue;
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

} // namespace

namespace {

// Each axis is clamped on its own: at (32, 350) x is one unit left of the picture and becomes 0,
// while y still maps to 350 * 400 / 700 = 200.
TEST(WindowScaler, OffThePictureTheNearestEdgePixelIsTaken) {
    // A 4:3 picture in a 1000x700 window: 933x700, from x = 33 to 965.
    host::MickeyCounter counter;
    const Size window{1000, 700}, frame{640, 400};
    counter.set_geometry(window, window, frame, host::place_picture(frame, k43, window).picture);
    struct Case {
        int x, y;
        bool over;
        int px, py;
    } cases[] = {
        {0, 0, false, 0, 0},     {32, 350, false, 0, 200},     {33, 350, true, 0, 200},
        {-40, -9, false, 0, 0},  {999, 699, false, 639, 399},  {965, 0, true, 639, 0},
        {966, 0, false, 639, 0}, {500, 2000, false, 320, 399},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "at " << c.x << "," << c.y);
        int px = -1, py = -1;
        // The result only tells whether the position was over the picture; unlike with pixel_at()
        // above, the pixel is checked in either case.
        EXPECT_EQ(counter.nearest_pixel(c.x, c.y, &px, &py), c.over);
        EXPECT_EQ(px, c.px);
        EXPECT_EQ(py, c.py);
    }
}

// window_point() and pixel_at() must be inverse for each frame pixel. That can hold only while the
// picture is at least as large as the frame, as in all these geometries; in a smaller one, several
// pixels would have to share a window point.
TEST(WindowScaler, EveryPixelsWindowPointLiesOverThatPixel) {
    struct Geometry {
        Size window, frame;
        Aspect aspect;
    } geometries[] = {
        {{1280, 960}, {640, 400}, k43},  {{1000, 700}, {640, 400}, k43},
        {{1920, 1080}, {640, 400}, k43}, {{1280, 800}, {640, 400}, kSquare},
        {{640, 480}, {640, 400}, k43},   {{1280, 960}, {640, 480}, k43},
    };
    for (const Geometry& g : geometries) {
        SCOPED_TRACE(testing::Message() << g.window.w << "x" << g.window.h);
        host::MickeyCounter counter;
        counter.set_geometry(g.window, g.window, g.frame,
                             host::place_picture(g.frame, g.aspect, g.window).picture);
        for (int py = 0; py < g.frame.h; ++py)
            for (int px = 0; px < g.frame.w; ++px) {
                int x = -1, y = -1, bx = -1, by = -1;
                counter.window_point(px, py, &x, &y);
                ASSERT_TRUE(counter.pixel_at(x, y, &bx, &by)) << px << "," << py;
                ASSERT_EQ(bx, px) << "pixel " << px << "," << py << " at " << x << "," << y;
                ASSERT_EQ(by, py) << "pixel " << px << "," << py << " at " << x << "," << y;
            }
    }
}

} // namespace
