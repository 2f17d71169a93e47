// The model against arguments out of every range the program keeps to:
// whatever platform.h is given, the machine reads and writes only its own
// memory (run under ASan and UBSan to see it), and what it does give back
// follows the wrapping and checking rules of the real services.
#include <dirent.h>

#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

using platform::Regs;

Regs regs(uint16_t ax, uint16_t bx = 0, uint16_t cx = 0, uint16_t dx = 0) {
    Regs r;
    r.ax = ax;
    r.bx = bx;
    r.cx = cx;
    r.dx = dx;
    return r;
}

class RobustnessTest : public testing_support::MachineTest {
  protected:
    std::filesystem::path dir;

    void SetUp() override {
        MachineTest::SetUp();
        char pattern[] = "/tmp/robustness_tests.XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        dir = pattern;
        machine.dos.current_directory = dir.string();
        std::FILE* f = std::fopen((dir / "FILE.BIN").c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs("0123456789", f);
        std::fclose(f);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    uint8_t text(int offset) const { return machine.vga.text_memory[offset]; }
};

// ---- video BIOS ----------------------------------------------------------------

TEST_F(RobustnessTest, PagesBeyondSevenFoldOntoTheEightThereAre) {
    for (int page = 8; page <= 255; ++page) {
        SCOPED_TRACE(page);
        const int folded = page & 7;
        Regs set = regs(0x0200, static_cast<uint16_t>(page << 8), 0, 0x0102); // row 1, column 2
        platform::int10(set);
        EXPECT_EQ(machine.video.cursor[folded], 0x0102);
        Regs write = regs(0x0900 | 'A', static_cast<uint16_t>(page << 8 | 0x1E), 1);
        platform::int10(write);
        const int cell = folded * 0x1000 + 1 * 160 + 2 * 2;
        EXPECT_EQ(text(cell), 'A');
        EXPECT_EQ(text(cell + 1), 0x1E);
        Regs read = regs(0x0800, static_cast<uint16_t>(page << 8));
        platform::int10(read);
        EXPECT_EQ(read.ax, 0x1E41);
        Regs query = regs(0x0300, static_cast<uint16_t>(page << 8));
        platform::int10(query);
        EXPECT_EQ(query.dx, 0x0102);
        // Selecting the page folds the same way.
        Regs select = regs(static_cast<uint16_t>(0x0500 | page));
        platform::int10(select);
        EXPECT_EQ(machine.video.active_page, folded);
    }
}

TEST_F(RobustnessTest, WritesOfUpTo0xFFFFCellsStopAtTheEndOfTheirPage) {
    // Every cursor position up to row 255, column 255, on the last page and
    // with the largest count: nothing lands past page 7's 4,000 bytes.
    for (int row = 0; row <= 255; row += 15) {
        for (int column = 0; column <= 255; column += 15) {
            Regs set = regs(0x0200, 0x0700, 0, static_cast<uint16_t>(row << 8 | column));
            platform::int10(set);
            Regs write = regs(0x0900 | 'x', 0x0717, 0xFFFF);
            platform::int10(write);
            Regs read = regs(0x0800, 0x0700);
            platform::int10(read); // the cell under the cursor, wrapped onto the screen
        }
    }
    for (int o = 0x7000 + 4000; o < 0x8000; ++o) ASSERT_EQ(text(o), o % 2 ? 0x07 : ' ') << o;
    // Page 6 is untouched.
    for (int o = 0x6000; o < 0x7000; o += 2) ASSERT_EQ(text(o), ' ') << o;
}

TEST_F(RobustnessTest, TextOutputAtACursorOffTheScreenStaysOnThePage) {
    const uint16_t positions[] = {0xFFFF, 0x1950, 0x00FF, 0xFF00, 0x184F};
    for (uint16_t pos : positions) {
        SCOPED_TRACE(pos);
        for (int page = 0; page < 8; ++page) {
            Regs set = regs(0x0200, static_cast<uint16_t>(page << 8), 0, pos);
            platform::int10(set);
        }
        Regs teletype = regs(0x0E00 | 'T');
        platform::int10(teletype);
        platform::console_printf("console\n\tat %04X\r\b", pos);
        platform::std_printf("stdout\t\n");
        // Wherever the cursor went, it is back on the screen.
        const uint16_t cursor = machine.video.cursor[machine.video.active_page];
        EXPECT_LT(platform::high(cursor), 25);
        EXPECT_LT(platform::low(cursor), 80);
    }
    // Every page at once, from the largest position.
    for (int page = 0; page <= 255; ++page) {
        Regs select = regs(static_cast<uint16_t>(0x0500 | page));
        platform::int10(select);
        Regs set = regs(0x0200, static_cast<uint16_t>(page << 8), 0, 0xFFFF);
        platform::int10(set);
        platform::console_clear();
        platform::console_printf("%c", 'p');
        platform::std_putc('\n');
    }
}

TEST_F(RobustnessTest, EveryFunctionNumberWithExtremeRegistersKeepsTheModelSound) {
    // AL values that reach the mode sets among others, BX values that name
    // pages, VESA modes and vendor calls.
    const uint8_t als[] = {0x00, 0x02, 0x03, 0x05, 0x14, 0x5E, 0x83, 0xFF};
    const uint16_t bxs[] = {0x0000, 0x0100, 0x8100, 0x0114, 0x0766, 0xFFFF};
    const uint16_t cxdxs[] = {0x0000, 0x00FF, 0x7FFF, 0x8000, 0xFF00, 0xFFFF};
    for (int ah = 0; ah <= 255; ++ah)
        for (uint8_t al : als)
            for (uint16_t bx : bxs)
                for (uint16_t cxdx : cxdxs) {
                    Regs r = regs(static_cast<uint16_t>(ah << 8 | al), bx, cxdx, cxdx);
                    platform::int10(r);
                }
    // Whatever state the calls left, the window stays inside the planes,
    // and the text services work as before once mode 3 is set again.
    for (uint32_t o = 0; o <= 0xFFFF; o += 0x1111)
        platform::a000_store8(static_cast<uint16_t>(o), 1);
    EXPECT_LT(machine.video.active_page, 8);
    Regs mode3 = regs(0x0003);
    platform::int10(mode3);
    Regs set = regs(0x0200, 0, 0, 0x0304);
    platform::int10(set);
    Regs write = regs(0x0900 | 'Z', 0x004F, 3);
    platform::int10(write);
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(text(3 * 160 + (4 + k) * 2), k < 3 ? 'Z' : ' ');
        EXPECT_EQ(text(3 * 160 + (4 + k) * 2 + 1), k < 3 ? 0x4F : 0x07);
    }
}

// ---- DOS handles and the runtime's streams --------------------------------------

TEST_F(RobustnessTest, EveryHandleThatIsNotOpenReadsNothingAndClosesNothing) {
    uint16_t mine = 0;
    ASSERT_TRUE(platform::dos_open("file.bin", &mine));
    std::vector<uint8_t> buffer(0x10000, 0xAA);
    for (uint32_t h = 0; h <= 0xFFFF; ++h) {
        if (h == mine) continue;
        ASSERT_EQ(platform::dos_read(static_cast<uint16_t>(h), buffer.data(), 0xFFFF), 0) << h;
        platform::dos_close(static_cast<uint16_t>(h));
    }
    EXPECT_EQ(buffer[0], 0xAA);
    // Our own handle survived all of that.
    ASSERT_EQ(platform::dos_read(mine, buffer.data(), 0xFFFF), 10);
    EXPECT_EQ(std::memcmp(buffer.data(), "0123456789", 10), 0);
    platform::dos_close(mine);
    platform::dos_close(mine); // a second close of a stale handle
    EXPECT_EQ(platform::dos_read(mine, buffer.data(), 1), 0);
}

TEST_F(RobustnessTest, HandlesRunOutAfterFifteenAndComeBackWhenClosed) {
    std::vector<uint16_t> open;
    uint16_t h = 0;
    while (open.size() < 100 && platform::dos_open("file.bin", &h)) open.push_back(h);
    EXPECT_EQ(open.size(), 15u); // 5..19: DOS keeps 0..4 for its devices
    for (uint16_t k : open) {
        EXPECT_GE(k, 5);
        EXPECT_LT(k, 20);
        platform::dos_close(k);
    }
    EXPECT_TRUE(platform::dos_open("file.bin", &h));
    platform::dos_close(h);
}

TEST_F(RobustnessTest, NamesThatAreMissingOrLeaveTheDirectoryDoNotOpen) {
    uint16_t h = 0;
    const char* names[] = {"",           "\\",     "/",   "..",         "..\\file.bin",
                           "c:file.bin", "a\\\\b", "x\\", "file.bin\\", "nothing"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        EXPECT_FALSE(platform::dos_open(name, &h));
        EXPECT_EQ(platform::stream_open(name, "rb"), nullptr);
    }
    EXPECT_FALSE(platform::dos_open(nullptr, &h));
    EXPECT_EQ(platform::stream_open(nullptr, "rb"), nullptr);
    EXPECT_EQ(platform::stream_open("file.bin", nullptr), nullptr);
    EXPECT_EQ(platform::stream_open("file.bin", ""), nullptr);
    EXPECT_EQ(platform::stream_open("file.bin", "a"), nullptr);
}

TEST_F(RobustnessTest, NullStaleAndForeignStreamsGiveEndOfFileAndTouchNothing) {
    platform::Stream* stale = platform::stream_open("file.bin", "rb");
    ASSERT_NE(stale, nullptr);
    platform::stream_close(stale);
    platform::Stream foreign; // never opened by the runtime
    platform::Stream* const streams[] = {nullptr, stale, &foreign};
    for (platform::Stream* s : streams) {
        uint8_t buffer[16] = {};
        EXPECT_EQ(platform::stream_getc(s), platform::stream_eof);
        EXPECT_EQ(platform::stream_putc('x', s), platform::stream_eof);
        EXPECT_EQ(platform::stream_read(buffer, 1, sizeof buffer, s), 0u);
        EXPECT_EQ(platform::stream_read(buffer, SIZE_MAX, SIZE_MAX, s), 0u);
        EXPECT_EQ(platform::stream_seek(s, INT32_MIN, platform::Seek::end), -1);
        EXPECT_EQ(platform::stream_tell(s), -1);
        platform::stream_close(s);
        platform::stream_close(s);
    }
    // The wrong direction on a live stream.
    platform::Stream* in = platform::stream_open("file.bin", "rb");
    ASSERT_NE(in, nullptr);
    EXPECT_EQ(platform::stream_putc('x', in), platform::stream_eof);
    EXPECT_EQ(platform::stream_seek(in, INT32_MIN, platform::Seek::current), -1);
    EXPECT_EQ(platform::stream_getc(in), '0');
    platform::stream_close(in);
}

TEST_F(RobustnessTest, TheMachineClosesTheFilesAProgramLeftOpen) {
    // A program that ends with files open (every start-up failure does)
    // gives them back with its machine, as DOS does when a process ends.
    auto open_descriptors = [] {
        int n = 0;
        DIR* d = opendir("/proc/self/fd");
        if (!d) return -1;
        while (readdir(d)) ++n;
        closedir(d);
        return n;
    };
    const int before = open_descriptors();
    ASSERT_GT(before, 0);
    for (int round = 0; round < 3; ++round) {
        auto other = std::make_unique<platform::Machine>(&host);
        other->dos.current_directory = dir.string();
        platform::attach(*other);
        uint16_t h = 0;
        ASSERT_TRUE(platform::dos_open("file.bin", &h));
        ASSERT_NE(platform::stream_open("file.bin", "rb"), nullptr);
        ASSERT_NE(platform::stream_open("out.bin", "wb"), nullptr);
        EXPECT_GT(open_descriptors(), before);
        platform::attach(machine);
        other.reset();
        EXPECT_EQ(open_descriptors(), before) << "round " << round;
    }
}

// ---- memory windows --------------------------------------------------------------

TEST_F(RobustnessTest, B800OffsetsUpTo0xFFFFWrapOntoTheEightPages) {
    for (uint32_t o = 0; o <= 0xFFFF; ++o)
        platform::b800_store8(static_cast<uint16_t>(o), static_cast<uint8_t>(o >> 8 ^ o));
    // The upper half was written last, so it is what the pages hold.
    for (uint32_t o = 0; o < 0x8000; ++o) {
        const uint32_t upper = o + 0x8000;
        ASSERT_EQ(text(static_cast<int>(o)), static_cast<uint8_t>(upper >> 8 ^ upper)) << o;
        ASSERT_EQ(platform::b800_load8(static_cast<uint16_t>(upper)), text(static_cast<int>(o)));
    }
}

TEST_F(RobustnessTest, A000AndB000OffsetsWrapInEveryMemoryMapAndChainMode) {
    for (int map = 0; map < 4; ++map)
        for (int chain4 = 0; chain4 < 2; ++chain4) {
            SCOPED_TRACE(testing::Message() << "map " << map << " chain-4 " << chain4);
            platform::out16(0x3CE, static_cast<uint16_t>((map << 2 | 1) << 8 | 0x06));
            platform::out16(0x3C4, static_cast<uint16_t>((chain4 ? 0x0E : 0x06) << 8 | 0x04));
            for (int mask = 0; mask < 256; mask += 17) {
                platform::out16(0x3C4, static_cast<uint16_t>(mask << 8 | 0x02));
                for (int plane = 0; plane < 4; ++plane) {
                    platform::out16(0x3CE, static_cast<uint16_t>(plane << 8 | 0x04));
                    for (uint16_t o : {0x0000, 0x7FFF, 0x8000, 0xFFFC, 0xFFFD, 0xFFFE, 0xFFFF}) {
                        platform::a000_store8(o, 0x5A);
                        platform::a000_store32(o, 0x11223344);
                        (void)platform::a000_load8(o);
                        platform::b000_store8(o, 0xA5);
                        platform::b000_store32(o, 0x55667788);
                    }
                }
            }
        }
    // A dword store at the last offset wraps to the first ones.
    enter_planar_mode();
    platform::a000_store32(0xFFFE, 0x44332211);
    for (int p = 0; p < 4; ++p) {
        EXPECT_EQ(machine.vga.plane_byte(p, 0xFFFE), 0x11);
        EXPECT_EQ(machine.vga.plane_byte(p, 0xFFFF), 0x22);
        EXPECT_EQ(machine.vga.plane_byte(p, 0x0000), 0x33);
        EXPECT_EQ(machine.vga.plane_byte(p, 0x0001), 0x44);
    }
}

// ---- ports ---------------------------------------------------------------------------

TEST_F(RobustnessTest, EveryRegisterIndexOfEveryBlockIsSafeToWriteAndRead) {
    struct Block {
        uint16_t index_port;
        int registers;
        int index_bits; // the index bits the adapter decodes
    };
    const Block blocks[] = {{0x3C4, 5, 0x07}, {0x3CE, 9, 0x0F}, {0x3D4, 25, 0x1F}};
    for (const Block& b : blocks) {
        SCOPED_TRACE(b.index_port);
        for (int index = 0; index <= 255; ++index) {
            platform::out8(b.index_port, static_cast<uint8_t>(index));
            // The memory mode and miscellaneous registers stay as they are,
            // so that the window keeps its decoding.
            const int decoded = index & b.index_bits;
            const bool keep =
                (b.index_port == 0x3C4 && decoded == 4) || (b.index_port == 0x3CE && decoded == 6);
            const auto data_port = static_cast<uint16_t>(b.index_port + 1);
            const uint8_t value = keep ? platform::in8(data_port) : 0xC3;
            platform::out8(data_port, value);
            platform::out16(b.index_port, static_cast<uint16_t>(value << 8 | index));
            const uint8_t back = platform::in8(data_port);
            EXPECT_EQ(back, decoded < b.registers ? value : 0xFF) << "index " << index;
            EXPECT_EQ(platform::in8(b.index_port), index);
        }
    }
}

TEST_F(RobustnessTest, EveryPortReadsAndTakesWritesAndBlocksOf0xFFFFBytes) {
    for (uint32_t port = 0; port <= 0xFFFF; ++port)
        (void)platform::in8(static_cast<uint16_t>(port));
    for (uint32_t port = 0; port <= 0xFFFF; ++port) {
        if (port >= 0x3C4 && port <= 0x3CF) continue; // the decoding registers: above
        platform::out8(static_cast<uint16_t>(port), 0xFF);
        platform::out16(static_cast<uint16_t>(port), 0xFFFF);
    }
    // The DAC's data port steps through 256 entries and wraps.
    std::vector<uint8_t> bytes(0xFFFF);
    for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i);
    platform::out8(0x3C8, 0);
    platform::out8_block(0x3C9, bytes.data(), 0xFFFF);
    platform::out8(0x3C7, 0);
    platform::in8_block(0x3C9, bytes.data(), 0xFFFF);
    for (size_t i = 0; i < 768; ++i) EXPECT_LE(machine.vga.dac.rgb[i], 63) << i;
}

