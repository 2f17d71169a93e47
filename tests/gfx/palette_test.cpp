// The DAC routines, on both ways an adapter can answer a read after a
// write-index selection.
#include <cstring>
#include <vector>

#include "gfx/vorq.h"
#include "tests/support/test_machine.h"

namespace {

using platform::DacReadIndexRule;
using testing_support::MachineTest;

class PaletteTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        // Every component distinct from its neighbours: entry i is
        // (i mod 64, (i + 21) mod 64, (i + 42) mod 64).
        for (int i = 0; i < 256; ++i)
            for (int c = 0; c < 3; ++c)
                dac().rgb[i * 3 + c] = static_cast<uint8_t>((i + 21 * c) & 63);
        dac().data_writes = dac().data_reads = 0;
    }
    platform::Dac& dac() { return machine.vga.dac; }
    std::vector<uint8_t> entries(int first, int count) {
        return {dac().rgb + first * 3, dac().rgb + (first + count) * 3};
    }
    // Index registers as an earlier, unrelated DAC access leaves them.
    void scatter_indices() {
        platform::out8(0x3C8, 100);
        platform::in8(0x3C9);
        dac().data_writes = dac().data_reads = 0;
    }
};

TEST_F(PaletteTest, SetRangeWritesThreeBytesPerEntryAndNothingElse) {
    std::vector<uint8_t> table(60);
    for (int i = 0; i < 60; ++i) table[i] = static_cast<uint8_t>(63 - i);
    const std::vector<uint8_t> rest = entries(20, 236);
    set_palette_range(0, 20, table.data());
    EXPECT_EQ(dac().data_writes, 60u);
    EXPECT_EQ(entries(0, 20), table);
    EXPECT_EQ(entries(20, 236), rest);
}

TEST_F(PaletteTest, CountZeroSelectsTheEntryAndMovesNothing) {
    const std::vector<uint8_t> before = entries(0, 256);
    uint8_t table[3] = {7, 7, 7};
    set_palette_range(9, 0, table);
    EXPECT_EQ(dac().write_index, 9);
    get_palette_range(12, 0, table);
    EXPECT_EQ(dac().read_index, 12);
    EXPECT_EQ(dac().data_writes + dac().data_reads, 0u);
    EXPECT_EQ(table[0], 7);
    EXPECT_EQ(entries(0, 256), before);
}

TEST_F(PaletteTest, SetEntryWritesItsThreeComponents) {
    set_palette_entry(251, 3, 16, 28);
    EXPECT_EQ(dac().data_writes, 3u);
    EXPECT_EQ(entries(251, 1), (std::vector<uint8_t>{3, 16, 28}));
    EXPECT_EQ(entries(250, 1), (std::vector<uint8_t>{250 & 63, (250 + 21) & 63, (250 + 42) & 63}));
    EXPECT_EQ(entries(252, 1), (std::vector<uint8_t>{252 & 63, (252 + 21) & 63, (252 + 42) & 63}));
}

class PaletteReadTest : public PaletteTest, public testing::WithParamInterface<DacReadIndexRule> {
  protected:
    void SetUp() override {
        PaletteTest::SetUp();
        dac().rule = GetParam();
        scatter_indices();
    }
};

TEST_P(PaletteReadTest, GetRangeReadsExactlyTheEntriesAskedFor) {
    struct Case {
        int first, count;
    };
    for (const Case c : {Case{0, 1}, Case{5, 3}, Case{0, 256}, Case{250, 6}}) {
        SCOPED_TRACE(c.first);
        scatter_indices();
        std::vector<uint8_t> table(c.count * 3 + 1, 0xEE);
        get_palette_range(static_cast<uint8_t>(c.first), static_cast<uint16_t>(c.count),
                          table.data());
        EXPECT_EQ(dac().data_reads, static_cast<uint32_t>(c.count * 3));
        EXPECT_EQ(std::vector<uint8_t>(table.begin(), table.end() - 1), entries(c.first, c.count));
        EXPECT_EQ(table.back(), 0xEE) << "nothing past count * 3 bytes";
    }
}

TEST_P(PaletteReadTest, GetEntryReadsTheEntryNamed) {
    for (int index : {0, 1, 128, 255}) {
        scatter_indices();
        uint8_t r = 0xEE, g = 0xEE, b = 0xEE;
        get_palette_entry(static_cast<uint8_t>(index), &r, &g, &b);
        EXPECT_EQ(std::vector<uint8_t>({r, g, b}), entries(index, 1)) << index;
        EXPECT_EQ(dac().data_reads, 3u);
    }
}

TEST_P(PaletteReadTest, ShiftWithZeroWritesBackWhatItRead) {
    const std::vector<uint8_t> before = entries(0, 256);
    shift_palette(0, 0, 0);
    EXPECT_EQ(dac().data_reads, 768u);
    EXPECT_EQ(dac().data_writes, 768u);
    EXPECT_EQ(entries(0, 256), before);
    EXPECT_EQ(std::vector<uint8_t>(palette_work_table, palette_work_table + 768), before);
}

TEST_P(PaletteReadTest, ShiftAddsWithWrapInSixBits) {
    struct Case {
        uint8_t d[3];
        uint8_t before[3];
        uint8_t table[3]; // what palette_work_table keeps
        uint8_t shown[3]; // what the DAC holds: the low six bits
    };
    const Case cases[] = {
        {{1, 0, 0}, {63, 10, 20}, {0, 10, 20}, {0, 10, 20}},
        {{1, 0, 0}, {10, 10, 20}, {11, 10, 20}, {11, 10, 20}},
        {{63, 63, 63}, {0, 1, 63}, {63, 0, 62}, {63, 0, 62}}, // one step down
        {{255, 0, 64}, {0, 5, 5}, {191, 5, 5}, {63, 5, 5}},   // single subtraction
    };
    for (const Case& c : cases) {
        scatter_indices();
        std::memcpy(&dac().rgb[200 * 3], c.before, 3);
        shift_palette(c.d[0], c.d[1], c.d[2]);
        for (int k = 0; k < 3; ++k) {
            EXPECT_EQ(palette_work_table[200 * 3 + k], c.table[k]) << k;
            EXPECT_EQ(dac().rgb[200 * 3 + k], c.shown[k]) << k;
        }
    }
    // Every entry moved, not only entry 200: entry 7 went through four shifts
    // of its red, 1 + 1 + 63 + 255 = 320 = 0 (mod 64).
    EXPECT_EQ(dac().rgb[7 * 3], 7);
    EXPECT_EQ(dac().rgb[7 * 3 + 2], (7 + 42 + 63 + 64) & 63);
}

INSTANTIATE_TEST_SUITE_P(Adapters, PaletteReadTest,
                         testing::Values(DacReadIndexRule::before_write_index,
                                         DacReadIndexRule::unchanged),
                         [](const testing::TestParamInfo<DacReadIndexRule>& info) {
                             return info.param == DacReadIndexRule::unchanged
                                        ? "ReadIndexUnchanged"
                                        : "ReadIndexBeforeWrite";
                         });

} // namespace
