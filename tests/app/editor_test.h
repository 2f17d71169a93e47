// The whole program in-process: start-up reads the build's DATA files, the
// host answers the menu with Enter and then runs one step of the test after
// each pass of the editor loop, at the pass's key poll.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/app.h"
#include "font/font.h"
#include "gfx/vorq.h"
#include "platform/model/machine.h"
#include "pointer/pointer.h"
#include "tests/app/script_run.h"
#include "tests/support/program_globals.h"
#include "tests/support/test_machine.h"
#include "ui/ui.h"

namespace app_test {

constexpr uint16_t kEnterKey = 0x1C0D;
constexpr int kEndOfSteps = 99; // the status the host ends a run with

using testing_support::enter_planar_mode;

inline uint8_t pixel_of(const platform::Machine& m, int x, int y) {
    return m.vga.plane_byte(x & 3, static_cast<uint16_t>(y * 160 + (x >> 2)));
}

struct Rect {
    int x0, y0, x1, y1; // inclusive
};

struct EditorHost : testing_support::ExitingHost {
    std::vector<std::function<void()>> steps;
    size_t passes = 0;
    bool menu_answered = false;

    void input(platform::Machine& m, platform::InputCall call) override {
        if (call == platform::InputCall::key_wait && m.keyboard.empty()) {
            if (menu_answered) {
                ADD_FAILURE() << "the program waits for a key after the menu";
                exit(m, -2);
            }
            menu_answered = true;
            m.keyboard.store(kEnterKey);
            return;
        }
        if (call != platform::InputCall::key_status || steps.empty()) return;
        // The key poll that ends pass `passes + 1`.
        steps[passes++]();
        if (passes == steps.size()) exit(m, kEndOfSteps);
    }
};

class EditorTest : public ::testing::Test {
  protected:
    EditorHost host;
    platform::Machine machine{&host};

    void SetUp() override {
        platform::attach(machine);
        machine.dos.current_directory = build_root();
        // The buttons and the font the last test left went with its
        // machine's heaps.
        testing_support::reset_program_globals();
    }
    void TearDown() override {
        button_remove_all(0);
        font_select(nullptr);
    }

    // Start-up alone: the menu, the data files, the screen, the pointer.
    void start() {
        const int status = testing_support::run_to_exit(host, [] { start_up(); });
        ASSERT_EQ(status, -1) << "start-up ended the program; it printed: " << host.stdout_bytes;
    }
    // The whole program; `steps[n]` runs after pass n + 1, and the run ends
    // after the last step.
    void run(std::vector<std::function<void()>> steps) {
        host.steps = std::move(steps);
        const int status = testing_support::run_to_exit(host, [] { vellumark_main(); });
        ASSERT_EQ(status, kEndOfSteps) << "it printed: " << host.stdout_bytes;
        ASSERT_EQ(host.passes, host.steps.size());
    }

    uint8_t pixel(int x, int y) const { return pixel_of(machine, x, y); }
    std::vector<uint8_t> pixels(const Rect& r) const { return pixels_of(machine, r); }
    static std::vector<uint8_t> pixels_of(const platform::Machine& m, const Rect& r) {
        std::vector<uint8_t> v;
        for (int y = r.y0; y <= r.y1; ++y)
            for (int x = r.x0; x <= r.x1; ++x) v.push_back(pixel_of(m, x, y));
        return v;
    }

    // The rectangle as `draw` leaves it on a fresh screen of colour 0, drawn
    // with the font in use.
    std::vector<uint8_t> rendering(const Rect& r, const std::function<void()>& draw) {
        testing_support::ExitingHost nobody;
        platform::Machine scratch(&nobody);
        platform::attach(scratch);
        enter_planar_mode(scratch);
        draw();
        std::vector<uint8_t> v = pixels_of(scratch, r);
        platform::attach(machine);
        return v;
    }
    // A field as the pass writes it: cleared to 0, the text at its corner.
    std::vector<uint8_t> field(const Rect& r, const char* text) {
        return rendering(r, [&] {
            fill_bar(static_cast<int16_t>(r.x0), static_cast<int16_t>(r.y0),
                     static_cast<int16_t>(r.x1 - r.x0 + 1), static_cast<int16_t>(r.y1 - r.y0), 0);
            draw_shadow_text(text, static_cast<int16_t>(r.x0), static_cast<int16_t>(r.y0), 0);
        });
    }
    void expect_rect(const Rect& r, const std::vector<uint8_t>& want, const char* what) {
        const std::vector<uint8_t> got = pixels(r);
        const int w = r.x1 - r.x0 + 1;
        for (size_t i = 0; i < got.size(); ++i)
            if (got[i] != want[i]) {
                ADD_FAILURE() << what << ": first difference at (" << r.x0 + int(i) % w << ", "
                              << r.y0 + int(i) / w << "): " << int(got[i]) << ", want "
                              << int(want[i]);
                return;
            }
    }

    // Moves the mouse so that the next poll puts the pointer at (x, y).
    void move_to(int x, int y) {
        machine.mouse.move(x - pointer_state.pos_x, y - pointer_state.pos_y);
    }
};

// The fields the pass writes.
constexpr Rect kXReadout = {41, 269, 51, 275};
constexpr Rect kYReadout = {41, 280, 51, 286};
constexpr Rect kColourReadout = {41, 291, 51, 297};
constexpr Rect kSwatch = {56, 292, 60, 296};
constexpr Rect kHandleField = {0, 20, 9, 30};
constexpr Rect kHelpLine = {0, 40, 199, 50};

} // namespace app_test
