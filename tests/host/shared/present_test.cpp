// The conversions of the graphics screen into RGBA: every way this CPU has
// gives each pixel its DAC entry, on the editor's screen and on random
// planes and palettes; and rendering only the marked rows gives the frame
// that rendering everything gives.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <ostream>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "host/shared/present.h"
#include "tests/support/program_run.h"
#include "tests/support/test_machine.h"

namespace host {
// The path's name where a case names its parameter.
void PrintTo(ConvertPath path, std::ostream* out) {
    *out << convert_path_name(path);
}
} // namespace host

namespace {

using host::ConvertPath;

constexpr ConvertPath kPaths[] = {ConvertPath::plain, ConvertPath::avx2, ConvertPath::vbmi};

std::string hex(uint32_t v) {
    char text[16];
    std::snprintf(text, sizeof text, "%08X", v);
    return text;
}

// Every pixel against its DAC entry; the first difference, with both.
std::string first_difference(const std::vector<uint8_t>& src, const std::vector<uint32_t>& out,
                             const uint32_t dac[256]) {
    for (size_t i = 0; i < src.size(); ++i)
        if (out[i] != dac[src[i]])
            return "pixel " + std::to_string(i) + " (index " + std::to_string(src[i]) + "): got " +
                   hex(out[i]) + ", its DAC entry is " + hex(dac[src[i]]);
    return "";
}

// The AVX2 conversion's ways of converting blocks of several colours, each
// forced, whichever the conversion would choose for `src`.
void check_avx2_ways(const std::vector<uint8_t>& src, const uint32_t dac[256]) {
    using host::convert::Avx2Way;
    const auto pairs = std::make_unique<host::convert::PairTable>();
    host::convert::make_pairs(dac, pairs.get());
    const std::pair<Avx2Way, const char*> ways[] = {
        {Avx2Way::pairs, "AVX2 by pairs"},
        {Avx2Way::inserts_and_one_colour, "AVX2 by inserts, testing for one colour"},
        {Avx2Way::inserts, "AVX2 by inserts"}};
    for (const auto& [way, name] : ways) {
        SCOPED_TRACE(name);
        std::vector<uint32_t> out(src.size(), 0x12345678u);
        host::convert::avx2(src.data(), out.data(), src.size(), way, pairs.get(), dac);
        EXPECT_EQ(first_difference(src, out, dac), "");
    }
}

// One case for each conversion path, taken through the dispatch: a path
// this CPU lacks is skipped, so that the summary shows it.
class PresentTest : public ::testing::TestWithParam<ConvertPath> {
  protected:
    void SetUp() override {
        if (!host::set_convert_path(GetParam()))
            GTEST_SKIP() << "this CPU has no " << host::convert_path_name(GetParam());
    }
    void TearDown() override { host::set_convert_path(before_); }

    // Converts `src` by the path and, on the AVX2 path, by each of its own
    // ways, and checks every pixel.
    void check(const std::vector<uint8_t>& src, const uint32_t dac[256]) {
        if (GetParam() == ConvertPath::avx2) check_avx2_ways(src, dac);
        std::vector<uint32_t> out(src.size(), 0x12345678u);
        host::convert_pixels(src.data(), out.data(), src.size(), dac);
        EXPECT_EQ(first_difference(src, out, dac), "");
    }

