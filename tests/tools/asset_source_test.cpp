// The text sources: what a small source compiles to, byte for byte, and the
// faults that the compiler refuses with the line that holds them.
#include <gtest/gtest.h>

#include <filesystem>

#include "tests/tools/tool_test_support.h"
#include "tools/asset_source.h"

namespace {

using vtools::Bytes;

Bytes compile_text(const std::string& text) {
    return vtools::compile(vtools::parse_source(text, "test.txt"));
}

TEST(AssetSource, FontNumbersGlyphsByCharacterCode) {
    // Glyphs listed out of order, side by side: 'b' before 'A'.
    const Bytes bytes = compile_text("# comment\n"
                                     "format font\n"
                                     "size 2 2\n"
                                     "key . 0\n"
                                     "key # 1 ink\n"
                                     "\n"
                                     "glyph b A\n"
                                     "#. .#\n"
                                     "## #.\n");
    ASSERT_EQ(bytes.size(), 261u + 2 * 4);
    EXPECT_EQ(bytes[0], 2);
    EXPECT_EQ(bytes[1], 0);
    EXPECT_EQ(bytes[2], 2);
    EXPECT_EQ(bytes[3], 0);
    for (int c = 0; c < 256; ++c) {
        const int expected = c == 'A' ? 1 : c == 'b' ? 2 : 0;
        EXPECT_EQ(bytes[4 + static_cast<size_t>(c)], expected) << "map entry " << c;
    }
    EXPECT_EQ(bytes[260], 2); // glyph count
    // Glyph 1 is 'A' (.# / #.), glyph 2 is 'b' (#. / ##).
    EXPECT_EQ(Bytes(bytes.begin() + 261, bytes.end()), (Bytes{0, 1, 1, 0, 1, 0, 1, 1}));
}

TEST(AssetSource, HeadPaletteIsTheDefaultWithTheListedEntries) {
    const Bytes bytes = compile_text("format head\n"
                                     "size 3 1\n"
                                     "colour 0 0 0 0 black\n"
                                     "colour 1 63 0 32\n"
                                     "key . 0\n"
                                     "key x 1\n"
                                     "image head\n"
                                     "x.x\n");
    ASSERT_EQ(bytes.size(), 4u + 768 + 3);
    const vtools::HeadPicture head = vtools::decode_head(bytes);
    EXPECT_EQ(head.width, 3);
    EXPECT_EQ(head.height, 1);
    EXPECT_EQ(head.palette[0], (vtools::Rgb6{0, 0, 0}));
    EXPECT_EQ(head.palette[1], (vtools::Rgb6{63, 0, 32}));
    for (size_t i = 2; i < 256; ++i) {
        EXPECT_EQ(head.palette[i], vtools::vga_default_palette()[i]) << "entry " << i;
    }
    EXPECT_EQ(head.pixels, (std::vector<uint8_t>{1, 0, 1}));
}

TEST(AssetSource, PressedAppendsEachFacePressed) {
    // A 5 x 5 raised face (L lit, S shaded, . face) with a one-pixel symbol
    // at (1, 1). Pressed: lit and shaded swap, the symbol moves to (2, 2).
    const Bytes bytes = compile_text("format images\n"
                                     "size 5 5\n"
                                     "pressed\n"
                                     "key L 255\n"
                                     "key S 253\n"
                                     "key . 254\n"
                                     "key x 40\n"
                                     "image a\n"
                                     "LLLL.\n"
                                     "Lx..S\n"
                                     "L...S\n"
                                     "L...S\n"
                                     ".SSSS\n");
    const vtools::ImageSet set = vtools::decode_image_set(bytes);
    ASSERT_EQ(set.images.size(), 2u);
    const std::vector<uint8_t> down = {
        253, 253, 253, 253, 254, //
        253, 254, 254, 254, 255, //
        253, 254, 40,  254, 255, //
        253, 254, 254, 254, 255, //
        254, 255, 255, 255, 255,
    };
    EXPECT_EQ(set.images[1], down);
}

struct Malformed {
    const char* what;
    std::string text;
    int line;
    const char* message; // a part of the message
};

std::ostream& operator<<(std::ostream& out, const Malformed& m) {
    return out << m.what;
}

class MalformedSource : public testing::TestWithParam<Malformed> {};

TEST_P(MalformedSource, IsRefusedAtTheFaultyLine) {
    const Malformed& m = GetParam();
    try {
        vtools::parse_source(m.text, "bad.txt");
        FAIL() << "accepted";
    } catch (const vtools::SourceError& e) {
        EXPECT_EQ(e.line(), m.line) << e.what();
        EXPECT_NE(std::string(e.what()).find("bad.txt:" + std::to_string(m.line) + ": "),
                  std::string::npos)
            << e.what();
        EXPECT_NE(std::string(e.what()).find(m.message), std::string::npos) << e.what();
    }
}

// Lines 1..8 of a 4 x 4 button source; the picture's rows start at line 9.
const std::string kButtonHeader = "format images\nsize 4 4\npressed\n"
                                  "key L 255\nkey S 253\nkey . 254\nkey x 40\nimage a\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, MalformedSource,
    testing::Values(
        Malformed{"no format first", "size 3 3\n", 1, "format"},
        Malformed{"unknown format", "format sound\n", 1, "unknown format"},
        Malformed{"unknown line", "format font\nsize 3 7\nglyphs A\n", 3, "unknown line"},
        Malformed{"size twice", "format font\nsize 3 7\nsize 3 7\n", 3, "twice"},
        Malformed{"head wider than 255", "format head\nsize 256 1\n", 2, "width"},
        Malformed{"size not a number", "format images\nsize 9 x9\n", 2, "height"},
        Malformed{"key twice", "format font\nsize 1 1\nkey . 0\nkey . 1\n", 4, "twice"},
        Malformed{"key of two characters", "format font\nsize 1 1\nkey .. 0\n", 3, "one character"},
        Malformed{"index above 255", "format font\nsize 1 1\nkey . 256\n", 3, "index"},
        Malformed{"character without key", "format font\nsize 2 1\nkey . 0\nglyph A\n.#\n", 5,
                  "'#' has no key"},
        Malformed{"short row", "format font\nsize 3 2\nkey . 0\nglyph A B\n... ...\n... ..\n", 6,
                  "2 characters wide"},
        Malformed{"missing picture in a row", "format font\nsize 1 1\nkey . 0\nglyph A B\n.\n", 5,
                  "holds 2 pictures"},
        Malformed{"rows end early", "format font\nsize 1 3\nkey . 0\nglyph A\n.\n.\n", 6,
                  "ends after 2 of 3 rows"},
        Malformed{"glyph of two characters", "format font\nsize 1 1\nkey . 0\nglyph AB\n.\n", 4,
                  "one printable character"},
        Malformed{"glyph twice", "format font\nsize 1 1\nkey . 0\nglyph A\n.\nglyph A\n.\n", 6,
                  "twice"},
        Malformed{"image in a font", "format font\nsize 1 1\nkey . 0\nimage a\n.\n", 4, "glyph"},
        Malformed{"colour outside a head", "format images\ncolour 1 0 0 0\n", 2, "head format"},
        Malformed{"colour level above 63", "format head\nsize 1 1\ncolour 1 0 64 0\n", 3, "green"},
        Malformed{"two head pictures", "format head\nsize 1 1\nkey . 0\nimage a b\n", 4,
                  "one picture"},
        Malformed{"pictures before size", "format images\nkey . 0\nimage a\n", 3, "size"},
        Malformed{"no pictures", "format images\nsize 1 1\n\n", 3, "no pictures"},
        Malformed{"pressed face without bevel",
                  "format images\nsize 3 3\npressed\nkey . 254\nimage a\n...\n...\n...\n", 6,
                  "bevel"},
        Malformed{"symbol where pressing would push it under the bevel",
                  // (2, 2) is the last inside pixel of a 4 x 4 face.
                  kButtonHeader + "LLL.\nL..S\nL.xS\n.SSS\n", 11, "push"},
        Malformed{"symbol on the bevel", kButtonHeader + "LLL.\nLx.S\nL..S\n.SxS\n", 9, "bevel"}));

} // namespace

