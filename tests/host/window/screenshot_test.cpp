// The window's screenshots: their numbered names and the pixel aspect they
// record.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "host/window/window.h"
#include "tests/support/program_run.h"

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own, since gtest builds a new fixture per test; numbers
// left by one test cannot reach another. The scratch member must stay declared before folder,
// which is initialised from its path.
class ScreenshotFolder : public testing::Test {
  protected:
    // The temporary stream closes at the end of the statement, so the file is there for the next
    // call. Its content is no PNG: the numbering has to go by names alone.
    void touch(const std::string& name) { std::ofstream(folder / name) << "x"; }
    std::string next() { return fs::path(host::next_screenshot_path(folder.string())).filename(); }
    testing_support::ScratchDir scratch{"vellumark-shots"};
    const fs::path folder = scratch.path();
};

// The next number is one above the highest, and gaps stay open: with 0001 and 0007 present it is
// 0008, not 0002.
TEST_F(ScreenshotFolder, NumbersFollowTheHighestPresent) {
    EXPECT_EQ(next(), "vellumark-0001.png");
    touch("vellumark-0001.png");
    EXPECT_EQ(next(), "vellumark-0002.png");
    touch("vellumark-0007.png");
    // Names that are not screenshots of this form do not count.
    for (const char* other : {"vellumark-12.png", "vellumark-00a9.png", "vellumark-0099.jpg",
                              "other-0500.png", "vellumark-0300.png.txt"})
        touch(other);
    // Each of the stray names would raise the number if it counted: 0300 would lead to 0301, and
    // even 12 to 0013.
    EXPECT_EQ(next(), "vellumark-0008.png");
    touch("vellumark-9999.png");
    // Four digits are a minimum width, not a limit. Past 9999 the numbers must be compared as
    // numbers, since as text 10000 sorts before 9999 and would be handed out again.
    EXPECT_EQ(next(), "vellumark-10000.png");
    touch("vellumark-10000.png");
    EXPECT_EQ(next(), "vellumark-10001.png");
}

// A folder that does not exist yet counts as empty instead of failing, so a first screenshot can
// get its name before the folder is made.
TEST_F(ScreenshotFolder, AMissingFolderStartsAtOne) {
    EXPECT_EQ(fs::path(host::next_screenshot_path((folder / "none").string())).filename(),
              "vellumark-0001.png");
}

// The default folder, as xdg-user-dir finds the pictures folder, in a
// home made for each case.
TEST_F(ScreenshotFolder, GoToVellumarkInThePicturesFolderOfTheDesktop) {
    const std::string home = (folder / "home").string();
    const std::string config = home + "/.config";
    fs::create_directories(config);
    // Without user-dirs.dirs or ~/Pictures: the home folder.
    EXPECT_EQ(host::default_screenshot_folder(home, ""), home + "/Vellumark");
    // Made only after the check above, which needs it absent. From here on it is the fallback for
    // each case whose user-dirs.dirs gives no usable entry.
    fs::create_directories(home + "/Pictures");
    EXPECT_EQ(host::default_screenshot_folder(home, ""), home + "/Pictures/Vellumark");
    // user-dirs.dirs: $HOME/..., an absolute path; other forms are ignored.
    struct Case {
        const char* lines;
        std::string expected;
    };
    // The folder an entry names need not exist: Bilder is never created here and is still taken.
    // An entry that is just $HOME/ means the home folder itself, without a doubled slash.
    const Case cases[] = {
        {"# a comment\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\nXDG_PICTURES_DIR=\"$HOME/Bilder\"\n",
         home + "/Bilder/Vellumark"},
        {"XDG_PICTURES_DIR=\"/srv/pictures\"\n", "/srv/pictures/Vellumark"},
        {"XDG_PICTURES_DIR=\"$HOME/\"\n", home + "/Vellumark"},
        {"XDG_PICTURES_DIR=\"relative\"\n", home + "/Pictures/Vellumark"},
        {"XDG_PICTURES_DIR=\"/\"\n", home + "/Pictures/Vellumark"},
        {"XDG_MUSIC_DIR=\"$HOME/Music\"\n", home + "/Pictures/Vellumark"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines);
        // Opening the stream truncates the file, so each case replaces the lines of the one
        // before.
        std::ofstream(config + "/user-dirs.dirs") << c.lines;
        EXPECT_EQ(host::default_screenshot_folder(home, ""), c.expected);
    }
    // XDG_CONFIG_HOME names where user-dirs.dirs is.
    const std::string other = (folder / "config").string();
    fs::create_directories(other);
    std::ofstream(other + "/user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n";
    // The file in ~/.config still has the last case's lines, without a pictures entry, and would
    // lead to Pictures; Fotos can only come from the other folder.
    EXPECT_EQ(host::default_screenshot_folder(home, other), home + "/Fotos/Vellumark");
    // Never the root folder, nor a folder relative to wherever it started.
    for (const char* no_home : {"", "/", "//", "relative/home"})
        EXPECT_EQ(host::default_screenshot_folder(no_home, ""), "") << no_home;
}

TEST_F(ScreenshotFolder, OneThatCannotBeWrittenIsNamedWithTheWayToAnother) {
    platform::Machine machine;
    const host::TextLook look{9, true, false};
    touch("file");
    // A path below a regular file cannot be created by any user, whereas a folder without write
    // permission would not stop a test that runs as root.
    const std::string below_file = (folder / "file/shots").string();
    EXPECT_EQ(host::save_screenshot(machine, look, host::Aspect::square, below_file),
              "cannot write screenshots into " + below_file +
                  ": choose another with --screenshot-dir FOLDER");
    EXPECT_EQ(host::save_screenshot(machine, look, host::Aspect::square, ""),
              "no folder for screenshots: choose one with --screenshot-dir FOLDER");
}

// x to y is the width to height of one pixel, in lowest terms. At 4:3 it is 4 * lines to 3 *
// columns: 720x400 gives 1600 to 2160, so 20 to 27.
struct AspectCase {
    host::Size frame;
    host::Aspect aspect;
    int x, y;
};

TEST(WindowScreenshot, PixelAspectOfEachMode) {
    const AspectCase cases[] = {
        {{640, 400}, host::Aspect::four_by_three, 5, 6},
        {{640, 480}, host::Aspect::four_by_three, 1, 1},
        {{720, 400}, host::Aspect::four_by_three, 20, 27},
        {{640, 400}, host::Aspect::square, 1, 1},
        {{720, 400}, host::Aspect::square, 1, 1},
    };
    for (const AspectCase& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.w << "x" << c.frame.h);
        int x = 0, y = 0;
        host::screenshot_aspect(c.frame, c.aspect, &x, &y);
        EXPECT_EQ(x, c.x);
        EXPECT_EQ(y, c.y);
    }
}

