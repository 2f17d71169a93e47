// The desktop icon that vellumark-sprite draws from the head picture.
#include <gtest/gtest.h>

#include "tests/tools/tool_test_support.h"
#include "tools/icon.h"
#include "tools/palette.h"
#include "tools/png_io.h"

namespace {

using tool_test::run_tool;
using tool_test::ScratchDir;

TEST(Icon, HoldsTheHeadPictureInTheEditorsFrame) {
    ScratchDir scratch;
    // A full path, because run_tool starts the tool in a scratch folder of its own, where a bare
    // name would end up.
    const std::string out = (scratch / "icon.png").string();
    const auto run =
        run_tool("vellumark-sprite",
                 {"icon", (tool_test::build_root() / "DATA" / "ANGER.DAT").string(), out});
    ASSERT_EQ(run.status, 0) << run.output;
    const vtools::IndexedPng icon = vtools::read_png(out);
    const vtools::HeadPicture head = vtools::decode_head(tool_test::data_file("ANGER.DAT"));
    ASSERT_EQ(icon.width, 128u);
    ASSERT_EQ(icon.height, 128u);
    // The offsets below hold only for this size. The window is 108 pixels square, so the head
    // starts at column 10 + (108 - 100) / 2 = 14 and row 10 + (108 - 102) / 2 = 13.
    ASSERT_EQ(head.width, 100);
    ASSERT_EQ(head.height, 102);
    // Centred in the black window from (10, 10) to (117, 117).
    for (int y = 0; y < head.height; ++y)
        for (int x = 0; x < head.width; ++x)
            ASSERT_EQ(icon.pixels[(13 + y) * 128 + 14 + x], head.pixels[y * head.width + x])
                << "the head's pixel (" << x << ", " << y << ")";
    struct Pixel {
        int x, y;
        uint8_t index;
        const char* what;
    };
    // Sample points from the rim inwards. The last two are black window: the head covers columns
    // 14 to 113 and rows 13 to 114, so (10, 10) and (117, 12) lie beside it.
    const Pixel frame[] = {
        {0, 0, vtools::UI_LIGHT, "the raised edge, top left"},
        {1, 64, vtools::UI_LIGHT, "the raised edge, left"},
        {127, 127, vtools::UI_SHADOW, "the raised edge, bottom right"},
        {64, 126, vtools::UI_SHADOW, "the raised edge, bottom"},
        {5, 5, vtools::UI_FACE, "the panel"},
        {9, 9, vtools::UI_SHADOW, "the sunken window's edge, top left"},
        {118, 118, vtools::UI_LIGHT, "the sunken window's edge, bottom right"},
        {10, 10, 0, "the window, outside the head"},
        {117, 12, 0, "the window, outside the head"},
    };
    for (const Pixel& p : frame) EXPECT_EQ(icon.pixels[p.y * 128 + p.x], p.index) << p.what;
    // The head's colours, and the editor's over the top five entries.
    ASSERT_EQ(icon.palette.size(), 256u);
    // The palette in the data file has DAC values, which the PNG holds widened to 8 bits, so both
    // sides go through the same conversion.
    for (int e = 0; e < 20; ++e) {
        EXPECT_EQ(icon.palette[e][0], vtools::dac_to_8bit(head.palette[e].r)) << "entry " << e;
        EXPECT_EQ(icon.palette[e][2], vtools::dac_to_8bit(head.palette[e].b)) << "entry " << e;
    }
    // This entry must come from the editor's palette, not from the one stored with the head.
    const vtools::Rgb6 face = vtools::editor_palette()[vtools::UI_FACE];
    EXPECT_EQ(icon.palette[vtools::UI_FACE][1], vtools::dac_to_8bit(face.g));
}

// Every size the desktop asks for, each drawn on its own pixel grid: whole
// pixel edges, the window's black, the head enlarged by whole factors or
// reduced to fit.
TEST(Icon, EverySizeHasWholePixelEdgesAndTheHeadInItsWindow) {
    // The thickness of the raised edge, and the first row and column of the black window, both in
    // pixels of that size.
    struct Case {
        int size, bevel, window_at;
    };
    const Case cases[] = {{16, 1, 3}, {32, 1, 3}, {48, 1, 3}, {64, 1, 5}, {256, 4, 20}};
    const vtools::HeadPicture head = vtools::decode_head(tool_test::data_file("ANGER.DAT"));
    // Declared outside the loop because the 256-pixel icon is read again after it.
    ScratchDir scratch;
    for (const Case& c : cases) {
        SCOPED_TRACE("size " + std::to_string(c.size));
        const std::string out = (scratch / ("icon" + std::to_string(c.size) + ".png")).string();
        const auto run = run_tool(
            "vellumark-sprite", {"icon", (tool_test::build_root() / "DATA" / "ANGER.DAT").string(),
                                 out, "--size", std::to_string(c.size)});
        ASSERT_EQ(run.status, 0) << run.output;
        const vtools::IndexedPng icon = vtools::read_png(out);
        ASSERT_EQ(icon.width, static_cast<unsigned>(c.size));
        ASSERT_EQ(icon.height, static_cast<unsigned>(c.size));
        const int n = c.size, w = c.window_at;
        auto at = [&](int x, int y) { return icon.pixels[static_cast<size_t>(y * n + x)]; };
        EXPECT_EQ(at(c.bevel - 1, n / 2), vtools::UI_LIGHT) << "the raised edge's inner line";
        EXPECT_EQ(at(c.bevel, n / 2), vtools::UI_FACE) << "the panel just inside it";
        // The innermost column of the right edge: 252 at size 256, where the edge is 4 thick.
        EXPECT_EQ(at(n - c.bevel, n / 2), vtools::UI_SHADOW) << "the raised edge, right";
        EXPECT_EQ(at(w - 1, w - 1), vtools::UI_SHADOW) << "the sunken edge, top left";
        // The window ends at n - w - 1, so this is the first pixel past it: 236 at size 256, where
        // the window runs from 20 to 235.
        EXPECT_EQ(at(n - w, n - w), vtools::UI_LIGHT) << "the sunken edge, bottom right";
        EXPECT_EQ(at(w, w), 0) << "the window's corner";
        EXPECT_EQ(at(n - w - 1, w), 0) << "the window's corner";
        EXPECT_NE(at(n / 2, n / 2), 0) << "the head in the middle";
    }
    // At 256 the head is doubled: each of its pixels a 2x2 block, centred
    // in the window from (20, 20) to (235, 235).
    const vtools::IndexedPng big = vtools::read_png((scratch / "icon256.png").string());
    // The window is 216 pixels square and the doubled head 200 by 204, which puts it at column 28
    // and row 26. These numbers rest on the head being 100 by 102, as the test above requires.
    const int left = 20 + (216 - 200) / 2, top = 20 + (216 - 204) / 2;
    for (int y = 0; y < head.height; ++y)
        for (int x = 0; x < head.width; ++x)
            for (int k = 0; k < 4; ++k)
                ASSERT_EQ(big.pixels[static_cast<size_t>((top + 2 * y + k / 2) * 256 + left +
                                                         2 * x + k % 2)],
                          head.pixels[static_cast<size_t>(y * head.width + x)])
                    << "the head's pixel (" << x << ", " << y << ")";
}

// The width of 109 is one more than the 108 columns of the window in the 128-pixel icon, while the
// height of 10 would fit, so the width alone must cause the refusal. The pixels are filled to
// match the stated size, which leaves the head consistent in itself.
TEST(Icon, AHeadLargerThanTheWindowIsRefused) {
    vtools::HeadPicture head;
    head.width = 109;
    head.height = 10;
    head.pixels.assign(109 * 10, 1);
    EXPECT_THROW(vtools::draw_icon(head), std::runtime_error);
}

} // namespace
