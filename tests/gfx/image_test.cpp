// Image transfer, the keyed copy, colour replacement and row/column runs.
#include <cstdint>
#include <ostream>
#include <vector>

#include "gfx/vorq.h"
#include "tests/gfx/gfx_test.h"

namespace {

using gfx_test::GfxTest;
using gfx_test::kAnyColour;
using gfx_test::rectangle;

// A picture with no zero bytes and no two neighbours alike.
std::vector<uint8_t> pattern(int bytes, int seed) {
    std::vector<uint8_t> v(bytes);
    for (int i = 0; i < bytes; ++i) v[i] = static_cast<uint8_t>(1 + (i * 37 + seed) % 251);
    return v;
}

TEST_F(GfxTest, PutImageCrossesFromPlaneThreeToTheNextByte) {
    const uint8_t image[] = {11, 22};
    put_image(3, 0, 2, 1, image);
    EXPECT_EQ(machine.vga.plane_byte(3, 0), 11);
    EXPECT_EQ(machine.vga.plane_byte(0, 1), 22);
    EXPECT_TRUE(paints({{3, 0}, {4, 0}}, kAnyColour));
    EXPECT_EQ(map_mask_writes(), 2u);
}

struct Rect {
    int x, y, w, h;
};

void PrintTo(const Rect& r, std::ostream* os) {
    *os << r.x << ',' << r.y << ' ' << r.w << 'x' << r.h;
}

class ImageRoundTrip : public GfxTest, public testing::WithParamInterface<Rect> {};

TEST_P(ImageRoundTrip, GetAfterPutGivesTheSameBytesAndTouchesOnlyTheRectangle) {
    const Rect r = GetParam();
    const std::vector<uint8_t> image = pattern(r.w * r.h, r.x);
    put_image(static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<int16_t>(r.w),
              static_cast<int16_t>(r.h), image.data());
    EXPECT_EQ(map_mask_writes(), static_cast<uint32_t>(r.w)) << "one per column";
    EXPECT_TRUE(
        paints(rectangle(r.x, r.y, r.x + r.w - 1, r.y + r.h - 1), kAnyColour, {0, 0, 639, 408}));
    // Pixel (i, j) of the image is screen pixel (x + i, y + j).
    EXPECT_EQ(pixel(r.x + r.w - 1, r.y), image[r.w - 1]);
    EXPECT_EQ(pixel(r.x, r.y + r.h - 1), image[(r.h - 1) * r.w]);

    std::vector<uint8_t> back(image.size(), 0);
    get_image(static_cast<int16_t>(r.x), static_cast<int16_t>(r.y), static_cast<int16_t>(r.w),
              static_cast<int16_t>(r.h), back.data());
    EXPECT_EQ(back, image);
    EXPECT_EQ(read_map_writes(), static_cast<uint32_t>(r.w)) << "one per column";
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ImageRoundTrip,
                         testing::Values(Rect{0, 0, 1, 1}, Rect{101, 10, 7, 3},
                                         Rect{490, 95, 13, 9},
                                         Rect{2, 390, 6, 19},   // down to row 408
                                         Rect{627, 0, 13, 2})); // to the right edge

TEST_F(GfxTest, ImagesOfNoSizeTransferNothing) {
    uint8_t image[4] = {1, 2, 3, 4};
    put_image(10, 10, 0, 4, image);
    put_image(10, 10, 4, -1, image);
    put_image_keyed(10, 10, -2, 2, image, 1);
    get_image(10, 10, 0, 1, image);
    EXPECT_TRUE(paints({}, kAnyColour));
    EXPECT_EQ(image[0], 1);
    EXPECT_EQ(map_mask_writes() + read_map_writes(), 0u);
}

TEST_F(GfxTest, KeyedImageSkipsZerosAndRaisesEveryOtherPixelInPlace) {
    fill_bar(0, 0, 8, 0, 99); // background 99 on x = 0..7 of row 0
    uint8_t image[] = {250, 0, 7};
    // The offset's high byte is not used: 010Ah adds 10.
    put_image_keyed(1, 0, 3, 1, image, 0x010A);
    EXPECT_EQ(image[0], 4);
    EXPECT_EQ(image[1], 0);
    EXPECT_EQ(image[2], 17);
    // Row 0: 99, then 4, the background kept under the 0, 17, then 99 again.
    const int first[] = {99, 4, 99, 17, 99};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(x, 0), first[x]) << x;

    put_image_keyed(1, 0, 3, 1, image, 10);
    EXPECT_EQ(image[0], 14);
    EXPECT_EQ(image[2], 27);
    const int second[] = {99, 14, 99, 27, 99};
    for (int x = 0; x < 5; ++x) EXPECT_EQ(pixel(x, 0), second[x]) << x;
}

TEST_F(GfxTest, KeyedImageOfZerosChangesNothing) {
    fill_bar(100, 10, 8, 3, 42);
    const std::vector<uint8_t> before = machine.vga.vram;
    machine.vga.seq.reset_counts();
    uint8_t image[12] = {};
    put_image_keyed(101, 10, 4, 3, image, 5);
    EXPECT_EQ(machine.vga.vram, before);
    for (uint8_t v : image) EXPECT_EQ(v, 0);
    EXPECT_EQ(map_mask_writes(), 4u) << "one per column";
}