TEST_F(ScreenshotFolder, TheFileRecordsPixelsTallerThanWide) {
    host::Frame frame;
    frame.width = 640;
    frame.height = 400;
    frame.pixels.assign(640 * 400, 0xFF000000u);
    int ax = 0, ay = 0;
    host::screenshot_aspect({640, 400}, host::Aspect::four_by_three, &ax, &ay);
    const std::string path = (folder / "shot.png").string();
    ASSERT_TRUE(host::write_png(path, frame, ax, ay));

    // The file is read back with libpng directly, so that the check does not rest on the host's
    // own code.
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // libpng reports errors by jumping back here with a nonzero value, which fails the assertion.
    // It must be set before the first read call.
    ASSERT_FALSE(setjmp(png_jmpbuf(png)));
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 per_x = 0, per_y = 0;
    int unit = -1;
    // Returns 0 when the file has no pHYs chunk, so a missing aspect fails here and not as a wrong
    // number below.
    ASSERT_TRUE(png_get_pHYs(png, info, &per_x, &per_y, &unit));
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    // Pixels per unit: fewer fit across than down, so each is 5 wide, 6 high.
    EXPECT_EQ(unit, PNG_RESOLUTION_UNKNOWN);
    EXPECT_EQ(per_x, 6u);
    EXPECT_EQ(per_y, 5u);
}

TEST(WindowScreenshot, LinesStretchByTheShareOfEachLineTheyCover) {
    // Five grey lines to six: 5/6 of a line each, so the first and the last
    // lie within one line and the others mix two.
    host::Frame frame;
    frame.width = 2;
    frame.height = 5;
    // The multiplication copies the level into the three colour bytes; levels up to 255 cannot
    // carry into the opaque top byte.
    for (uint32_t level : {0u, 50u, 100u, 150u, 200u})
        for (int x = 0; x < 2; ++x) frame.pixels.push_back(0xFF000000u | level * 0x010101u);
    const host::Frame out = host::stretched_lines(frame, 6);
    ASSERT_EQ(out.width, 2);
    ASSERT_EQ(out.height, 6);
    const uint32_t expected[] = {0, 40, 80, 120, 160, 200};
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 2; ++x)
            EXPECT_EQ(out.pixels[y * 2 + x], 0xFF000000u | expected[y] * 0x010101u)
                << "line " << y << ", column " << x;
}

// The width and height of a PNG file, or 0 x 0.
host::Size png_size(const fs::path& path) {
    std::FILE* file = std::fopen(path.c_str(), "rb");
    // A file that is missing yields a size that matches no screenshot, so the caller's comparison
    // fails with both sizes printed.
    if (!file) return {};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    host::Size size;
    // A libpng error jumps back here with a nonzero value and skips the block, so the cleanup
    // below runs either way.
    if (!setjmp(png_jmpbuf(png))) {
        png_init_io(png, file);
        png_read_info(png, info);
        size = {static_cast<int>(png_get_image_width(png, info)),
                static_cast<int>(png_get_image_height(png, info))};
    }
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return size;
}

TEST_F(ScreenshotFolder, TheFourByThreeSettingSavesACorrectedCopyBeside) {
    platform::Machine machine; // text mode: 720x400, shown at 720x540
    const host::TextLook look{9, true, false};
    const std::string shots = (folder / "screenshots").string();
    EXPECT_EQ(host::save_screenshot(machine, look, host::Aspect::four_by_three, shots),
              "saved " + shots + "/vellumark-0001.png and its 4:3 copy");
    // The parentheses keep the macro from splitting its arguments at the comma inside the braces.
    EXPECT_EQ(png_size(folder / "screenshots/vellumark-0001.png"), (host::Size{720, 400}));
    // The copy keeps the 720 columns and stretches the lines to 720 * 3 / 4 = 540, the 27 to 20
    // that the pixel aspect of this mode asks for.
    EXPECT_EQ(png_size(folder / "screenshots/vellumark-0001-4x3.png"), (host::Size{720, 540}));
    // The copy does not count in the numbering; square pixels need none.
    EXPECT_EQ(host::save_screenshot(machine, look, host::Aspect::square, shots),
              "saved " + shots + "/vellumark-0002.png");
    EXPECT_FALSE(fs::exists(folder / "screenshots/vellumark-0002-4x3.png"));
}

} // namespace
