// The rule the window and the page share for a quick click: its release
// reaches the program once the program has seen the button down and the
// shortest click has passed, in the front end's own moments.
#include <gtest/gtest.h>

#include "host/shared/click_hold.h"
#include "tests/support/test_machine.h"

namespace {

using host::ClickHold;
using platform::InputCall;

constexpr uint64_t kShortest = 10;

class ClickHoldTest : public testing_support::MachineTest {
  protected:
    ClickHold clicks{kShortest};
    // The driver's button status (function 03h), as the program reads it.
    uint16_t read_buttons() {
        clicks.program_called(InputCall::mouse);
        platform::Regs r;
        r.ax = 0x0003;
        platform::mouse_driver(machine, r);
        return r.bx;
    }
};

TEST_F(ClickHoldTest, AReleaseBeforeTheProgramSawThePressWaitsForItsRead) {
    clicks.press(machine, 1, 100);
    EXPECT_FALSE(clicks.release(machine, 1, 200)) << "the program has not read the buttons";
    EXPECT_EQ(clicks.next_due(machine), ClickHold::kNever)
        << "it waits for the program, not a time";
    EXPECT_FALSE(clicks.release_due(machine, 300));
    EXPECT_EQ(read_buttons(), 1) << "the click reaches the program";
    EXPECT_EQ(clicks.next_due(machine), 100 + kShortest);
    EXPECT_TRUE(clicks.release_due(machine, 300));
    EXPECT_EQ(read_buttons(), 0);
}

TEST_F(ClickHoldTest, ASeenClickStaysDownForTheShortestClick) {
    clicks.press(machine, 2, 100);
    EXPECT_EQ(read_buttons(), 2);
    EXPECT_FALSE(clicks.release(machine, 2, 100 + kShortest - 1));
    EXPECT_EQ(clicks.next_due(machine), 100 + kShortest);
    EXPECT_FALSE(clicks.release_due(machine, 100 + kShortest - 1));
    EXPECT_TRUE(clicks.release_due(machine, 100 + kShortest));
    EXPECT_EQ(machine.mouse.buttons, 0);
    // Down as long, its release goes at once.
    clicks.press(machine, 4, 200);
    EXPECT_EQ(read_buttons(), 4);
    EXPECT_TRUE(clicks.release(machine, 4, 200 + kShortest));
    EXPECT_EQ(machine.mouse.buttons, 0);
}

TEST_F(ClickHoldTest, AProgramThatReadsNoMouseSeesItAfterTwoKeyboardCalls) {
    clicks.program_called(InputCall::key_wait);
    clicks.press(machine, 1, 100);
    clicks.program_called(InputCall::key_wait);
    EXPECT_FALSE(clicks.release(machine, 1, 500));
    clicks.program_called(InputCall::key_wait);
    EXPECT_TRUE(clicks.release_due(machine, 500));
    EXPECT_EQ(machine.mouse.buttons, 0);
}

TEST_F(ClickHoldTest, ANewPressOrLettingGoEndsAHeldRelease) {
    clicks.press(machine, 1, 100);
    read_buttons();
    EXPECT_FALSE(clicks.release(machine, 1, 101));
    clicks.press(machine, 1, 105); // pressed again before the release went
    EXPECT_FALSE(clicks.release_due(machine, 100 + kShortest)) << "the new press holds it down";
    EXPECT_EQ(machine.mouse.seen_down & 1, 0) << "the new press is not seen yet";
    EXPECT_EQ(machine.mouse.buttons, 1);
    clicks.press(machine, 2, 106);
    clicks.drop(machine);
    EXPECT_EQ(machine.mouse.buttons, 0);
    EXPECT_EQ(clicks.next_due(machine), ClickHold::kNever);
    EXPECT_FALSE(clicks.release(machine, 1, 1000)) << "a button the model has up";
}

} // namespace
