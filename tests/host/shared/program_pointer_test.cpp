// The front ends' reach into the program's pointer: it steers the pointer
// only on the editor's screen, once the program has placed it.
#include <gtest/gtest.h>

#include "host/shared/program_pointer.h"
#include "pointer/pointer.h"
#include "tests/support/test_machine.h"

namespace {

class ProgramPointerTest : public testing_support::MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        pointer_state = {};
        machine.mouse.motion_x = 7;
        machine.mouse.motion_y = -7;
    }
    void TearDown() override { pointer_state = {}; }
    void place(int16_t x, int16_t y) {
        pointer_state.pos_x = x;
        pointer_state.pos_y = y;
        pointer_state.width = pointer_state.height = 9;
    }
};

TEST_F(ProgramPointerTest, APlacedPointerOnTheEditorsScreenIsSteered) {
    enter_planar_mode();
    place(100, 50);
    const host::ProgramPointer p = host::program_pointer(machine);
    EXPECT_TRUE(p.placed);
    EXPECT_EQ(p.x, 100);
    EXPECT_EQ(p.y, 50);
    host::steer_program_pointer(machine, 90, 60);
    EXPECT_EQ(machine.mouse.motion_x, -10);
    EXPECT_EQ(machine.mouse.motion_y, 10);
}

TEST_F(ProgramPointerTest, NoPointerInTextModeOrBeforeTheProgramPlacesIt) {
    place(100, 50); // the display still shows text
    EXPECT_FALSE(host::program_pointer(machine).placed);
    host::steer_program_pointer(machine, 90, 60);
    enter_planar_mode();
    pointer_state.width = 0; // graphics, but no pointer placed yet
    EXPECT_FALSE(host::program_pointer(machine).placed);
    host::steer_program_pointer(machine, 90, 60);
    EXPECT_EQ(machine.mouse.motion_x, 7);
    EXPECT_EQ(machine.mouse.motion_y, -7);
}

} // namespace
