// The rows of the display that the model marks as changed: each store path
// marks exactly the rows it reaches, anything that changes the whole picture
// marks every row, and a take forgets what it gave.
#include <functional>
#include <string>
#include <vector>

#include "tests/support/test_machine.h"

namespace {

using platform::DirtyRows;

std::vector<int> rows_of(const DirtyRows& d, int limit = DirtyRows::kRows) {
    std::vector<int> rows;
    for (int y = 0; y < limit; ++y)
        if (d.test(y)) rows.push_back(y);
    return rows;
}

std::string runs_of(const DirtyRows& d, int limit) {
    std::string text;
    int first = 0, end = 0;
    for (int from = 0; d.next_run(from, limit, &first, &end); from = end)
        text.append("[")
            .append(std::to_string(first))
            .append(",")
            .append(std::to_string(end))
            .append(")");
    return text;
}

TEST(DirtyRowsTest, RunsAreTheStretchesOfMarkedRowsAcrossWordBoundaries) {
    DirtyRows d;
    EXPECT_FALSE(d.any());
    EXPECT_EQ(runs_of(d, 480), "");
    d.mark_range(3, 6);
    d.mark(63);
    d.mark(64);
    d.mark(100);
    d.mark_range(470, 512);
    EXPECT_TRUE(d.any());
    EXPECT_EQ(runs_of(d, 480), "[3,6)[63,65)[100,101)[470,480)") << "the limit cuts the last run";
    EXPECT_EQ(runs_of(d, 64), "[3,6)[63,64)");
    EXPECT_EQ(d.count(480), 3 + 2 + 1 + 10);
    DirtyRows e;
    e.mark(6);
    e |= d;
    EXPECT_EQ(runs_of(e, 200), "[3,7)[63,65)[100,101)");
    DirtyRows all;
    all.mark_all();
    EXPECT_EQ(runs_of(all, 400), "[0,400)");
}

class MarksTest : public testing_support::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
        platform::take_dirty_rows(machine); // the mode set's: every row
    }
    std::vector<int> take() { return rows_of(platform::take_dirty_rows(machine)); }
};

TEST_F(MarksTest, TheFirstTakeGivesEveryRowAndTheNextNone) {
    platform::Machine fresh{&host};
    platform::attach(fresh);
    EXPECT_EQ(platform::take_dirty_rows(fresh).count(DirtyRows::kRows), DirtyRows::kRows);
    EXPECT_FALSE(platform::take_dirty_rows(fresh).any());
    platform::a000_store8(160 * 5, 1); // into `fresh`, which is attached
    platform::attach(machine);
    EXPECT_EQ(platform::take_dirty_rows(machine).count(DirtyRows::kRows), DirtyRows::kRows)
        << "attaching another machine leaves no marks to go by";
    EXPECT_EQ(take(), std::vector<int>{});
    platform::a000_store8(160 * 6, 1);
    EXPECT_EQ(take(), std::vector<int>{6});
    EXPECT_EQ(platform::take_dirty_rows(fresh).count(DirtyRows::kRows), DirtyRows::kRows);
    EXPECT_FALSE(platform::take_dirty_rows(fresh).any())
        << "a machine that is not attached has no stores to show";
}

// Each store path, on the planar 640x400 screen (160 offsets a row).
struct StoreCase {
    const char* what;
    std::function<void()> store;
    std::vector<int> rows;
};

