// vellumark-sprite: sprite files to indexed PNG and back, byte for byte.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/tool_test_support.h"
#include "tools/png_io.h"
#include "tools/sprite_png.h"

namespace {

using tool_test::run_tool;
using tool_test::RunResult;
using tool_test::ScratchDir;
using vtools::Bytes;

// Scaling by 255/63 is done in bits: the six bits move up by two and the top two are repeated
// below, so 16 gives 64 | 1 = 65 and 63 gives 252 | 3 = 255. The way back must give the same level
// for all 64 values, or a palette would change on a round trip.
TEST(DacLevels, EverySixBitLevelSurvivesEightBits) {
    for (int v = 0; v < 64; ++v) {
        const uint8_t x = vtools::dac_to_8bit(static_cast<uint8_t>(v));
        EXPECT_EQ(x, (v << 2) | (v >> 4));
        EXPECT_EQ(vtools::dac_from_8bit(x), v);
    }
    EXPECT_EQ(vtools::dac_to_8bit(63), 255);
}

// The parameter is a file name inside the build's DATA folder.
class SpriteRoundTrip : public testing::TestWithParam<const char*> {};

TEST_P(SpriteRoundTrip, ThroughPngGivesTheSameBytes) {
    ScratchDir scratch;
    const std::string original = (tool_test::build_root() / "DATA" / GetParam()).string();
    const std::string png = (scratch / "sprite.png").string();
    const std::string back = (scratch / "BACK.DAT").string();
    ASSERT_TRUE(std::filesystem::exists(original)) << original;

    // No options either way: the layout is told by the file length, and the
    // PNG records it for the way back.
    RunResult to = run_tool("vellumark-sprite", {"to-png", original, png});
    // Each step needs the file the one before it wrote, so a failure stops the test here and shows
    // the tool's own output.
    ASSERT_EQ(to.status, 0) << to.output;
    RunResult from = run_tool("vellumark-sprite", {"from-png", png, back});
    ASSERT_EQ(from.status, 0) << from.output;

    const Bytes a = vtools::read_file(original);
    const Bytes b = vtools::read_file(back);
    // The loop below indexes both files by the length of the first, so the sizes must agree before
    // it runs.
    ASSERT_EQ(a.size(), b.size());
    for (size_t i = 0; i < a.size(); ++i) ASSERT_EQ(a[i], b[i]) << "first difference at byte " << i;
}

INSTANTIATE_TEST_SUITE_P(DataFiles, SpriteRoundTrip,
                         testing::Values("ANGER.DAT", "MOUSE.DAT", "BUTTON3S.DAT", "BUTTON3M.DAT"),
                         [](const auto& info) {
                             // gtest allows no dot in a test name, so the extension is cut:
                             // BUTTON3S.DAT becomes BUTTON3S.
                             std::string name = info.param;
                             return name.substr(0, name.find('.'));
                         });

TEST(SpritePng, NonSquareImagesKeepTheirHeightWithoutOptions) {
    // Three images of 4 x 2: the strip is 4 x 6, which alone would read as
    // one square image and a half.
    ScratchDir scratch;
    vtools::ImageSet set;
    set.width = 4;
    set.height = 2;
    // Each image is 4 x 2 = 8 bytes of one value, 0, 50 and 100, so a lost or swapped image
    // changes the file.
    for (uint8_t i = 0; i < 3; ++i) set.images.push_back(std::vector<uint8_t>(8, i * 50));
    const std::string dat = (scratch / "SET.DAT").string();
    const std::string png = (scratch / "set.png").string();
    const std::string back = (scratch / "BACK.DAT").string();
    vtools::write_file(dat, vtools::encode(set));

    ASSERT_EQ(run_tool("vellumark-sprite", {"to-png", dat, png}).status, 0);
    RunResult run = run_tool("vellumark-sprite", {"from-png", png, back});
    ASSERT_EQ(run.status, 0) << run.output;
    // The header counts too: with the height misread the pixels could still match while the file
    // did not.
    EXPECT_EQ(vtools::read_file(back), vtools::read_file(dat));
}

TEST(SpritePng, HeadShowsItsOwnPaletteAndImagesTheEditorPalette) {
    ScratchDir scratch;
    const std::string head_png = (scratch / "head.png").string();
    const std::string buttons_png = (scratch / "buttons.png").string();
    const std::string data = (tool_test::build_root() / "DATA").string();
    ASSERT_EQ(run_tool("vellumark-sprite", {"to-png", data + "/ANGER.DAT", head_png}).status, 0);
    ASSERT_EQ(run_tool("vellumark-sprite", {"to-png", data + "/BUTTON3S.DAT", buttons_png}).status,
              0);

    // The expected colours come from decoding the file in this process, the actual ones from the
    // PNG the tool wrote.
    const vtools::HeadPicture head = vtools::decode_head(tool_test::data_file("ANGER.DAT"));
    const vtools::IndexedPng h = vtools::read_png(head_png);
    EXPECT_EQ(h.width, head.width);
    EXPECT_EQ(h.height, head.height);
    // The loop reads entries 0 to 255, so a shorter palette must stop the test first.
    ASSERT_EQ(h.palette.size(), 256u);
    for (size_t i = 0; i < 256; ++i) {
        const vtools::Rgb6 c = head.palette[i];
        // The extra parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ(h.palette[i],
                  (std::array<uint8_t, 3>{vtools::dac_to_8bit(c.r), vtools::dac_to_8bit(c.g),
                                          vtools::dac_to_8bit(c.b)}))
            << "entry " << i;
    }