  private:
    const ConvertPath before_ = host::convert_path();
};

INSTANTIATE_TEST_SUITE_P(Paths, PresentTest, ::testing::ValuesIn(kPaths),
                         [](const ::testing::TestParamInfo<ConvertPath>& info) {
                             return std::string(host::convert_path_name(info.param));
                         });

TEST_P(PresentTest, EveryWayGivesEachPixelItsDacEntryOnRandomPlanesAndPalettes) {
    std::mt19937 random(13);
    uint32_t dac[256];
    // Lengths that end inside a block of 32 and of 64; 64 and 68, one of
    // which ends with whole passes of 16 and blocks of 32 after the lead-in
    // of 0 or 4 pixels to a 32-byte boundary (reading ahead must stop
    // there); and a whole screen.
    for (size_t pixels :
         {size_t{1}, size_t{31}, size_t{64}, size_t{68}, size_t{1000 + 13}, size_t{640 * 400}}) {
        SCOPED_TRACE(pixels);
        for (bool opaque : {true, false}) {
            for (uint32_t& entry : dac) entry = random() | (opaque ? 0xFF000000u : 0);
            std::vector<uint8_t> src(pixels);
            for (uint8_t& b : src) b = static_cast<uint8_t>(random());
            check(src, dac);
        }
    }
}

TEST_P(PresentTest, EveryWayGivesEachPixelItsDacEntryOnBlocksOfOneColour) {
    // Blocks of 32 of one index, and blocks that differ in one byte only:
    // the first, the last, or one in the middle.
    uint32_t dac[256];
    for (int i = 0; i < 256; ++i) dac[i] = 0xFF000000u | static_cast<uint32_t>(i * 0x010305);
    std::vector<uint8_t> src(32 * 64, 7);
    for (int block = 0; block < 64; ++block) {
        const int odd_one = block % 4 == 0 ? 0 : block % 4 == 1 ? 31 : block % 4 == 2 ? 17 : -1;
        if (odd_one >= 0) src[block * 32 + odd_one] = static_cast<uint8_t>(200 + block);
        if (block >= 48) std::fill(src.begin() + block * 32, src.begin() + block * 32 + 32, 255);
    }
    check(src, dac);
}

TEST_P(PresentTest, EveryWayGivesEachPixelItsDacEntryOnTheEditorScreen) {
    testing_support::ProgramRun run;
    ASSERT_EQ(run.run("key enter\npasses 1\ndump-vram s.vram\ndump-dac s.dac\nkey esc\n", {},
                      testing_support::Data::all)
                  .status,
              0);
    const std::string planes = run.file("s.vram"), levels = run.file("s.dac");
    ASSERT_EQ(planes.size(), 4u * 65536u);
    ASSERT_EQ(levels.size(), 768u);
    // The dump holds plane after plane; the screen shows them interleaved.
    std::vector<uint8_t> src(640 * 400);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(planes[(i & 3) * 65536 + i / 4]);
    platform::Dac dac;
    for (int i = 0; i < 256; ++i) {
        const uint8_t c[3] = {static_cast<uint8_t>(levels[i * 3]),
                              static_cast<uint8_t>(levels[i * 3 + 1]),
                              static_cast<uint8_t>(levels[i * 3 + 2])};
        dac.set_entry(i, c);
    }
    check(src, dac.rgba);
}

TEST_P(PresentTest, TheTableOfPairsFollowsTheDac) {
    // A flat screen, as drawn screens are: every other block of 32 of one
    // index, the others of four. Converted under one DAC, then another: a
    // table of pairs left from the first would give the first's colours.
    std::vector<uint8_t> src(640 * 40);
    for (size_t i = 0; i < src.size(); ++i)
        src[i] = static_cast<uint8_t>(i / 32 % 2 ? 100 + i % 4 : 9);
    if (GetParam() == ConvertPath::avx2) {
        EXPECT_EQ(host::convert::avx2_way(src.data(), src.size()), host::convert::Avx2Way::pairs)
            << "this screen should take the table of pairs";
    }
    uint32_t dac[256];
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        for (int i = 0; i < 256; ++i)
            dac[i] = 0xFF000000u | (static_cast<uint32_t>(i) * seed * 0x9E3779u);
        check(src, dac);
    }
}

// ---- only the marked rows ---------------------------------------------------

class RenderRowsTest : public testing_support::MachineTest {
  protected:
    // Renders everything into one frame and the marked rows into `shown`;
    // gives the rows that render_rows says it changed.
    std::string render_both(host::Frame* shown, const host::TextLook& look = {}) {
        platform::DirtyRows rows = platform::take_dirty_rows(machine);
        host::render_rows(machine, look, &rows, shown);
        host::Frame whole;
        host::render(machine, look, &whole);
        EXPECT_EQ(shown->width, whole.width);
        EXPECT_EQ(shown->height, whole.height);
        for (size_t i = 0; i < whole.pixels.size() && i < shown->pixels.size(); ++i)
            if (shown->pixels[i] != whole.pixels[i]) {
                ADD_FAILURE() << "first difference at x " << i % whole.width << ", y "
                              << i / whole.width << ": " << hex(shown->pixels[i]) << " against "
                              << hex(whole.pixels[i]) << " when all is rendered";
                break;
            }
        std::string runs;
        int first = 0, end = 0;
        for (int from = 0; rows.next_run(from, whole.height, &first, &end); from = end)
            runs.append("[")
                .append(std::to_string(first))
                .append(",")
                .append(std::to_string(end))
                .append(")");
        return runs;
    }
};

TEST_F(RenderRowsTest, GraphicsRowsThatStoresReachedAreRenderedAndNoOthersChange) {
    enter_planar_mode();
    host::Frame shown;
    EXPECT_EQ(render_both(&shown), "[0,400)") << "a new frame is rendered whole";
    platform::a000_store8(160 * 37 + 5, 3);
    platform::a000_fill32(160 * 300, 0x09090909, 80);
    EXPECT_EQ(render_both(&shown), "[37,38)[300,302)");
    EXPECT_EQ(render_both(&shown), "");
    platform::out8(0x3C8, 3);
    for (int c = 0; c < 3; ++c) platform::out8(0x3C9, 63);
    EXPECT_EQ(render_both(&shown), "[0,400)") << "a DAC entry changes every row";
}

TEST_F(RenderRowsTest, TextRowsAreRenderedWholeAndTheirLinesNamed) {
    host::Frame shown;
    EXPECT_EQ(render_both(&shown), "[0,400)");
    platform::b800_store8(160 * 3 + 10, 'A');
    platform::b800_store8(160 * 24 + 1, 0x1F);
    EXPECT_EQ(render_both(&shown), "[48,64)[384,400)");
    EXPECT_EQ(render_both(&shown), "");
}

} // namespace