// ---- heaps -----------------------------------------------------------------------------

TEST_F(RobustnessTest, HeapsGiveZeroSizedBlocksAndRefuseHugeOnes) {
    const uint16_t near_start = platform::near_free_size();
    const uint32_t far_start = platform::far_free_size();
    void* near0 = platform::near_alloc(0);
    void* far0 = platform::far_alloc(0);
    EXPECT_NE(near0, nullptr);
    EXPECT_NE(far0, nullptr);
    EXPECT_EQ(platform::near_free_size(), near_start);
    EXPECT_EQ(platform::far_free_size(), far_start);
    const size_t near_huge[] = {0x10000, 0xFFFFFFFFu, SIZE_MAX, SIZE_MAX / 2 + 1};
    for (size_t size : near_huge) EXPECT_EQ(platform::near_alloc(size), nullptr) << size;
    const uint32_t far_huge[] = {far_start + 1, 0x7FFFFFFF, 0x80000000u, 0xFFFFFFFFu};
    for (uint32_t size : far_huge) EXPECT_EQ(platform::far_alloc(size), nullptr) << size;
    EXPECT_EQ(platform::near_free_size(), near_start);
    EXPECT_EQ(platform::far_free_size(), far_start);

    // Frees of nothing, of the other heap's blocks, twice, and of foreign
    // memory are ignored.
    void* near1 = platform::near_alloc(100);
    void* far1 = platform::far_alloc(1000);
    int local = 0;
    platform::near_free(nullptr);
    platform::far_free(nullptr);
    platform::near_free(far1);
    platform::far_free(near1);
    platform::near_free(&local);
    platform::far_free(&local);
    EXPECT_EQ(platform::near_free_size(), near_start - 100);
    EXPECT_EQ(platform::far_free_size(), far_start - 1000);
    for (void* block : {near0, near1}) {
        platform::near_free(block);
        platform::near_free(block);
    }
    for (void* block : {far0, far1}) {
        platform::far_free(block);
        platform::far_free(block);
    }
    EXPECT_EQ(platform::near_free_size(), near_start);
    EXPECT_EQ(platform::far_free_size(), far_start);
    // The whole budget in one block, then nothing more.
    void* all = platform::far_alloc(far_start);
    EXPECT_NE(all, nullptr);
    EXPECT_EQ(platform::far_alloc(1), nullptr);
    EXPECT_NE(platform::far_alloc(0), nullptr);
}

