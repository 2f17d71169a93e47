// The desktop icon that vellumark-sprite draws from the head picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "tests/tools/tool_test_support.h"
#include "tools/icon.h"
#include "tools/palette.h"
#include "tools/png_io.h"

namespace {

using tool_test::run_tool;
using tool_test::ScratchDir;
using Rgb = std::array<uint8_t, 3>;

Rgb colour_at(const vtools::IndexedPng& png, int x, int y) {
    return png.palette.at(png.pixels.at(static_cast<size_t>(y) * png.width + x));
}

// An entry of the head's palette with the editor's colours over 251..255,
// as 8-bit levels.
Rgb sheet_colour(const vtools::HeadPicture& head, int entry) {
    const vtools::Rgb6 c =
        entry >= vtools::UI_DARK ? vtools::editor_palette()[entry] : head.palette[entry];
    return {vtools::dac_to_8bit(c.r), vtools::dac_to_8bit(c.g), vtools::dac_to_8bit(c.b)};
}

// The palette holds the colours the pixels use and no others.
void expect_only_used_colours(const vtools::IndexedPng& png) {
    std::vector<bool> used(png.palette.size());
    for (uint8_t p : png.pixels) used.at(p) = true;
    EXPECT_EQ(std::count(used.begin(), used.end(), true), static_cast<long>(used.size()));
}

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
            ASSERT_EQ(colour_at(icon, 14 + x, 13 + y),
                      sheet_colour(head, head.pixels[y * head.width + x]))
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
    for (const Pixel& p : frame)
        EXPECT_EQ(colour_at(icon, p.x, p.y), sheet_colour(head, p.index)) << p.what;
    // A few dozen of the 256 colours, each used.
    EXPECT_LT(icon.palette.size(), 64u);
    expect_only_used_colours(icon);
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
            ASSERT_EQ(colour_at(large, x, y), colour_at(small, x / 4, y / 4))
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
    const vtools::HeadPicture head = vtools::decode_head(tool_test::data_file("ANGER.DAT"));
    for (const auto& p : edges)
        EXPECT_EQ(colour_at(large, p.x, p.y), sheet_colour(head, p.index)) << p.what;
    const vtools::IndexedPng middle = draw("192");
    ASSERT_EQ(middle.width, 192u);
    EXPECT_EQ(colour_at(middle, 0, 0), sheet_colour(head, vtools::UI_LIGHT))
        << "the raised edge, top left";
    EXPECT_EQ(colour_at(middle, 191, 191), sheet_colour(head, vtools::UI_SHADOW))
        << "the raised edge, bottom right";
    EXPECT_EQ(colour_at(middle, 20, 20), sheet_colour(head, vtools::UI_FACE)) << "the wider panel";
    for (int y = 9; y < 119; ++y)
        for (int x = 9; x < 119; ++x)
            ASSERT_EQ(colour_at(middle, x + 32, y + 32), colour_at(small, x, y))
                << "the window's pixel (" << x << ", " << y << ")";
    expect_only_used_colours(large);
    expect_only_used_colours(middle);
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
