// DOS file names against a host folder, the handle services and the
// runtime's buffered streams.
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

namespace fs = std::filesystem;

constexpr char kFontBytes[] = "FONT37 glyph bytes";
constexpr char kAngerBytes[] = "ANGER head picture";

class DosFilesTest : public testing_support::MachineTest {
  protected:
    fs::path root, cwd;

    void SetUp() override {
        MachineTest::SetUp();
        std::string pattern = (fs::temp_directory_path() / "vellumark-dos-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        root = pattern;
        cwd = root / "run";
        fs::create_directories(cwd / "DATA");
        write(cwd / "DATA" / "FONT37.FNT", kFontBytes);
        write(cwd / "DATA" / "ANGER.DAT", kAngerBytes);
        write(root / "OUTSIDE.TXT", "not for the program");
        machine.dos.current_directory = cwd.string();
    }
    void TearDown() override { fs::remove_all(root); }

    static void write(const fs::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string read_all(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
};

TEST_F(DosFilesTest, NamesResolveCaseInsensitivelyInsideTheCurrentDirectoryOnly) {
    struct Case {
        const char* name;
        const char* contents; // null: the open fails
    };
    const Case cases[] = {
        {"data\\FONT37.FNT", kFontBytes},      {"data\\anger.dat", kAngerBytes},
        {"DaTa\\Font37.Fnt", kFontBytes},      {"DATA\\ANGER.DAT", kAngerBytes},
        {"data\\missing.dat", nullptr},        {"anger.dat", nullptr},
        {"..\\OUTSIDE.TXT", nullptr},          {"data\\..\\data\\anger.dat", nullptr},
        {"\\run\\DATA\\ANGER.DAT", nullptr},   {"C:DATA\\ANGER.DAT", nullptr},
        {"C:\\run\\DATA\\ANGER.DAT", nullptr}, {"", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint16_t handle = 0xBEEF;
        const bool opened = platform::dos_open(c.name, &handle);
        ASSERT_EQ(opened, c.contents != nullptr);
        if (!opened) {
            EXPECT_EQ(handle, 0xBEEF) << "a failed open hands out no handle";
            EXPECT_EQ(platform::stream_open(c.name, "rb"), nullptr);
            continue;
        }
        char buffer[64] = {};
        EXPECT_EQ(platform::dos_read(handle, buffer, sizeof buffer), std::strlen(c.contents));
        EXPECT_STREQ(buffer, c.contents);
        platform::dos_close(handle);
        platform::Stream* s = platform::stream_open(c.name, "rb");
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(platform::stream_getc(s), c.contents[0]);
        platform::stream_close(s);
    }
}

TEST_F(DosFilesTest, HandlesReadInPiecesAndRefuseOnceClosed) {
    uint16_t font = 0, anger = 0;
    ASSERT_TRUE(platform::dos_open("data\\FONT37.FNT", &font));
    ASSERT_TRUE(platform::dos_open("data\\anger.dat", &anger));
    EXPECT_NE(font, anger);
    EXPECT_GE(font, 5) << "handles 0 to 4 are DOS's own devices";

    char piece[8] = {};
    EXPECT_EQ(platform::dos_read(font, piece, 6), 6);
    EXPECT_EQ(std::string(piece, 6), "FONT37");
    char rest[64] = {};
    const uint16_t left = static_cast<uint16_t>(std::strlen(kFontBytes) - 6);
    EXPECT_EQ(platform::dos_read(font, rest, sizeof rest), left) << "a short read at the end";
    EXPECT_STREQ(rest, kFontBytes + 6);
    EXPECT_EQ(platform::dos_read(font, rest, sizeof rest), 0) << "at the end of the file";
    EXPECT_EQ(platform::dos_read(anger, piece, 5), 5) << "the other handle has its own position";
    EXPECT_EQ(std::string(piece, 5), "ANGER");

    platform::dos_close(font);
    for (uint16_t bad :
         {font, uint16_t{0}, uint16_t{4}, uint16_t{19}, uint16_t{20}, uint16_t{0xFFFF}}) {
        SCOPED_TRACE(bad);
        unsigned char untouched[16];
        std::memset(untouched, 0xCC, sizeof untouched);
        EXPECT_EQ(platform::dos_read(bad, untouched, sizeof untouched), 0);
        for (unsigned char b : untouched) EXPECT_EQ(b, 0xCC);
        platform::dos_close(bad); // refused, harmlessly
    }
    platform::dos_close(anger);
}

TEST_F(DosFilesTest, FifteenHandlesAreFreeForTheProgram) {
    std::vector<uint16_t> handles;
    uint16_t h = 0;
    for (int k = 0; k < 15; ++k) {
        ASSERT_TRUE(platform::dos_open("data\\anger.dat", &h)) << k;
        handles.push_back(h);
    }
    EXPECT_FALSE(platform::dos_open("data\\anger.dat", &h)) << "too many open files";
    platform::dos_close(handles[7]);
    ASSERT_TRUE(platform::dos_open("data\\anger.dat", &h));
    EXPECT_EQ(h, handles[7]) << "the freed handle is reused";
    for (uint16_t k : handles) platform::dos_close(k);
}

TEST_F(DosFilesTest, StreamsReadSeekAndTell) {
    platform::Stream* s = platform::stream_open("data\\anger.dat", "rb");
    ASSERT_NE(s, nullptr);
    const int32_t size = static_cast<int32_t>(std::strlen(kAngerBytes));
    EXPECT_EQ(platform::stream_getc(s), 'A');
    EXPECT_EQ(platform::stream_getc(s), 'N');
    EXPECT_EQ(platform::stream_tell(s), 2);
    char block[4] = {};
    EXPECT_EQ(platform::stream_read(block, 2, 2, s), 2u) << "two items of two bytes";
    EXPECT_EQ(std::string(block, 4), "GER ");
    EXPECT_EQ(platform::stream_seek(s, -4, platform::Seek::end), 0);
    EXPECT_EQ(platform::stream_tell(s), size - 4);
    EXPECT_EQ(platform::stream_getc(s), 't');
    EXPECT_EQ(platform::stream_seek(s, -3, platform::Seek::current), 0);
    EXPECT_EQ(platform::stream_getc(s), 'i');
    EXPECT_EQ(platform::stream_seek(s, 0, platform::Seek::set), 0);
    EXPECT_EQ(platform::stream_getc(s), 'A');
    EXPECT_EQ(platform::stream_seek(s, 0, platform::Seek::end), 0);
    EXPECT_EQ(platform::stream_getc(s), platform::stream_eof);
    char tail[8] = {};
    EXPECT_EQ(platform::stream_read(tail, 1, sizeof tail, s), 0u);
    platform::stream_close(s);
}

TEST_F(DosFilesTest, InvalidStreamsAreRefusedWithoutTouchingMemory) {
    platform::Stream* closed = platform::stream_open("data\\anger.dat", "rb");
    platform::Stream* writer = platform::stream_open("data\\out.bin", "wb");
    ASSERT_NE(closed, nullptr);
    ASSERT_NE(writer, nullptr);
    platform::stream_close(closed);
    platform::Stream stranger; // never opened by the runtime

    struct Case {
        const char* name;
        platform::Stream* stream;
        bool seekable;
    };
    const Case cases[] = {
        {"null", nullptr, false},
        {"closed", closed, false},
        {"stranger", &stranger, false},
        {"opened for writing", writer, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned char untouched[16];
        std::memset(untouched, 0xCC, sizeof untouched);
        EXPECT_EQ(platform::stream_getc(c.stream), platform::stream_eof);
        EXPECT_EQ(platform::stream_read(untouched, 1, sizeof untouched, c.stream), 0u);
        for (unsigned char b : untouched) EXPECT_EQ(b, 0xCC);
        EXPECT_EQ(platform::stream_seek(c.stream, 0, platform::Seek::set), c.seekable ? 0 : -1);
        EXPECT_EQ(platform::stream_tell(c.stream), c.seekable ? 0 : -1);
    }
    platform::stream_close(closed); // a second close is ignored
    platform::stream_close(&stranger);
    EXPECT_EQ(platform::stream_putc('Z', writer), 'Z');
    platform::stream_close(writer);
    EXPECT_EQ(read_all(cwd / "DATA" / "out.bin"), "Z") << "created in the named folder";
}

} // namespace
