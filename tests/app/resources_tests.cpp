// Start-up's data files: the order of loading, every failure message with its
// status, memory failures through small heaps, short files and the refusal of
// damaged ones, and the palette and head-picture stages.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <vector>

#include "app/app.h"
#include "gfx/vorq.h"
#include "tests/app/script_run.h"
#include "tests/support/program_globals.h"
#include "tests/support/test_machine.h"
#include "ui/ui.h"

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<uint8_t>;

// SetUp copies these five into each test's own DATA folder. A data file that start-up begins to
// read has to be added here, or the tests would meet it as missing.
const char* const kFiles[] = {"FONT37.FNT", "ANGER.DAT", "MOUSE.DAT", "BUTTON3S.DAT",
                              "BUTTON3M.DAT"};

// Binary mode keeps every byte as stored. A file that cannot be opened gives an empty vector
// rather than an error, so callers that index into the result rely on the file being there.
Bytes read_file(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
}

// Low byte first: the bytes 102, 0 give 102 + 0 * 256 = 102. Both `at` and `at + 1` must lie
// inside `b`, as nothing checks them.
uint32_t word(const Bytes& b, size_t at) {
    return b[at] | b[at + 1] << 8;
}

// Gives each test a private copy of the data files, so it can delete, shorten or alter them
// without touching the build tree.
class ResourcesTest : public testing_support::MachineTest {
  protected:
    fs::path dir;

