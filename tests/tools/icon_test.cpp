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
    const std::string out = (scratch / "icon.png").string();
    const auto run =
        run_tool("vellumark-sprite",
                 {"icon", (tool_test::build_root() / "DATA" / "ANGER.DAT").string(), out});
    ASSERT_EQ(run.status, 0) << run.output;
    const vtools::IndexedPng icon = vtools::read_png(out);
    const vtools::HeadPicture head = vtools::decode_head(tool_test::data_file("ANGER.DAT"));
    ASSERT_EQ(icon.width, 128u);
    ASSERT_EQ(icon.height, 128u);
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
    for (int e = 0; e < 20; ++e) {
        EXPECT_EQ(icon.palette[e][0], vtools::dac_to_8bit(head.palette[e].r)) << "entry " << e;
        EXPECT_EQ(icon.palette[e][2], vtools::dac_to_8bit(head.palette[e].b)) << "entry " << e;
    }
    const vtools::Rgb6 face = vtools::editor_palette()[vtools::UI_FACE];
    EXPECT_EQ(icon.palette[vtools::UI_FACE][1], vtools::dac_to_8bit(face.g));
}

TEST(Icon, AHeadLargerThanTheWindowIsRefused) {
    vtools::HeadPicture head;
    head.width = 109;
    head.height = 10;
    head.pixels.assign(109 * 10, 1);
    EXPECT_THROW(vtools::draw_icon(head), std::runtime_error);
}

} // namespace