    // 22 images of 10 x 10 stacked; the default palette with the UI colours.
    const vtools::IndexedPng s = vtools::read_png(buttons_png);
    EXPECT_EQ(s.width, 10u);
    EXPECT_EQ(s.height, 220u);
    ASSERT_EQ(s.palette.size(), 256u);
    // The levels expand as in DacLevels: white is 63 in each channel, and UI_DARK's 16 becomes 64
    // | 1 = 65.
    EXPECT_EQ(s.palette[31], (std::array<uint8_t, 3>{255, 255, 255}));
    EXPECT_EQ(s.palette[251], (std::array<uint8_t, 3>{12, 65, 113}));   // UI_DARK 3, 16, 28
    EXPECT_EQ(s.palette[252], (std::array<uint8_t, 3>{170, 170, 170})); // UI_GREY 42
    EXPECT_EQ(s.palette[253], (std::array<uint8_t, 3>{0, 48, 48}));     // UI_SHADOW 0, 12, 12
    EXPECT_EQ(s.palette[254], (std::array<uint8_t, 3>{0, 101, 101}));   // UI_FACE 0, 25, 25
    EXPECT_EQ(s.palette[255], (std::array<uint8_t, 3>{0, 154, 154}));   // UI_LIGHT 0, 38, 38
}

TEST(SpritePng, StripWithoutItsRecordTakesKindAndHeightFromOptions) {
    // A strip made elsewhere: two 3 x 2 images, no text chunks.
    ScratchDir scratch;
    vtools::IndexedPng png;
    png.width = 3;
    png.height = 4;
    // Twelve pixels fill 3 x 4, and the largest index, 12, stays inside the 16-entry palette
    // below. All differ, so any reordering shows.
    png.pixels = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
    png.palette.assign(16, {0, 0, 0});
    const std::string path = (scratch / "plain.png").string();
    const std::string out = (scratch / "PLAIN.DAT").string();
    vtools::write_png(path, png);

    EXPECT_NE(run_tool("vellumark-sprite", {"from-png", path, out}).status, 0)
        << "without a record the kind must be given";
    // With a height of 2, the four rows divide into two images.
    RunResult run =
        run_tool("vellumark-sprite", {"from-png", path, out, "--kind", "images", "--height", "2"});
    ASSERT_EQ(run.status, 0) << run.output;
    // Width 3 and height 2 as 16-bit values, low byte first, then a one-byte count of 2, then the
    // twelve pixels in strip order.
    EXPECT_EQ(vtools::read_file(out),
              (Bytes{3, 0, 2, 0, 2, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}));
}

TEST(SpritePng, ScaledPreviewIsNotConvertedBack) {
    ScratchDir scratch;
    const std::string preview = (scratch / "preview.png").string();
    const std::string data = (tool_test::build_root() / "DATA" / "MOUSE.DAT").string();
    ASSERT_EQ(run_tool("vellumark-sprite", {"to-png", data, preview, "--scale", "4"}).status, 0);
    // The images are 9 pixels wide, so a scale of 4 gives 36.
    EXPECT_EQ(vtools::read_png(preview).width, 36u);

    RunResult run =
        run_tool("vellumark-sprite", {"from-png", preview, (scratch / "X.DAT").string()});
    // The exact status matters: run_tool gives -1 when a program does not exit normally, so a
    // crash would fail here.
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find("preview"), std::string::npos) << run.output;
}

TEST(SpritePng, DamagedPngIsRefusedWithAMessage) {
    ScratchDir scratch;
    const std::string whole = (scratch / "whole.png").string();
    const std::string cut = (scratch / "cut.png").string();
    const std::string data = (tool_test::build_root() / "DATA" / "ANGER.DAT").string();
    ASSERT_EQ(run_tool("vellumark-sprite", {"to-png", data, whole}).status, 0);
    Bytes bytes = vtools::read_file(whole);
    // Half the file still begins as a PNG but lacks its end, so the reader must notice the missing
    // data.
    bytes.resize(bytes.size() / 2);
    vtools::write_file(cut, bytes);

    // The same damage is checked twice: the library throws, and the tool must turn that into
    // status 1 and a message naming the file.
    EXPECT_THROW(vtools::read_png(cut), std::runtime_error);
    RunResult run = run_tool("vellumark-sprite", {"from-png", cut, (scratch / "X.DAT").string()});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(cut), std::string::npos) << run.output;
}

TEST(SpriteFiles, DecodersRefuseWhatWouldNotReencodeTheSame) {
    Bytes mouse = tool_test::data_file("MOUSE.DAT");
    // A missing file comes back empty; with one byte added it could be refused for the wrong
    // reason.
    ASSERT_FALSE(mouse.empty());
    mouse.push_back(0);
    EXPECT_THROW(vtools::decode_image_set(mouse), std::runtime_error) << "a trailing byte";

    Bytes head = tool_test::data_file("ANGER.DAT");
    // The write below goes to byte 26, which an empty result does not have.
    ASSERT_FALSE(head.empty());
    // The palette follows a 4-byte header, three bytes an entry, so this is byte 4 + 21 + 1 = 26.
    // 64 is the first level that six bits cannot hold.
    head[4 + 3 * 7 + 1] = 64; // green of entry 7
    EXPECT_THROW(vtools::decode_head(head), std::runtime_error) << "a level above 63";
}

} // namespace
