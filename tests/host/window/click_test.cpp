// A quick click in the window reaches the program however slowly the
// program runs: its release waits until the program has read the mouse's
// buttons while they were down, unless the program reads no mouse at all.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "host/window/events.h"
#include "tests/support/test_machine.h"

namespace {

using host::Clock;
using platform::InputCall;

class WindowClick : public testing_support::MachineTest {
  protected:
    host::Events events;
    // Long after the press: the clock alone would have released it.
    const Clock::time_point later = Clock::now() + std::chrono::seconds(1);

    void SetUp() override {
        MachineTest::SetUp();
        events.attach(nullptr, host::MouseMode::seamless, nullptr);
        // The editor's picture filling a window of its own size.
        events.set_geometry({{640, 400}, {640, 400}, {640, 400}, {0, 0, 640, 400}});
    }
    void button(Uint32 type) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = 320;
        e.button.y = 200;
        events.handle(machine, e);
    }
    // The driver's button status (function 03h), as the program reads it.
    uint16_t read_buttons() {
        events.program_called(InputCall::mouse);
        platform::Regs r;
        r.ax = 0x0003;
        platform::mouse_driver(machine, r);
        return r.bx;
    }
};

TEST_F(WindowClick, AClickReleasedBeforeTheProgramReadTheButtonsStaysDownUntilItHas) {
    // An editor pass: the keyboard poll, during which the click comes and
    // goes, then the motion read.
    events.program_called(InputCall::key_status);
    button(SDL_MOUSEBUTTONDOWN);
    button(SDL_MOUSEBUTTONUP);
    events.program_called(InputCall::mouse);
    EXPECT_FALSE(events.late_releases(machine, later));
    EXPECT_EQ(events.next_late_release(machine), Clock::time_point::max())
        << "a release that waits for the program needs no timer";
    // The program's button read sees the click; the release comes after.
    EXPECT_EQ(read_buttons(), 1);
    EXPECT_LT(events.next_late_release(machine), later);
    EXPECT_TRUE(events.late_releases(machine, later));
    EXPECT_EQ(read_buttons(), 0);
}

TEST_F(WindowClick, AProgramThatReadsNoMouseGetsTheReleaseAfterTwoKeyboardCalls) {
    // The menu waits for keys and never calls the mouse driver: a click
    // there must not stay down until the editor's first read.
    events.program_called(InputCall::key_wait);
    button(SDL_MOUSEBUTTONDOWN);
    button(SDL_MOUSEBUTTONUP);
    events.program_called(InputCall::key_wait);
    EXPECT_FALSE(events.late_releases(machine, later));
    events.program_called(InputCall::key_wait);
    EXPECT_TRUE(events.late_releases(machine, later));
    EXPECT_EQ(machine.mouse.buttons, 0);
}

TEST_F(WindowClick, AClickHeldLongAndSeenIsReleasedAtOnce) {
    events.program_called(InputCall::key_status);
    button(SDL_MOUSEBUTTONDOWN);
    EXPECT_EQ(read_buttons(), 1);
    std::this_thread::sleep_for(std::chrono::milliseconds(30));
    button(SDL_MOUSEBUTTONUP);
    EXPECT_EQ(machine.mouse.buttons, 0);
}

} // namespace