TEST_F(MarksTest, EveryStorePathMarksTheRowsItReachesAndNoOthers) {
    using namespace platform;
    auto map_mask = [](uint8_t mask) { out16(0x3C4, static_cast<uint16_t>(mask << 8 | 0x02)); };
    const StoreCase cases[] = {
        {"byte, one plane (the direct path)",
         [&] { map_mask(0x04), a000_store8(160 * 37 + 5, 9); },
         {37}},
        {"byte, two planes", [&] { map_mask(0x05), a000_store8(160 * 37 + 5, 9); }, {37}},
        {"byte, last offset of row 0", [&] { map_mask(0x0F), a000_store8(159, 9); }, {0}},
        {"byte, first offset of row 1", [&] { map_mask(0x0F), a000_store8(160, 9); }, {1}},
        {"byte of the same value as before", [&] { map_mask(0x0F), a000_store8(160 * 2, 0); }, {2}},
        {"dword across rows 10 and 11",
         [&] { map_mask(0x0F), a000_store32(160 * 10 + 158, 0x01020304); },
         {10, 11}},
        {"dword inside row 12", [&] { map_mask(0x03), a000_store32(160 * 12 + 40, 7); }, {12}},
        {"dword fill, 80 dwords from row 20",
         [&] { a000_fill32(160 * 20, 0x05050505, 80); },
         {20, 21}},
        {"dword fill of mixed bytes, one dword",
         [&] { a000_fill32(160 * 50 + 2, 0x01020304, 1); },
         {50}},
        {"dword fill of no dwords", [&] { a000_fill32(160 * 60, 0x05050505, 0); }, {}},
        {"byte fill, all planes, from the end of row 70 into row 71",
         [&] { map_mask(0x0F), a000_fill8(160 * 70 + 150, 9, 20); },
         {70, 71}},
        {"byte fill, all planes, one byte",
         [&] { map_mask(0x0F), a000_fill8(160 * 72, 9, 1); },
         {72}},
        {"byte fill, two planes, across rows 74 and 75",
         [&] { map_mask(0x06), a000_fill8(160 * 75 - 1, 9, 2); },
         {74, 75}},
        {"byte fill, one plane, inside row 76",
         [&] { map_mask(0x08), a000_fill8(160 * 76 + 9, 9, 40); },
         {76}},
        {"byte fill of no bytes", [&] { map_mask(0x0F), a000_fill8(160 * 77, 9, 0); }, {}},
        {"byte fill wrapping past FFFFh into row 0",
         [&] { map_mask(0x0F), a000_fill8(0xFFFE, 9, 4); },
         {0}},
        {"last offset of the window, row 409, below the 400 shown",
         [&] { a000_store8(0xFFFF, 1); },
         {}},
        {"B000h with the 128 KB map",
         [&] { out16(0x3CE, 0x0106), b000_store8(160 * 3 + 1, 1), out16(0x3CE, 0x0506); },
         {3}},
        {"B000h dword",
         [&] { out16(0x3CE, 0x0106), b000_store32(160 * 4, 1), out16(0x3CE, 0x0506); },
         {4}},
        {"chained (the slow path): offset 1283 is plane offset 1280",
         [&] { out16(0x3C4, 0x0E04), a000_store8(1283, 1), out16(0x3C4, 0x0604); },
         {8}},
        {"a load", [&] { (void)a000_load8(160 * 30); }, {}},
        {"map mask and read map select", [&] { map_mask(0x01), out16(0x3CE, 0x0204); }, {}},
        {"text memory in graphics mode", [&] { b800_store8(0, 'A'); }, {}},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.store();
        EXPECT_EQ(take(), c.rows);
        EXPECT_EQ(take(), std::vector<int>{}) << "a take forgets what it gave";
    }
}

TEST_F(MarksTest, WhatChangesTheWholePictureMarksEveryRow) {
    using namespace platform;
    const struct {
        const char* what;
        std::function<void()> change;
    } cases[] = {
        {"one DAC entry", [] { out8(0x3C8, 7), out8(0x3C9, 1), out8(0x3C9, 2), out8(0x3C9, 3); }},
        {"the screen off", [] { out16(0x3C4, 0x2101); }},
        {"the screen on", [] { out16(0x3C4, 0x0101); }},
        {"the CRT controller's start address", [] { out16(0x3D4, 0x100C); }},
        {"a mode set",
         [] {
             Regs r;
             r.ax = 0x4F02;
             r.bx = 0x0101;
             int10(r);
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        c.change();
        EXPECT_EQ(platform::take_dirty_rows(machine).count(DirtyRows::kRows), DirtyRows::kRows);
        EXPECT_EQ(take(), std::vector<int>{});
    }
}

TEST_F(MarksTest, AFourHundredEightyLineScreenShowsTheMarksOfItsFirst409Rows) {
    platform::Regs r;
    r.ax = 0x4F02;
    r.bx = 0x0101;
    platform::int10(r);
    platform::out16(0x3C4, 0x0604);
    platform::take_dirty_rows(machine);
    platform::a000_store8(160 * 408 + 159, 1);
    platform::a000_store8(0xFFFF, 1);
    EXPECT_EQ(take(), (std::vector<int>{408, 409}));
}

class TextMarksTest : public testing_support::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        platform::take_dirty_rows(machine); // mode 3, left by the machine's start
    }
};

TEST_F(TextMarksTest, AStoreIntoTheActivePageMarksTheSixteenPixelRowsOfItsTextRow) {
    struct Case {
        const char* what;
        uint16_t offset;
        std::string runs;
    } cases[] = {
        {"row 3, column 5's character", 160 * 3 + 10, "[48,64)"},
        {"row 3, column 5's attribute", 160 * 3 + 11, "[48,64)"},
        {"the last cell's attribute", 3999, "[384,400)"},
        {"the bytes past row 24 of page 0", 4000, ""},
        {"page 1, while page 0 shows", 0x1000 + 160 * 3, ""},
        {"beyond B800h's 32 KB: wraps to page 0, row 0", 0x8000 + 2, "[0,16)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        platform::b800_store8(c.offset, 'x');
        EXPECT_EQ(runs_of(platform::take_dirty_rows(machine), 400), c.runs);
    }
}

TEST_F(TextMarksTest, PlaneStoresDoNotShowInTextMode) {
    platform::a000_store8(0, 1);
    EXPECT_FALSE(platform::take_dirty_rows(machine).any());
}

} // namespace
