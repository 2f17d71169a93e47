// The data files that the build compiled from assets/: the layout that the
// program's loaders expect and what the editor screen needs of each.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "tests/tools/tool_test_support.h"
#include "tools/palette.h"

namespace {

using tool_test::data_file;
using vtools::Bytes;

// ---- FONT37.FNT --------------------------------------------------------------

class FontFile : public testing::Test {
  protected:
    void SetUp() override {
        bytes = data_file("FONT37.FNT");
        ASSERT_FALSE(bytes.empty());
        font = vtools::decode_font(bytes);
    }
    const std::vector<uint8_t>& glyph(char c) const {
        return font.glyphs.at(font.char_map[static_cast<unsigned char>(c)] - 1u);
    }
    bool ink(char c, int x, int y) const { return glyph(c)[static_cast<size_t>(y * 3 + x)] != 0; }

    Bytes bytes;
    vtools::FontFile font;
};

TEST_F(FontFile, HoldsOneGlyphForEachPrintableCharacter) {
    EXPECT_EQ(bytes.size(), 2235u);
    EXPECT_EQ(font.glyph_width, 3);
    EXPECT_EQ(font.glyph_height, 7);
    ASSERT_EQ(font.glyphs.size(), 94u);
    // The loader's glyph block holds 2000 bytes.
    EXPECT_LE(font.glyphs.size() * 21, 2000u);

    std::set<int> numbers;
    for (int c = 0; c < 256; ++c) {
        const int g = font.char_map[static_cast<size_t>(c)];
        if (c >= 33 && c <= 126) {
            EXPECT_NE(g, 0) << "character " << c << " has no glyph";
            numbers.insert(g);
        } else {
            EXPECT_EQ(g, 0) << "character " << c << " (space, control or 8-bit) has a glyph";
        }
    }
    EXPECT_EQ(numbers.size(), 94u) << "two characters share a glyph";
}

TEST_F(FontFile, GlyphsAreDistinctInkOnTransparent) {
    std::set<std::string> seen; // each glyph's pixels as bytes
    for (int c = 33; c <= 126; ++c) {
        const auto& g = glyph(static_cast<char>(c));
        int inked = 0;
        for (uint8_t v : g) {
            EXPECT_TRUE(v == 0 || v == 1) << "character " << c << " has pixel value " << int(v);
            inked += v != 0;
        }
        EXPECT_GT(inked, 0) << "character " << c << " is blank";
        EXPECT_TRUE(seen.insert(std::string(g.begin(), g.end())).second)
            << "character " << c << " looks like another";
    }
}

TEST_F(FontFile, CapitalsAndDigitsStandOnOneBaseline) {
    // Rows 1..5, so that a capital label is centred in the 7 rows that the
    // label layout counts: ink in rows 1 and 5, none in row 0.
    std::string tall;
    for (char c = 'A'; c <= 'Z'; ++c) tall += c;
    for (char c = '0'; c <= '9'; ++c) tall += c;
    for (char c : tall) {
        bool row0 = false, row1 = false, row5 = false;
        for (int x = 0; x < 3; ++x) {
            row0 = row0 || ink(c, x, 0);
            row1 = row1 || ink(c, x, 1);
            row5 = row5 || ink(c, x, 5);
        }
        EXPECT_FALSE(row0) << c;
        EXPECT_TRUE(row1) << c;
        EXPECT_TRUE(row5) << c;
    }
}

TEST_F(FontFile, SmallLettersWithDescendersReachTheLastRow) {
    for (char c : std::string("gjpqy")) {
        bool row6 = false;
        for (int x = 0; x < 3; ++x) row6 = row6 || ink(c, x, 6);
        EXPECT_TRUE(row6) << c;
    }
}

// ---- ANGER.DAT ---------------------------------------------------------------

TEST(HeadPicture, FitsItsWindowAndUsesItsTwentyColours) {
    const Bytes bytes = data_file("ANGER.DAT");
    ASSERT_FALSE(bytes.empty());
    const vtools::HeadPicture head = vtools::decode_head(bytes);

    // Drawn at (490, 95); the caption below sits at row 200.
    EXPECT_GE(head.width, 90);
    EXPECT_LE(490 + head.width, 640);
    EXPECT_GE(head.height, 90);
    EXPECT_LE(head.height, 104);

    std::set<uint8_t> used;
    size_t black = 0;
    for (uint8_t v : head.pixels) {
        EXPECT_LE(v, 19) << "the editor loads only entries 0..19";
        used.insert(v);
        black += v == 0;
    }
    EXPECT_EQ(used.size(), 20u) << "some of the 20 colours are unused";
    EXPECT_LT(black, head.pixels.size() / 2) << "the head should fill most of its picture";

    EXPECT_EQ(head.palette[0], (vtools::Rgb6{0, 0, 0})) << "entry 0 is the windows' black";
    for (size_t i = 20; i < 256; ++i) {
        EXPECT_EQ(head.palette[i], vtools::vga_default_palette()[i]) << "entry " << i;
    }
}

// ---- MOUSE.DAT ---------------------------------------------------------------

TEST(PointerImages, AreTwoSmallShapesPointingAtTheHotSpot) {
    const Bytes bytes = data_file("MOUSE.DAT");
    ASSERT_FALSE(bytes.empty());
    const vtools::ImageSet set = vtools::decode_image_set(bytes);
    EXPECT_EQ(set.width, 9);
    EXPECT_EQ(set.height, 9);
    EXPECT_LE(set.width * set.height, 81) << "the pointer's save-under buffer holds 81 bytes";
    ASSERT_EQ(set.images.size(), 2u);
    EXPECT_NE(set.images[0], set.images[1]);

    for (size_t i = 0; i < set.images.size(); ++i) {
        const auto& image = set.images[i];
        // The colour readout reads the screen under the hot spot.
        EXPECT_EQ(image[0], 0) << "image " << i << ": hot spot not transparent";
        EXPECT_NE(image[1 * 9 + 1], 0) << "image " << i << ": no tip next to the hot spot";
        for (uint8_t v : image) {
            // 0..19 follow the head picture and 251..255 are the UI colours.
            EXPECT_TRUE(v == 0 || (v >= 20 && v <= 250)) << "image " << i << ": colour " << int(v);
        }
    }
}

// ---- BUTTON3S.DAT, BUTTON3M.DAT --------------------------------------------------

struct ButtonSet {
    const char* file;
    int size;
    size_t up_faces;
};

std::ostream& operator<<(std::ostream& out, const ButtonSet& b) {
    return out << b.file;
}

// The face colour that a bevelled button shows at (x, y) on its edge: lit
// top and left, shaded bottom and right, plain face in the top-right and
// bottom-left corners; pressed swaps lit and shaded. 0 inside.
uint8_t bevel_at(int x, int y, int size, bool pressed) {
    const bool top_left = x == 0 || y == 0;
    const bool bottom_right = x == size - 1 || y == size - 1;
    if (top_left && bottom_right) return vtools::UI_FACE;
    if (top_left) return pressed ? vtools::UI_SHADOW : vtools::UI_LIGHT;
    if (bottom_right) return pressed ? vtools::UI_LIGHT : vtools::UI_SHADOW;
    return 0;
}

class ButtonImages : public testing::TestWithParam<ButtonSet> {
  protected:
    void SetUp() override {
        const Bytes bytes = data_file(GetParam().file);
        ASSERT_FALSE(bytes.empty());
        set = vtools::decode_image_set(bytes);
    }
    uint8_t at(size_t image, int x, int y) const {
        return set.images[image][static_cast<size_t>(y * GetParam().size + x)];
    }
    vtools::ImageSet set;
};

TEST_P(ButtonImages, HoldUpFacesThenTheSameFacesPressed) {
    const ButtonSet& b = GetParam();
    EXPECT_EQ(set.width, b.size);
    EXPECT_EQ(set.height, b.size);
    ASSERT_EQ(set.images.size(), 2 * b.up_faces);
}

TEST_P(ButtonImages, AreBevelledRaisedThenSunken) {
    const int n = GetParam().size;
    for (size_t i = 0; i < set.images.size(); ++i) {
        const bool pressed = i >= GetParam().up_faces;
        for (int y = 0; y < n; ++y) {
            for (int x = 0; x < n; ++x) {
                if (const uint8_t want = bevel_at(x, y, n, pressed); want != 0) {
                    ASSERT_EQ(at(i, x, y), want)
                        << "image " << i << " at (" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST_P(ButtonImages, PressedFacesShowTheSymbolOnePixelDownAndRight) {
    const int n = GetParam().size;
    const size_t up_faces = GetParam().up_faces;
    for (size_t i = 0; i < up_faces && up_faces + i < set.images.size(); ++i) {
        for (int y = 1; y < n - 1; ++y) {
            for (int x = 1; x < n - 1; ++x) {
                // Pressing uncovers plain face along the first inside row and
                // column; the up face keeps its last inside row and column plain.
                const uint8_t want = x == 1 || y == 1 ? vtools::UI_FACE : at(i, x - 1, y - 1);
                ASSERT_EQ(at(up_faces + i, x, y), want)
                    << "image " << up_faces + i << " at (" << x << ", " << y << ")";
                if (x == n - 2 || y == n - 2) {
                    ASSERT_EQ(at(i, x, y), vtools::UI_FACE) << "image " << i << " would lose "
                                                            << "(" << x << ", " << y << ")";
                }
            }
        }
    }
}

TEST_P(ButtonImages, EachFaceShowsItsOwnSymbolInFixedColours) {
    const int n = GetParam().size;
    std::set<std::string> seen; // each image's pixels as bytes
    for (size_t i = 0; i < set.images.size(); ++i) {
        int symbol = 0;
        for (int y = 1; y < n - 1; ++y) {
            for (int x = 1; x < n - 1; ++x) {
                const uint8_t v = at(i, x, y);
                symbol += v != vtools::UI_FACE;
                // Entries 1..19 take the head picture's colours.
                EXPECT_TRUE(v == 0 || v >= 20) << "image " << i << ": colour " << int(v);
            }
        }
        EXPECT_GE(symbol, 3) << "image " << i << " has no symbol";
        EXPECT_TRUE(seen.insert(std::string(set.images[i].begin(), set.images[i].end())).second)
            << "image " << i << " repeats another";
    }
}

INSTANTIATE_TEST_SUITE_P(Sets, ButtonImages,
                         testing::Values(ButtonSet{"BUTTON3S.DAT", 10, 11},
                                         ButtonSet{"BUTTON3M.DAT", 15, 23}),
                         [](const auto& info) { return std::to_string(info.param.size) + "px"; });

} // namespace
