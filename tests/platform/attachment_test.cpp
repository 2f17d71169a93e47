// Which machine platform.h talks to: attach and detach move the one
// attachment, the window's stores reach only the attached machine's planes,
// and a machine that is not attached reports no stores of its own.
#include <optional>

#include "tests/support/test_machine.h"

namespace {

using platform::DirtyRows;
using platform::Machine;

int rows_taken(Machine& m) {
    return platform::take_dirty_rows(m).count(DirtyRows::kRows);
}

// Two machines and no machine attached at the start of each test.
class AttachmentTest : public ::testing::Test {
  protected:
    testing_support::ExitingHost host;
    Machine a{&host};
    Machine b{&host};
    void SetUp() override { platform::detach(); }
};

TEST_F(AttachmentTest, AttachAndDetachMoveTheOneAttachment) {
    EXPECT_FALSE(platform::is_attached(a));
    EXPECT_FALSE(platform::is_attached(b));
    platform::attach(a);
    EXPECT_TRUE(platform::is_attached(a));
    EXPECT_TRUE(platform::is_attached(a.vga));
    EXPECT_FALSE(platform::is_attached(b));
    EXPECT_FALSE(platform::is_attached(b.vga));
    EXPECT_EQ(&platform::attached(), &a);
    platform::out8(0x3C4, 0x03);
    EXPECT_EQ(a.vga.seq.index, 0x03) << "a port write reaches the attached machine";
    EXPECT_EQ(b.vga.seq.index, 0x00);

    platform::attach(b);
    EXPECT_FALSE(platform::is_attached(a));
    EXPECT_TRUE(platform::is_attached(b));
    EXPECT_EQ(&platform::attached(), &b);

    platform::detach();
    EXPECT_FALSE(platform::is_attached(a));
    EXPECT_FALSE(platform::is_attached(b));
    const platform::VgaWindow& w = platform::detail::attachment.window;
    EXPECT_EQ(w.planar, nullptr) << "no window is left pointing into b's planes";
    EXPECT_EQ(w.write_plane, nullptr);
    EXPECT_EQ(w.read_plane, nullptr);
}

TEST_F(AttachmentTest, AMachineThatEndsWhileAttachedLeavesNothingAttached) {
    std::optional<Machine> slot;
    slot.emplace(&host);
    testing_support::enter_planar_mode(*slot);
    platform::attach(*slot);
    ASSERT_NE(platform::detail::attachment.window.planar, nullptr);
    slot.reset();
    slot.emplace(&host); // in the same storage as the machine that ended
    EXPECT_FALSE(platform::is_attached(*slot));
    EXPECT_EQ(platform::detail::attachment.window.planar, nullptr)
        << "no window is left pointing into the ended machine's planes";
}

TEST_F(AttachmentTest, TheStoresReachTheAttachedMachineWithItsOwnRegisters) {
    // a in the planar mode with plane 2 alone enabled and read, b in the
    // planar mode with all four enabled; both set up while not attached.
    testing_support::enter_planar_mode(a);
    testing_support::enter_planar_mode(b);
    platform::vga_port_write(a.vga, 0x3C4, 0x02);
    platform::vga_port_write(a.vga, 0x3C5, 0x04);
    platform::vga_port_write(a.vga, 0x3CE, 0x04);
    platform::vga_port_write(a.vga, 0x3CF, 0x02);
    platform::attach(a);
    platform::a000_store8(10, 0x55);
    EXPECT_EQ(a.vga.plane_byte(2, 10), 0x55);
    EXPECT_EQ(a.vga.plane_byte(0, 10), 0x00) << "a's map mask holds from the attach on";

    // A register write on b while a is attached changes nothing a's
    // stores go by.
    platform::vga_port_write(b.vga, 0x3C4, 0x02);
    platform::vga_port_write(b.vga, 0x3C5, 0x01);
    platform::vga_port_write(b.vga, 0x3CE, 0x04);
    platform::vga_port_write(b.vga, 0x3CF, 0x01);
    platform::a000_store8(11, 0x66);
    EXPECT_EQ(a.vga.plane_byte(2, 11), 0x66);
    EXPECT_EQ(a.vga.plane_byte(0, 11), 0x00);
    EXPECT_EQ(platform::a000_load8(10), 0x55) << "a's read map select, plane 2";

    platform::attach(b);
    platform::a000_store8(12, 0x77);
    EXPECT_EQ(b.vga.plane_byte(0, 12), 0x77) << "b's map mask, plane 0";
    EXPECT_EQ(b.vga.plane_byte(1, 12), 0x00);
    EXPECT_EQ(a.vga.plane_byte(0, 12), 0x00);
    EXPECT_EQ(a.vga.plane_byte(2, 12), 0x00);
    EXPECT_EQ(platform::a000_load8(12), 0x00) << "b's read map select, plane 1";
}

TEST_F(AttachmentTest, AMachineThatIsNotAttachedReportsNoStoresOfItsOwn) {
    testing_support::enter_planar_mode(a);
    EXPECT_EQ(rows_taken(a), DirtyRows::kRows) << "the first take, never attached";
    EXPECT_EQ(rows_taken(a), 0);

    platform::vga_port_write(a.vga, 0x3C8, 7); // one DAC entry
    for (int i = 0; i < 3; ++i) platform::vga_port_write(a.vga, 0x3C9, 1);
    EXPECT_EQ(rows_taken(a), DirtyRows::kRows) << "a DAC change shows, attached or not";
    EXPECT_EQ(rows_taken(a), 0);

    // Stores made while attached and not taken before a detach: the marks
    // that held them are gone, so the next take gives every row.
    platform::attach(a);
    EXPECT_EQ(rows_taken(a), DirtyRows::kRows) << "the first take after an attach";
    platform::a000_store8(160 * 7, 1);
    platform::detach();
    EXPECT_EQ(rows_taken(a), DirtyRows::kRows) << "the stores before the detach";
    EXPECT_EQ(rows_taken(a), 0);

    // Another machine's stores are not a's.
    testing_support::enter_planar_mode(b);
    platform::attach(b);
    EXPECT_EQ(rows_taken(a), DirtyRows::kRows) << "b's attach: a cannot tell from the marks";
    EXPECT_EQ(rows_taken(b), DirtyRows::kRows);
    platform::a000_store8(160 * 9, 1);
    EXPECT_EQ(rows_taken(a), 0) << "b's store is not a's";
    EXPECT_EQ(platform::take_dirty_rows(b).count(DirtyRows::kRows), 1) << "row 9, b's";
}

} // namespace
