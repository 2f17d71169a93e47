// Whole screens against committed pictures: the editor after start-up, and
// the screen at the end of the tour in docs/tour.script. Each picture is an
// indexed 640x400 PNG whose palette is the DAC, so a diff viewer shows a
// change, and every pixel and every DAC entry counts. To take new pictures
// after a change that is meant, see tests/app/README.md.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>
#include <string>

#include "tests/app/script_run.h"
#include "tools/palette.h"
#include "tools/png_io.h"

namespace {

namespace fs = std::filesystem;

constexpr int kWidth = 640, kHeight = 400;
constexpr uint32_t kPageBytes = kWidth / 4 * kHeight; // of each plane

const fs::path kGoldenDir = VELLUMARK_SOURCE_DIR "/tests/app/golden";

// Where a mismatch leaves the actual picture and the difference picture:
// the build tree, never the sources.
fs::path output_dir() {
    return fs::path(app_test::build_root()) / "tests" / "golden";
}

bool updating() {
    const char* update = std::getenv("VELLUMARK_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// The visible page of a dump as an indexed picture in the DAC's colours.
vtools::IndexedPng screen_picture(const app_test::VramDump& vram, const std::vector<uint8_t>& dac) {
    vtools::IndexedPng png;
    png.width = kWidth;
    png.height = kHeight;
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) png.pixels.push_back(vram.pixel(x, y));
    for (int i = 0; i < 256; ++i)
        png.palette.push_back({vtools::dac_to_8bit(dac[i * 3]), vtools::dac_to_8bit(dac[i * 3 + 1]),
                               vtools::dac_to_8bit(dac[i * 3 + 2])});
    return png;
}

std::string rgb(const vtools::IndexedPng& png, int index) {
    std::ostringstream s;
    const auto& c = png.palette[index];
    s << "(" << int(c[0]) << ", " << int(c[1]) << ", " << int(c[2]) << ")";
    return s.str();
}

std::string colour(const vtools::IndexedPng& png, int index) {
    return "index " + std::to_string(index) + " " + rgb(png, index);
}

// The expected picture dimmed to grey, every differing pixel in red, and a
// yellow box two pixels outside the differences, so that one stray pixel is
// found at a glance.
vtools::IndexedPng difference_picture(const vtools::IndexedPng& want,
                                      const vtools::IndexedPng& got) {
    constexpr uint8_t kBox = 254, kRed = 255;
    vtools::IndexedPng diff;
    diff.width = want.width;
    diff.height = want.height;
    for (int level = 0; level < kBox; ++level) {
        const uint8_t v = static_cast<uint8_t>(level / 3);
        diff.palette.push_back({v, v, v});
    }
    diff.palette.push_back({255, 255, 0});
    diff.palette.push_back({255, 0, 0});
    int x0 = kWidth, y0 = kHeight, x1 = -1, y1 = -1;
    for (size_t i = 0; i < want.pixels.size(); ++i) {
        const auto& c = want.palette[want.pixels[i]];
        // Grey levels 0..253 of the luminance.
        diff.pixels.push_back(static_cast<uint8_t>((c[0] * 3 + c[1] * 6 + c[2]) * 253 / 2550));
        if (want.pixels[i] == got.pixels[i]) continue;
        const int x = static_cast<int>(i % kWidth), y = static_cast<int>(i / kWidth);
        x0 = std::min(x0, x - 2), y0 = std::min(y0, y - 2);
        x1 = std::max(x1, x + 2), y1 = std::max(y1, y + 2);
    }
    auto put = [&](int x, int y, uint8_t index) {
        if (x >= 0 && x < kWidth && y >= 0 && y < kHeight) diff.pixels[y * kWidth + x] = index;
    };
    for (int x = x0; x <= x1; ++x) put(x, y0, kBox), put(x, y1, kBox);
    for (int y = y0; y <= y1; ++y) put(x0, y, kBox), put(x1, y, kBox);
    for (size_t i = 0; i < want.pixels.size(); ++i)
        if (want.pixels[i] != got.pixels[i]) diff.pixels[i] = kRed;
    return diff;
}

// Compares the run's screen with the committed picture `name`.png; on a
// mismatch reports the first differing pixel with both colours, the count,
// and where the actual and difference pictures are.
void expect_screen(const std::string& name, const app_test::ScriptRun& run) {
    const app_test::VramDump vram = app_test::read_vram(run.path("screen.vram"));
    const std::vector<uint8_t> dac = app_test::read_file(run.path("screen.dac"));
    ASSERT_TRUE(vram.complete()) << run.output;
    ASSERT_EQ(dac.size(), 768u);
    // Nothing is drawn behind the visible page.
    for (int plane = 0; plane < 4; ++plane)
        for (uint32_t offset = kPageBytes; offset < 65536; ++offset)
            ASSERT_EQ(vram.byte(plane, offset), 0)
                << "plane " << plane << " offset " << offset << ", behind the visible page";

    const vtools::IndexedPng got = screen_picture(vram, dac);
    const fs::path golden = kGoldenDir / (name + ".png");
    if (updating()) {
        fs::create_directories(kGoldenDir);
        vtools::write_png(golden.string(), got);
        std::printf("wrote %s\n", golden.c_str());
        return;
    }
    vtools::IndexedPng want;
    try {
        want = vtools::read_png(golden.string());
    } catch (const std::runtime_error& e) {
        FAIL() << e.what();
    }
    ASSERT_EQ(want.width, got.width);
    ASSERT_EQ(want.height, got.height);
    ASSERT_EQ(want.palette.size(), 256u) << golden;

    fs::create_directories(output_dir());
    const fs::path actual = output_dir() / (name + ".actual.png");
    const fs::path difference = output_dir() / (name + ".difference.png");
    fs::remove(actual);
    fs::remove(difference);
    size_t differing = 0, first = 0;
    for (size_t i = 0; i < got.pixels.size(); ++i)
        if (got.pixels[i] != want.pixels[i] && differing++ == 0) first = i;
    int palette_entries = 0;
    for (int i = 0; i < 256; ++i)
        if (got.palette[i] != want.palette[i] && palette_entries++ == 0)
            ADD_FAILURE() << "DAC entry " << i << " is " << rgb(got, i) << ", want "
                          << rgb(want, i);
    if (differing == 0 && palette_entries == 0) return;

    vtools::write_png(actual.string(), got);
    if (differing > 0) {
        vtools::write_png(difference.string(), difference_picture(want, got));
        ADD_FAILURE() << name << ": " << differing << " pixels differ; the first at ("
                      << first % kWidth << ", " << first / kWidth << ") is "
                      << colour(got, got.pixels[first]) << ", want "
                      << colour(want, want.pixels[first]) << "\n  expected: " << golden.string()
                      << "\n  actual:   " << actual.string()
                      << "\n  in red:   " << difference.string();
    } else {
        ADD_FAILURE() << name << ": " << palette_entries << " DAC entries differ"
                      << "\n  expected: " << golden.string() << "\n  actual:   " << actual.string();
    }
}

TEST(Golden, EditorScreenAfterStartUp) {
    app_test::Script script;
    script.line("key enter").passes(1).line("dump-vram screen.vram").line("dump-dac screen.dac");
    script.line("key esc");
    const app_test::ScriptRun run = app_test::run_script("golden", script);
    ASSERT_EQ(run.status, 0) << run.output;
    expect_screen("editor_screen", run);
}

// The tour as the user reads it, its captures left out, with the screen
// dumped where it ends in the editor.
TEST(Golden, ScreenAfterTheTour) {
    std::ifstream tour(VELLUMARK_SOURCE_DIR "/docs/tour.script");
    ASSERT_TRUE(tour) << "no docs/tour.script";
    app_test::Script script;
    bool ended = false;
    for (std::string line; std::getline(tour, line);) {
        if (line.rfind("capture ", 0) == 0) continue;
        if (line == "key esc") {
            script.line("dump-vram screen.vram").line("dump-dac screen.dac");
            ended = true;
        }
        script.line(line);
    }
    ASSERT_TRUE(ended) << "the tour does not end with key esc";
    const app_test::ScriptRun run = app_test::run_script("tour", script);
    ASSERT_EQ(run.status, 0) << run.output;
    expect_screen("tour_end", run);
}

} // namespace
