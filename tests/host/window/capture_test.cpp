// The mouse's capture and release in the window, and the host pointer in
// the seamless mode, on a fake desktop: what the window does to the
// desktop's mouse and title, and what reaches the program.
#include <gtest/gtest.h>

#include "host/window/events.h"
#include "pointer/pointer.h"
#include "tests/host/window/fake_effects.h"
#include "tests/support/test_machine.h"

namespace {

using host::Request;

// Drives the window's event handling with hand-made SDL events and checks both ends: what the fake
// desktop recorded and what the emulated mouse holds. A test calls start() first, since the
// attaching and the geometry happen there, then sends events through the helpers, which return
// what handle() answers. In the capture mode motion counts by its relative part, in the seamless
// mode by its position. The title is also tried on its own, with times passed in instead of waited
// for.
class WindowMouse : public testing_support::MachineTest {
  protected:
    // Declared first, so that it is destroyed last: start() hands its address to the title and the
    // events.
    window_test::FakeEffects desktop;
    host::Title title;
    host::Events events;

    void start(host::MouseMode mode) {
        title.attach(&desktop);
        events.attach(&desktop, mode, &title);
        // The editor's picture at twice its size, filling the window.
        events.set_geometry({{1280, 800}, {1280, 800}, {640, 400}, {0, 0, 1280, 800}});
    }
    // Takes back what place_program_pointer() set; SwitchingToAnotherWindowReleasesToo counts on a
    // program that has placed no pointer.
    void TearDown() override {
        pointer_state = {};
        MachineTest::TearDown();
    }
    // SDL_Event is a union whose members begin with the type, so setting it through e.button sets
    // e.type too. The default position is on pixel (200, 150), half of (400, 300).
    Request button(Uint32 type, int x = 400, int y = 300) {
        SDL_Event e{};
        e.button.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        return events.handle(machine, e);
    }
    Request motion(int x, int y, int dx, int dy) {
        SDL_Event e{};
        e.motion.type = SDL_MOUSEMOTION;
        e.motion.x = x;
        e.motion.y = y;
        e.motion.xrel = dx;
        e.motion.yrel = dy;
        return events.handle(machine, e);
    }
    Request window_event(uint8_t event) {
        SDL_Event e{};
        e.window.type = SDL_WINDOWEVENT;
        e.window.event = event;
        return events.handle(machine, e);
    }
    // The program's pointer placed on the editor's screen at (x, y).
    void place_program_pointer(int16_t x, int16_t y) {
        enter_planar_mode();
        pointer_state.width = 16;
        pointer_state.pos_x = x;
        pointer_state.pos_y = y;
    }
};

// The click that captures is swallowed whole, press and release, so that the program gets no
// release without its press.
TEST_F(WindowMouse, AClickCapturesTheMouseAndIsTheWindowsOwn) {
    start(host::MouseMode::capture);
    EXPECT_EQ(motion(400, 300, 10, 0), Request::none) << "motion before the capture";
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN), Request::none);
    EXPECT_TRUE(desktop.relative);
    EXPECT_EQ(desktop.title, "Vellumark - Ctrl+F10 releases the mouse");
    EXPECT_EQ(button(SDL_MOUSEBUTTONUP), Request::none) << "the capturing click's release";
    EXPECT_EQ(machine.mouse.buttons, 0);
    // Captured, motion counts one mickey per emulated pixel and clicks are
    // the program's.
    EXPECT_EQ(motion(0, 0, 10, -4), Request::input);
    // Half of the 10 and -4 sent, as the picture is shown at twice its size; the position (0, 0)
    // plays no part.
    EXPECT_EQ(machine.mouse.motion_x, 5);
    EXPECT_EQ(machine.mouse.motion_y, -2);
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN), Request::input);
    EXPECT_EQ(machine.mouse.buttons, 1);
    EXPECT_EQ(desktop.relative_calls, 1);
}

TEST_F(WindowMouse, TheReleaseBringsTheHostPointerToTheProgramsAndLetsGoOfTheButtons) {
    start(host::MouseMode::capture);
    place_program_pointer(100, 50);
    button(SDL_MOUSEBUTTONDOWN);
    button(SDL_MOUSEBUTTONUP);
    button(SDL_MOUSEBUTTONDOWN); // held at the release
    ASSERT_EQ(machine.mouse.buttons, 1);
    events.release_capture(machine); // Ctrl+F10
    EXPECT_FALSE(desktop.relative);
    // The button's real release comes when the mouse is the desktop's again and is not passed on,
    // so release_capture() has to clear the button itself. The text is what a failure would print.
    EXPECT_EQ(machine.mouse.buttons, 0) << "a button held at the release stays down";
    // The centre of pixel (100, 50) at twice the size.
    EXPECT_EQ(desktop.warps, 1);
    // Pixel 100 covers window columns 200 and 201, and pixel 50 covers rows 100 and 101, so the
    // centre is at 100 * 2 + 1 and 50 * 2 + 1.
    EXPECT_EQ(desktop.warp_x, 201);
    EXPECT_EQ(desktop.warp_y, 101);
    EXPECT_EQ(desktop.title, "Vellumark");
    EXPECT_EQ(button(SDL_MOUSEBUTTONUP), Request::none) << "its release after the capture";
    // Released, motion is the desktop's; a release without a capture does nothing.
    EXPECT_EQ(motion(0, 0, 10, 0), Request::none);
    events.release_capture(machine);
    // One call on and one off: the second release_capture() added neither a call nor a warp.
    EXPECT_EQ(desktop.relative_calls, 2);
    EXPECT_EQ(desktop.warps, 1);
}