TEST_F(GfxTest, KeyedImageWithOffsetZeroLandsWherePutImageDoes) {
    const std::vector<uint8_t> image = pattern(5 * 4, 3);
    put_image(101, 10, 5, 4, image.data());
    const std::vector<uint8_t> plain = machine.vga.vram;
    clear_planes();
    std::vector<uint8_t> keyed = image;
    put_image_keyed(101, 10, 5, 4, keyed.data(), 0);
    EXPECT_EQ(machine.vga.vram, plain);
    EXPECT_EQ(keyed, image);
}

struct ReplaceCase {
    int x, y, w, h;
};

void PrintTo(const ReplaceCase& c, std::ostream* os) {
    *os << c.x << ',' << c.y << ' ' << c.w << 'x' << c.h;
}

class ReplaceColourTest : public GfxTest, public testing::WithParamInterface<ReplaceCase> {};

TEST_P(ReplaceColourTest, LooksAtWPlusOneByHPlusOnePixels) {
    const ReplaceCase& c = GetParam();
    // Columns 0..15 of rows 0..7 in colour 5, except a 1 at every odd x.
    fill_bar(0, 0, 16, 7, 5);
    for (int y = 0; y < 8; ++y)
        for (int x = 1; x < 16; x += 2)
            put_pixel(static_cast<int16_t>(x), static_cast<int16_t>(y), 1);
    machine.vga.seq.reset_counts();

    replace_colour(static_cast<int16_t>(c.x), static_cast<int16_t>(c.y), static_cast<int16_t>(c.w),
                   static_cast<int16_t>(c.h), 5, 9);
    uint32_t changed = 0;
    for (int y = 0; y < 8; ++y)
        for (int x = 0; x < 16; ++x) {
            const bool looked_at = x >= c.x && x <= c.x + c.w && y >= c.y && y <= c.y + c.h;
            const int expected = x & 1 ? 1 : looked_at ? 9 : 5;
            EXPECT_EQ(pixel(x, y), expected) << x << ", " << y;
            changed += pixel(x, y) == 9;
        }
    EXPECT_EQ(map_mask_writes(), changed) << "only for the pixels that change";
    EXPECT_EQ(read_map_writes(), static_cast<uint32_t>(c.w < 0 || c.h < 0 ? 0 : c.w + 1));
}

INSTANTIATE_TEST_SUITE_P(Rectangles, ReplaceColourTest,
                         testing::Values(ReplaceCase{0, 0, 0, 0},    // the single pixel (0, 0)
                                         ReplaceCase{0, 0, 3, 1},    // columns 0..3, rows 0..1
                                         ReplaceCase{3, 2, 6, 4},    // from plane 3
                                         ReplaceCase{2, 2, -1, 3},   // w < 0: nothing
                                         ReplaceCase{2, 2, 3, -1})); // h < 0: nothing

TEST_F(GfxTest, ReplaceColourWithOldEqualToNewLeavesTheScreen) {
    const std::vector<uint8_t> image = pattern(16 * 8, 1);
    put_image(0, 0, 16, 8, image.data());
    const std::vector<uint8_t> before = machine.vga.vram;
    replace_colour(0, 0, 15, 7, image[5], image[5]);
    EXPECT_EQ(machine.vga.vram, before);
}

TEST_F(GfxTest, RowsWriteThePlaneRegisterPerPixelColumnsOncePerCall) {
    const std::vector<uint8_t> run = pattern(9, 4);
    std::vector<uint8_t> back(9, 0);

    put_row(2, 5, 9, run.data());
    EXPECT_TRUE(paints(rectangle(2, 5, 10, 5), kAnyColour));
    EXPECT_EQ(pixel(2, 5), run[0]);
    EXPECT_EQ(pixel(10, 5), run[8]);
    EXPECT_EQ(map_mask_writes(), 9u);
    get_row(2, 5, 9, back.data());
    EXPECT_EQ(back, run);
    EXPECT_EQ(read_map_writes(), 9u);

    clear_planes();
    machine.vga.seq.reset_counts();
    machine.vga.gc.reset_counts();
    // Rows 395..403: the last four lie below the screen.
    put_column(7, 395, 9, run.data());
    EXPECT_TRUE(paints(rectangle(7, 395, 7, 403), kAnyColour, {0, 0, 639, 408}));
    EXPECT_EQ(pixel(7, 403), run[8]);
    EXPECT_EQ(map_mask_writes(), 1u);
    std::fill(back.begin(), back.end(), 0);
    get_column(7, 395, 9, back.data());
    EXPECT_EQ(back, run);
    EXPECT_EQ(read_map_writes(), 1u);
}

TEST_F(GfxTest, RunsOfNoLengthTransferNothing) {
    uint8_t buffer[2] = {1, 2};
    put_row(0, 0, 0, buffer);
    put_column(0, 0, -4, buffer);
    get_row(0, 0, -1, buffer);
    get_column(0, 0, 0, buffer);
    EXPECT_TRUE(paints({}, kAnyColour));
    EXPECT_EQ(buffer[0], 1);
    EXPECT_EQ(map_mask_writes() + read_map_writes(), 0u);
}

TEST_F(GfxTest, RowPastTheLastOffsetWrapsToTheTopOfThePlanes) {
    // Row 409 ends at offset 65,599, which wraps to 63: x = 636..643 of row
    // 409 land on (252..259, 0).
    const std::vector<uint8_t> run = pattern(8, 2);
    put_row(636, 409, 8, run.data());
    EXPECT_TRUE(paints(rectangle(252, 0, 259, 0), kAnyColour));
    EXPECT_EQ(pixel(259, 0), run[7]);
}

} // namespace
