// font_load against font files written into a scratch directory.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <tuple>
#include <vector>

#include "font/font.h"
#include "tests/support/test_machine.h"

namespace {

constexpr uint8_t kUntouched = 0xEE;
constexpr size_t kBufferBytes = FONT_GLYPH_BLOCK + 100; // room to see an overrun

struct FontFile {
    uint16_t width = 3;
    uint16_t height = 7;
    uint8_t map[256] = {};
    uint8_t count = 2;
    std::vector<uint8_t> glyphs;
};

std::vector<uint8_t> file_bytes(const FontFile& f) {
    std::vector<uint8_t> bytes(4 + 256 + 1 + f.glyphs.size());
    bytes[0] = static_cast<uint8_t>(f.width);
    bytes[1] = static_cast<uint8_t>(f.width >> 8);
    bytes[2] = static_cast<uint8_t>(f.height);
    bytes[3] = static_cast<uint8_t>(f.height >> 8);
    std::copy(f.map, f.map + 256, bytes.begin() + 4);
    bytes[260] = f.count;
    std::copy(f.glyphs.begin(), f.glyphs.end(), bytes.begin() + 261);
    return bytes;
}

class FontLoadTest : public testing_support::MachineTest {
  protected:
    std::filesystem::path dir;
    Font font;
    uint8_t buffer[kBufferBytes];