// ---- keyboard and mouse -----------------------------------------------------------------

TEST_F(RobustnessTest, AFullKeyBufferRefusesStoresAndKeepsFifteenKeys) {
    int stored = 0;
    for (int k = 0; k < 40; ++k) {
        Regs r = regs(0x0500, 0, static_cast<uint16_t>(0x1E00 | ('a' + k % 26)));
        platform::int16(r);
        if (platform::low(r.ax) == 0) ++stored;
    }
    EXPECT_EQ(stored, 15);
    for (int k = 0; k < 15; ++k) {
        Regs r = regs(0x0000);
        platform::int16(r);
        EXPECT_EQ(platform::low(r.ax), 'a' + k % 26);
    }
    EXPECT_TRUE(machine.keyboard.empty());
}

TEST_F(RobustnessTest, MotionOfAnySizeWrapsTheCountersAndClampsThePosition) {
    struct Case {
        int dx, dy;
        int16_t x, y; // the driver's position after the motion, from (320, 100)
    };
    const Case cases[] = {
        {INT_MAX, INT_MIN, 639, 0},
        {INT_MIN, INT_MAX, 0, 199},
        {65536, -65536, 639, 0},
        {-1, 1, 319, 101},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.dx << ", " << c.dy);
        machine.mouse = platform::Mouse{};
        machine.mouse.move(c.dx, c.dy);
        EXPECT_EQ(machine.mouse.x, c.x);
        EXPECT_EQ(machine.mouse.y, c.y);
        Regs r = regs(0x000B);
        platform::int33(r);
        EXPECT_EQ(r.cx, static_cast<uint16_t>(c.dx));
        EXPECT_EQ(r.dx, static_cast<uint16_t>(c.dy));
    }
}

} // namespace
