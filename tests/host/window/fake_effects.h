// The window's effects on the desktop, written down instead of done: what
// the capture, the release, the host pointer and the title would have
// done to an SDL window.
#pragma once

#include <string>

#include "host/window/effects.h"

namespace window_test {

struct FakeEffects final : host::Effects {
    // Settings of the fake desktop.
    std::string refuse_capture; // not empty: relative mouse mode fails with this reason
    bool pointer_over = false;  // the host pointer is over the window, at (pointer_x, pointer_y)
    int pointer_x = 0, pointer_y = 0;
    // What the window did.
    bool relative = false;
    int relative_calls = 0;
    int warps = 0, warp_x = -1, warp_y = -1;
    bool cursor_shown = true;
    std::string title;
    int fullscreen_toggles = 0;

    bool set_relative_mouse(bool on, std::string* why) override {
        ++relative_calls;
        if (on && !refuse_capture.empty()) {
            *why = refuse_capture;
            return false;
        }
        relative = on;
        return true;
    }
    void warp_mouse(int x, int y) override {
        ++warps;
        warp_x = x;
        warp_y = y;
    }
    void show_cursor(bool shown) override { cursor_shown = shown; }
    void set_title(const std::string& text) override { title = text; }
    void toggle_fullscreen() override { ++fullscreen_toggles; }
    bool pointer_over_window(int* x, int* y) override {
        *x = pointer_x;
        *y = pointer_y;
        return pointer_over;
    }
};

} // namespace window_test