    void SetUp() override {
        MachineTest::SetUp();
        char pattern[] = "/tmp/font_tests.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        machine.dos.current_directory = dir.string();
        current_font = nullptr;
        std::memset(&font, 0xCC, sizeof font);
        std::memset(buffer, kUntouched, sizeof buffer);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    void write_file(const char* name, const std::vector<uint8_t>& bytes) {
        std::FILE* f = std::fopen((dir / name).c_str(), "wb");
        ASSERT_NE(f, nullptr);
        if (!bytes.empty()) std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    bool all_files_closed() const {
        for (const auto& h : machine.dos.handles)
            if (h.file) return false;
        return true;
    }
    size_t first_touched(size_t from) const {
        for (size_t i = from; i < kBufferBytes; ++i)
            if (buffer[i] != kUntouched) return i;
        return kBufferBytes;
    }
};

TEST_F(FontLoadTest, LoadsHeaderAndGlyphsAndSetsTheDefaults) {
    FontFile f;
    f.map['A'] = 1;
    f.map['B'] = 2;
    for (int i = 0; i < 42; ++i) f.glyphs.push_back(static_cast<uint8_t>(i + 1));
    f.glyphs.insert(f.glyphs.end(), {0x55, 0x55, 0x55}); // after the glyphs: not read
    write_file("FONT37.FNT", file_bytes(f));

    ASSERT_EQ(font_load("FONT37.FNT", &font, buffer), FONT_LOADED);

    EXPECT_EQ(current_font, &font);
    EXPECT_EQ(font.glyph_width, 3);
    EXPECT_EQ(font.glyph_height, 7);
    EXPECT_EQ(std::memcmp(font.char_map, f.map, 256), 0);
    EXPECT_EQ(font.glyph_count, 2);
    EXPECT_EQ(font.glyph_size, 21);
    EXPECT_EQ(font.glyph_data, buffer);
    EXPECT_EQ(font.space_x, 1);
    EXPECT_EQ(font.space_y, 3);
    EXPECT_EQ(font.margin_left, 0);
    EXPECT_EQ(font.limit_right, 637);
    EXPECT_EQ(font.colour_offset, 0);
    EXPECT_EQ(font.colour_base, 0xCC) << "the loader leaves the colour base unset";
    EXPECT_EQ(std::memcmp(buffer, f.glyphs.data(), 42), 0) << "the count byte is overwritten";
    EXPECT_EQ(first_touched(42), kBufferBytes) << "nothing after the glyph pixels is read";
    EXPECT_TRUE(all_files_closed());
}

TEST_F(FontLoadTest, MissingFileGives255AndChangesNothing) {
    Font other{};
    current_font = &other;
    const Font before = font;

    EXPECT_EQ(font_load("NOFONT.FNT", &font, buffer), FONT_NOT_OPENED);
    EXPECT_EQ(current_font, &other);
    // Field by field: a copy need not keep the padding between them.
    const auto fields = [](const Font& f) {
        return std::tuple(f.glyph_width, f.glyph_height, std::string(f.char_map, f.char_map + 256),
                          f.glyph_data, f.glyph_size, f.space_x, f.space_y, f.margin_left,
                          f.limit_right, f.colour_base, f.colour_offset, f.glyph_count);
    };
    EXPECT_TRUE(fields(font) == fields(before));
    EXPECT_EQ(first_touched(0), kBufferBytes);
}

TEST_F(FontLoadTest, ShortFileLoadsWhatItHas) {
    FontFile f;
    f.map['A'] = 1;
    f.map['B'] = 2;
    f.glyphs.assign(30, 0x07); // glyph 1 whole, 9 bytes of glyph 2
    write_file("SHORT.FNT", file_bytes(f));

    ASSERT_EQ(font_load("SHORT.FNT", &font, buffer), FONT_LOADED);
    EXPECT_EQ(current_font, &font);
    EXPECT_EQ(font.glyph_count, 2);
    EXPECT_EQ(font.limit_right, 637);
    EXPECT_EQ(first_touched(0), 0u);
    EXPECT_EQ(first_touched(30), kBufferBytes) << "the rest of glyph 2 keeps what the buffer held";
    EXPECT_TRUE(all_files_closed());
}

// A file that ends inside its header leaves 0 in the fields it does not
// reach, whatever the record and the buffer held (here CCh and EEh, as
// memory on a PC holds anything).
TEST_F(FontLoadTest, HeaderCutShortReadsZerosForWhatIsMissing) {
    FontFile f;
    f.map['A'] = 1;
    const std::vector<uint8_t> whole = file_bytes(f);
    struct Cut {
        size_t bytes;
        uint16_t result, width, height;
    };
    const Cut cuts[] = {
        {0, FONT_ZERO_SIZE, 0, 0},
        {2, FONT_ZERO_SIZE, 3, 0},
        {4, FONT_LOADED, 3, 7},    // no glyphs, an empty map
        {260, FONT_BAD_MAP, 3, 7}, // 'A' names glyph 1 of none
    };
    for (const Cut& c : cuts) {
        SCOPED_TRACE(c.bytes);
        std::memset(&font, 0xCC, sizeof font);
        std::memset(buffer, kUntouched, sizeof buffer);
        write_file("CUT.FNT", std::vector<uint8_t>(whole.begin(), whole.begin() + c.bytes));
        EXPECT_EQ(font_load("CUT.FNT", &font, buffer), c.result);
        EXPECT_EQ(font.glyph_width, c.width);
        EXPECT_EQ(font.glyph_height, c.height);
        EXPECT_EQ(font.glyph_count, 0);
        EXPECT_EQ(font.char_map['A'], c.bytes > 'A' + 4 ? 1 : 0);
        EXPECT_TRUE(all_files_closed());
    }
}

struct HeaderCase {
    const char* what;
    uint16_t width, height;
    uint8_t count;
    uint8_t highest_map_entry;
    uint16_t result;
};

// Each damaged header is refused before any glyph byte reaches the buffer;
// the sizes at the block's edge still load.
TEST_F(FontLoadTest, DamagedHeadersAreRefusedBeforeTheGlyphRead) {
    const HeaderCase cases[] = {
        {"width 0", 0, 7, 2, 2, FONT_ZERO_SIZE},
        {"height 0", 3, 0, 2, 2, FONT_ZERO_SIZE},
        {"95 glyphs of 3x7 fill 1995 bytes", 3, 7, 95, 95, FONT_LOADED},
        {"100 glyphs of 5x4 fill the block exactly", 5, 4, 100, 100, FONT_LOADED},
        {"96 glyphs of 3x7 need 2016 bytes", 3, 7, 96, 96, FONT_TOO_LARGE},
        {"64 glyphs of 16x64: 65536 bytes, 0 in 16 bits", 16, 64, 64, 1, FONT_TOO_LARGE},
        {"256x256 glyph: size 0 in 16 bits", 256, 256, 1, 1, FONT_TOO_LARGE},
        {"map names glyph 3 of 2", 3, 7, 2, 3, FONT_BAD_MAP},
        {"map names a glyph of an empty font", 3, 7, 0, 1, FONT_BAD_MAP},
    };
    for (const HeaderCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::memset(buffer, kUntouched, sizeof buffer);
        current_font = nullptr;
        FontFile f;
        f.width = c.width;
        f.height = c.height;
        f.count = c.count;
        f.map['a'] = 1;
        f.map['z'] = c.highest_map_entry;
        f.glyphs.assign(kBufferBytes + 10, 0x11);
        write_file("CASE.FNT", file_bytes(f));

        EXPECT_EQ(font_load("CASE.FNT", &font, buffer), c.result);
        EXPECT_EQ(current_font, &font);
        EXPECT_EQ(font.glyph_width, c.width);
        EXPECT_EQ(font.glyph_height, c.height);
        EXPECT_EQ(font.glyph_count, c.count);
        EXPECT_EQ(font.char_map['z'], c.highest_map_entry);
        EXPECT_TRUE(all_files_closed());
        const size_t glyph_bytes = c.result == FONT_LOADED ? size_t{c.count} * c.width * c.height
                                                           : 1; // the count byte only
        EXPECT_EQ(first_touched(glyph_bytes), kBufferBytes);
    }
}

} // namespace