    void SetUp() override {
        MachineTest::SetUp();
        // The loaders fill globals such as head_picture and pointer_images, which outlive a single
        // test when several run in one process.
        testing_support::reset_program_globals();
        // The process id keeps parallel runs apart, the test name keeps apart the tests within one
        // process.
        dir = fs::temp_directory_path() /
              ("vellumark-resources-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A leftover folder of the same name would make copy_file below fail, since by default it
        // refuses to overwrite.
        fs::remove_all(dir);
        fs::create_directories(dir / "DATA");
        for (const char* f : kFiles)
            fs::copy_file(fs::path(app_test::build_root()) / "DATA" / f, dir / "DATA" / f);
        // The program names its files relative to the current directory, as in DATA\MOUSE.DAT, so
        // this is what leads it to the copies.
        machine.dos.current_directory = dir.string();
        machine.dos.stdout_is_console = false; // the messages land in host.stdout_bytes
    }
    void TearDown() override { fs::remove_all(dir); }

    // Reads the copy as it stands now: after write() it gives the altered bytes, so a test takes
    // the good ones first.
    Bytes file(const char* name) const { return read_file(dir / "DATA" / name); }
    // Opening truncates, so a shorter version leaves no old tail. The temporary stream closes at
    // the end of the statement, which puts the bytes on disk before load() runs.
    void write(const char* name, const Bytes& bytes) const {
        std::ofstream(dir / "DATA" / name, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
    }
    void remove(const char* name) const { fs::remove(dir / "DATA" / name); }

    // Runs the loading stages; gives the exit status, or -1 when they all
    // succeeded.
    int load() {
        return testing_support::run_to_exit(host, [] { load_resources(); });
    }
    // DOS standard output writes each newline as CR LF.
    static std::string dos(const std::string& text) {
        // "\nERROR: x\n" becomes "\r\nERROR: x\r\n"; the expected messages can thus be written
        // with plain newlines.
        std::string out;
        for (char c : text) {
            if (c == '\n') out += '\r';
            out += c;
        }
        return out;
    }
};

TEST_F(ResourcesTest, GoodFilesLoadIntoTheirSets) {
    ASSERT_EQ(load(), -1) << host.stdout_bytes;
    EXPECT_EQ(host.stdout_bytes, "");
    const Bytes head = file("ANGER.DAT"), mouse = file("MOUSE.DAT");
    // The header's sizes are 16-bit, but the low bytes at 0 and 2 are enough here because both
    // sizes are below 256.
    EXPECT_EQ(head_picture.width, head[0]);
    EXPECT_EQ(head_picture.height, head[2]);
    // The pixels start at 772: 4 bytes of sizes, then 768 bytes of palette, 256 entries of 3.
    EXPECT_EQ(0, std::memcmp(head_picture.image, &head[772], head[0] * head[2]));
    EXPECT_EQ(pointer_images.count, mouse[4]);
    // Image 1 follows the 5-byte header and the 81 bytes of image 0, a 9 x 9 picture.
    EXPECT_EQ(0, std::memcmp(pointer_images.images[1], &mouse[5 + 81], 81));
    EXPECT_EQ(small_button_images.count, 22);
    EXPECT_EQ(medium_button_images.count, 46);
    EXPECT_EQ(medium_button_images.width, 15);
}

// Each file missing in turn: its message alone, with its status, and the
// files before it were opened first.
TEST_F(ResourcesTest, AMissingFileStopsStartUpWithItsMessage) {
    struct Case {
        const char* file;
        const char* message;
        int status;
    };
    const Case cases[] = {
        {"FONT37.FNT", "ERROR: Couldn't open DATA\\FONT37.FNT\n", 1},
        {"ANGER.DAT", "\nERROR: Couldn't open DATA\\ANGER.DAT !\n", 2},
        {"MOUSE.DAT", "\nERROR: Couldn't open DATA\\MOUSE.DAT !\n", 2},
        {"BUTTON3S.DAT", "\nERROR: Couldn't open DATA\\BUTTON3S.DAT !\n", 2},
        {"BUTTON3M.DAT", "\nERROR: Couldn't open DATA\\BUTTON3M.DAT !\n", 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        // Saved before the removal and written back at the end of the round, so that one file
        // alone is missing in each case.
        const Bytes saved = file(c.file);
        remove(c.file);
        // Output piles up over the runs of one test; without this the second case would also see
        // the first one's message.
        host.stdout_bytes.clear();
        EXPECT_EQ(load(), c.status);
        EXPECT_EQ(host.stdout_bytes, dos(c.message));
        write(c.file, saved);
    }
}

TEST_F(ResourcesTest, WithoutTheDataFolderOnlyTheFontIsReported) {
    fs::remove_all(dir / "DATA");
    EXPECT_EQ(load(), 1);
    EXPECT_EQ(host.stdout_bytes, dos("ERROR: Couldn't open DATA\\FONT37.FNT\n"));
}

// Both missing files would give status 2, so it is the name in the message that shows MOUSE.DAT is
// tried before BUTTON3S.DAT.
TEST_F(ResourcesTest, MessagesFollowTheOrderOfLoading) {
    remove("MOUSE.DAT");
    remove("BUTTON3S.DAT");
    EXPECT_EQ(load(), 2);
    EXPECT_EQ(host.stdout_bytes, dos("\nERROR: Couldn't open DATA\\MOUSE.DAT !\n"));
}

// Heaps one byte short of each allocation in turn; the figure printed is
// what the heap has left.
TEST_F(ResourcesTest, MemoryFailuresPrintTheFreeFigures) {
    const Bytes head = file("ANGER.DAT");
    const uint32_t head_size = head[0] * head[2];
    const uint32_t font = sizeof(Font), glyphs = FONT_GLYPH_BLOCK, pointer = 9 * 9;
    const uint32_t small = 10 * 10, medium = 15 * 15;
    struct Case {
        const char* what;
        uint32_t near_heap, far_heap;
        std::string message;
    };
    const uint32_t big = 1u << 20;
    // Font and pointer images come from the near heap, head picture and buttons from the far one.
    // Each size is the sum of the allocations up to the failing one, less 1. For the second
    // pointer image, font + glyphs + 2 * 81 - 1 leaves 80 once the first image is taken, and 80 is
    // printed.
    const Case cases[] = {
        {"font record", font - 1, big,
         "ERROR: Not enough mem for system-font-map: " + std::to_string(font - 1) + "\n"},
        {"glyph block", font + glyphs - 1, big,
         "ERROR: Not enough mem for system-font-data: " + std::to_string(glyphs - 1) + "\n"},
        {"head picture", big, head_size - 1,
         "\nERROR: Head - Not enough mem: " + std::to_string(head_size - 1) + " " +
             std::to_string(head_size) + "\n"},
        {"second pointer image", font + glyphs + 2 * pointer - 1, big,
         "\nERROR: Mouse - Not enough mem: " + std::to_string(pointer - 1) + "\n"},
        {"last small button", big, head_size + 22 * small - 1,
         "\nERROR: BS - Not enough mem: " + std::to_string(small - 1) + "\n"},
        {"first medium button", big, head_size + 22 * small + medium - 1,
         "\nERROR: BM - Not enough mem: " + std::to_string(medium - 1) + "\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // `big` stands for ample room, but the near heap is held to 65,535 bytes. Both heaps are
        // reset in each round because the expected figures count from an empty heap.
        machine.near_heap.reset(c.near_heap > 0xFFFF ? 0xFFFF : c.near_heap);
        machine.far_heap.reset(c.far_heap);
        host.stdout_bytes.clear();
        // Running out of memory gives status 1 for the picture files too, unlike their open
        // failures, which give 2.
        EXPECT_EQ(load(), 1);
        EXPECT_EQ(host.stdout_bytes, dos(c.message));
    }
}

TEST_F(ResourcesTest, FilesThatEndEarlyLoadWithTheMissingBytesFilled) {
    // The trimmed vectors serve twice: as the files written below and as the expected values of
    // the bytes that remain.
    Bytes head = file("ANGER.DAT"), small = file("BUTTON3S.DAT"), mouse = file("MOUSE.DAT");
    head.resize(772 + 10);      // ten pixels of the picture
    small.resize(5 + 100 + 50); // one image and half of the next
    mouse.resize(5 + 81 + 40);  // one image and part of the second
    write("ANGER.DAT", head);
    write("BUTTON3S.DAT", small);
    write("MOUSE.DAT", mouse);
    ASSERT_EQ(load(), -1) << host.stdout_bytes;
    // 772 + 9 = 781 is the last pixel left in the file; the next one is filled in.
    EXPECT_EQ(head_picture.image[9], head[781]);
    EXPECT_EQ(head_picture.image[10], 255); // the end-of-file value's low byte
    EXPECT_EQ(small_button_images.images[1][49], small[5 + 100 + 49]);
    EXPECT_EQ(small_button_images.images[1][50], 255);
    // The count byte still says 22, so even an image with no bytes in the file is loaded and
    // filled to its last pixel.
    EXPECT_EQ(small_button_images.images[21][99], 255);
    EXPECT_EQ(pointer_images.images[1][39], mouse[5 + 81 + 39]);
    EXPECT_EQ(pointer_images.images[1][40], 0); // transparent
}

// Damaged files are refused before anything is drawn: one message naming
// the file and the fault, status 2 for a picture file and 1 for the font.
TEST_F(ResourcesTest, DamagedFilesAreRefused) {
    struct Case {
        const char* file;
        // Alters a good copy in memory, which the loop then writes out.
        std::function<void(Bytes&)> damage;
        const char* message;
        int status;
    };
    // The count cases sit one step outside each limit: 2 to 4 pointer images, 22 to 24 small
    // buttons, exactly 46 medium ones. A font width of 4 needs 4 * 7 * 94 = 2632 bytes, over the
    // 2000 allowed, where 3 * 7 * 94 = 1974 fits. The font's map starts at byte 4 and is indexed
    // by character code, hence 4 + 'A'.
    const std::vector<Case> cases = {
        {"MOUSE.DAT", [](Bytes& b) { b[4] = 5; },
         "\nERROR: DATA\\MOUSE.DAT is damaged: 5 images, at most 4 !\n", 2},
        {"MOUSE.DAT", [](Bytes& b) { b[4] = 1; },
         "\nERROR: DATA\\MOUSE.DAT is damaged: 1 images, at least 2 !\n", 2},
        {"MOUSE.DAT", [](Bytes& b) { b[0] = 10; },
         "\nERROR: DATA\\MOUSE.DAT is damaged: images of 10 x 9 pixels, at most 81 bytes and not "
         "empty !\n",
         2},
        {"MOUSE.DAT", [](Bytes& b) { b[2] = 0; },
         "\nERROR: DATA\\MOUSE.DAT is damaged: images of 9 x 0 pixels, at most 81 bytes and not "
         "empty !\n",
         2},
        {"MOUSE.DAT", [](Bytes& b) { b.resize(4); },
         "\nERROR: DATA\\MOUSE.DAT is damaged: the image count is missing !\n", 2},
        {"BUTTON3S.DAT", [](Bytes& b) { b[4] = 25; },
         "\nERROR: DATA\\BUTTON3S.DAT is damaged: 25 images, at most 24 !\n", 2},
        {"BUTTON3S.DAT", [](Bytes& b) { b[4] = 21; },
         "\nERROR: DATA\\BUTTON3S.DAT is damaged: 21 images, at least 22 !\n", 2},
        {"BUTTON3M.DAT", [](Bytes& b) { b[4] = 47; },
         "\nERROR: DATA\\BUTTON3M.DAT is damaged: 47 images, at most 46 !\n", 2},
        {"BUTTON3M.DAT", [](Bytes& b) { b[4] = 45; },
         "\nERROR: DATA\\BUTTON3M.DAT is damaged: 45 images, at least 46 !\n", 2},
        {"ANGER.DAT", [](Bytes& b) { b[0] = 151; },
         "\nERROR: DATA\\ANGER.DAT is damaged: a picture of 151 x 102 pixels does not fit the "
         "frame window !\n",
         2},
        {"FONT37.FNT", [](Bytes& b) { b[0] = 0; },
         "ERROR: DATA\\FONT37.FNT is damaged: glyphs of 0 x 7 pixels\n", 1},
        {"FONT37.FNT", [](Bytes& b) { b[0] = 4; },
         "ERROR: DATA\\FONT37.FNT is damaged: 2632 bytes of glyphs, at most 2000\n", 1},
        {"FONT37.FNT", [](Bytes& b) { b[4 + 'A'] = 95; },
         "ERROR: DATA\\FONT37.FNT is damaged: the map names glyphs beyond its 94\n", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        const Bytes good = file(c.file);
        // The expected text for ANGER.DAT spells out 102, so a picture of another height stops
        // here with a clear reason instead of a puzzling text mismatch.
        ASSERT_EQ(word(file("ANGER.DAT"), 2), 102u) << "the case table knows the picture's height";
        Bytes bad = good;
        c.damage(bad);
        write(c.file, bad);
        host.stdout_bytes.clear();
        EXPECT_EQ(load(), c.status);
        EXPECT_EQ(host.stdout_bytes, dos(c.message));
        // Several cases damage the same file, and each must start from the good one.
        write(c.file, good);
    }
}

// The palette after the mode set and the head picture after the screen:
// entries 0..19 from the picture's palette and the five UI colours, the rest
// as the mode set left them; the picture at (490, 95).
TEST_F(ResourcesTest, PaletteAndHeadPictureStages) {
    ASSERT_EQ(load(), -1) << host.stdout_bytes;
    // The mode set comes first because it fills the palette with the defaults that entries 20..250
    // are compared with below.
    set_graphics_mode(5, 0, 0);
    load_palette();
    show_head_picture();
    const Bytes head = file("ANGER.DAT");
    const uint8_t* dac = machine.vga.dac.rgb;
    // 60 bytes are the 20 entries 0..19, three bytes each.
    EXPECT_EQ(0, std::memcmp(dac, &head[4], 60));
    EXPECT_EQ(0, std::memcmp(dac + 60, platform::default_vga_palette + 60, (251 - 20) * 3));
    // Five red, green, blue triples for entries 251..255; 251 * 3 + 15 = 768 ends exactly at the
    // table's end.
    const uint8_t ui[15] = {3, 16, 28, 42, 42, 42, 0, 12, 12, 0, 25, 25, 0, 38, 38};
    EXPECT_EQ(0, std::memcmp(dac + 251 * 3, ui, 15));
    const int w = head[0], h = head[2];
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            ASSERT_EQ(pixel(490 + x, 95 + y), head[772 + y * w + x]) << x << ", " << y;
    // The columns just left and right of the picture stay 0, which catches a copy that is shifted
    // or too wide.
    EXPECT_EQ(pixel(489, 95), 0);
    EXPECT_EQ(pixel(490 + w, 95), 0);
}

} // namespace
