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

// The web app's sizes: 512 has the 128 icon's window, head and all, at four
// times its size, pixel for pixel, inside edges four times as wide; 192
// holds the 128 icon's window and its sunken edge at their own size,
// centred on a wider panel.
TEST(Icon, LargerSizesScaleTheFrameAndTheHeadByWholeMultiples) {
    ScratchDir scratch;
    const std::string anger = (tool_test::build_root() / "DATA" / "ANGER.DAT").string();
    const auto draw = [&](const char* size) {
        const std::string out = (scratch / (std::string(size) + ".png")).string();
        const auto run =
            run_tool("vellumark-sprite", {"icon", anger, out, "--size", std::string(size)});
        EXPECT_EQ(run.status, 0) << run.output;
        return vtools::read_png(out);
    };
    const vtools::IndexedPng small =
        vtools::draw_icon(vtools::decode_head(tool_test::data_file("ANGER.DAT")));
    const vtools::IndexedPng large = draw("512");
    ASSERT_EQ(large.width, 512u);
    ASSERT_EQ(large.height, 512u);
    for (int y = 40; y < 472; ++y)
        for (int x = 40; x < 472; ++x)
            ASSERT_EQ(large.pixels[y * 512 + x], small.pixels[y / 4 * 128 + x / 4])
                << "the 512 icon's pixel (" << x << ", " << y << ")";
    const struct {
        int x, y;
        uint8_t index;
        const char* what;
    } edges[] = {
        {0, 0, vtools::UI_LIGHT, "the raised edge, top left"},
        {7, 256, vtools::UI_LIGHT, "the raised edge, left, its inner row"},
        {8, 256, vtools::UI_FACE, "the panel inside the raised edge"},
        {511, 511, vtools::UI_SHADOW, "the raised edge, bottom right"},
        {256, 504, vtools::UI_SHADOW, "the raised edge, bottom, its inner row"},
        {36, 36, vtools::UI_SHADOW, "the sunken window's edge, top left"},
        {35, 256, vtools::UI_FACE, "the panel outside the sunken edge"},
        {472, 475, vtools::UI_LIGHT, "the sunken window's edge, bottom right"},
    };
    for (const auto& p : edges) EXPECT_EQ(large.pixels[p.y * 512 + p.x], p.index) << p.what;
    const vtools::IndexedPng middle = draw("192");
    ASSERT_EQ(middle.width, 192u);
    EXPECT_EQ(middle.pixels[0], vtools::UI_LIGHT) << "the raised edge, top left";
    EXPECT_EQ(middle.pixels[191 * 192 + 191], vtools::UI_SHADOW) << "the raised edge, bottom right";
    EXPECT_EQ(middle.pixels[20 * 192 + 20], vtools::UI_FACE) << "the wider panel";
    for (int y = 9; y < 119; ++y)
        for (int x = 9; x < 119; ++x)
            ASSERT_EQ(middle.pixels[(y + 32) * 192 + x + 32], small.pixels[y * 128 + x])
                << "the window's pixel (" << x << ", " << y << ")";
    EXPECT_EQ(large.palette, small.palette);
    EXPECT_EQ(middle.palette, small.palette);
}

TEST(Icon, ASizeUnder128IsRefused) {
    ScratchDir scratch;
    const auto run = run_tool("vellumark-sprite",
                              {"icon", (tool_test::build_root() / "DATA" / "ANGER.DAT").string(),
                               (scratch / "x.png").string(), "--size", "100"});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("at least 128"), std::string::npos) << run.output;
}

TEST(Icon, AHeadLargerThanTheWindowIsRefused) {
    vtools::HeadPicture head;
    head.width = 109;
    head.height = 10;
    head.pixels.assign(109 * 10, 1);
    EXPECT_THROW(vtools::draw_icon(head), std::runtime_error);
}

} // namespace