TEST_F(WindowMouse, SwitchingToAnotherWindowReleasesToo) {
    start(host::MouseMode::capture);
    button(SDL_MOUSEBUTTONDOWN);
    ASSERT_TRUE(desktop.relative);
    EXPECT_EQ(window_event(SDL_WINDOWEVENT_FOCUS_LOST), Request::none);
    EXPECT_FALSE(desktop.relative);
    EXPECT_EQ(desktop.warps, 0) << "the program has not placed its pointer";
    EXPECT_EQ(desktop.title, "Vellumark");
}

TEST_F(WindowMouse, ACaptureTheDesktopRefusesIsSaidInTheTitleAndTriedAgain) {
    start(host::MouseMode::capture);
    desktop.refuse_capture = "no grab";
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN), Request::none);
    EXPECT_FALSE(desktop.relative);
    EXPECT_EQ(desktop.title, "Vellumark - cannot capture the mouse: no grab");
    button(SDL_MOUSEBUTTONUP);
    // The fake refuses while this holds a reason, so emptying it lets the next capture succeed.
    desktop.refuse_capture.clear();
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN), Request::none) << "the next click tries again";
    EXPECT_TRUE(desktop.relative);
    EXPECT_EQ(machine.mouse.buttons, 0);
}

TEST_F(WindowMouse, SeamlessTheHostPointerHidesOverThePictureAndClicksGoThrough) {
    start(host::MouseMode::seamless);
    // No click is needed first: the position itself is the input, so a second motion on the pixel
    // already sent is none.
    EXPECT_EQ(motion(400, 300, 0, 0), Request::input);
    EXPECT_FALSE(desktop.cursor_shown);
    EXPECT_EQ(motion(400, 300, 0, 0), Request::none) << "the same pixel";
    EXPECT_EQ(button(SDL_MOUSEBUTTONDOWN), Request::input);
    EXPECT_EQ(machine.mouse.buttons, 1);
    EXPECT_EQ(window_event(SDL_WINDOWEVENT_LEAVE), Request::none);
    EXPECT_TRUE(desktop.cursor_shown);
    motion(1290, 300, 0, 0); // off the picture: the nearest pixel on its edge
    EXPECT_TRUE(desktop.cursor_shown);
    EXPECT_EQ(desktop.relative_calls, 0);
    EXPECT_EQ(desktop.title, "") << "nothing to say in the title";
}

TEST_F(WindowMouse, SeamlessThePictureMovingUnderTheHostPointerMovesTheProgramsToo) {
    start(host::MouseMode::seamless);
    place_program_pointer(0, 0);
    desktop.pointer_over = true;
    desktop.pointer_x = 641; // pixel (320, 100) at twice the size
    desktop.pointer_y = 201;
    events.set_geometry({{1280, 800}, {1280, 800}, {640, 400}, {0, 0, 1280, 800}});
    // No motion event is sent here, and set_geometry() is given no machine, so the movement
    // reaches the model in feed_pointer(), from the position the fake reports.
    events.feed_pointer(machine);
    // The way from the program's (0, 0) to pixel (320, 100), which is 641 / 2 and 201 / 2 rounded
    // down.
    EXPECT_EQ(machine.mouse.motion_x, 320);
    EXPECT_EQ(machine.mouse.motion_y, 100);
    EXPECT_FALSE(desktop.cursor_shown);
}

TEST(WindowTitle, NoticesLastFourSecondsThenTheStateShowsAgain) {
    window_test::FakeEffects desktop;
    host::Title title;
    title.attach(&desktop);
    const host::Clock::time_point t0{};
    title.set_captured(true, t0);
    EXPECT_EQ(desktop.title, "Vellumark - Ctrl+F10 releases the mouse");
    title.notify("square pixels", t0);
    EXPECT_EQ(desktop.title, "Vellumark - square pixels");
    // The time at which update() is due; until then the notice covers the captured state without
    // replacing it.
    EXPECT_EQ(title.next_change(t0), t0 + std::chrono::seconds(4));
    title.update(t0 + std::chrono::seconds(4));
    EXPECT_EQ(desktop.title, "Vellumark - Ctrl+F10 releases the mouse");
    title.set_captured(false, t0 + std::chrono::seconds(5));
    title.set_ended(3, "", t0 + std::chrono::seconds(5));
    EXPECT_EQ(desktop.title, "Vellumark - exit status 3; a key or a click closes the window");
    // max() means that no timed change is due: the end's text stays, unlike a notice.
    EXPECT_EQ(title.next_change(t0 + std::chrono::seconds(5)), host::Clock::time_point::max());
    // A folder given with the status is named in the title; the empty one above left that part
    // out.
    title.set_ended(1, "/home/ann/pictures", t0 + std::chrono::seconds(5));
    EXPECT_EQ(desktop.title, "Vellumark - exit status 1; DOS was in /home/ann/pictures; a key or "
                             "a click closes the window");
}

} // namespace