namespace {

TEST(AssetsCompiler, RefusesAMalformedSourceNamingFileAndLine) {
    tool_test::ScratchDir scratch;
    const std::string source = (scratch / "broken.txt").string();
    const std::string output = (scratch / "OUT.DAT").string();
    vtools::write_file(source, {'f', 'o',  'r',  'm', 'a', 't', ' ', 'f', 'o', 'n',
                                't', '\n', '\n', 's', 'i', 'z', 'e', ' ', '3', '\n'});

    const tool_test::RunResult run = tool_test::run_tool("vellumark-assets", {source, output});
    EXPECT_EQ(run.status, 1);
    EXPECT_NE(run.output.find(source + ":3: "), std::string::npos) << run.output;
    EXPECT_FALSE(std::filesystem::exists(output)) << "a refused source must leave no file";
}

TEST(AssetsCompiler, WritesTheCompiledFile) {
    tool_test::ScratchDir scratch;
    const std::string text = "format images\nsize 2 1\nkey . 0\nkey x 7\nimage a b\n.x xx\n";
    const std::string source = (scratch / "two.txt").string();
    const std::string output = (scratch / "sub" / "TWO.DAT").string();
    vtools::write_file(source, Bytes(text.begin(), text.end()));

    const tool_test::RunResult run = tool_test::run_tool("vellumark-assets", {source, output});
    ASSERT_EQ(run.status, 0) << run.output;
    EXPECT_EQ(vtools::read_file(output), (Bytes{2, 0, 1, 0, 2, 0, 7, 7, 7}));
}

} // namespace
