// The kit's tests share a planar screen under a pattern, a 3x7 test font,
// an empty registry and latch, and pictures written out as text.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "font/font.h"
#include "pointer/pointer.h"
#include "tests/support/test_machine.h"
#include "ui/ui.h"

namespace ui_test {

// Glyph 1 is a single ink dot at its top-left pixel, so that a label shows
// where each of its characters starts; glyph 2 is an L of ink for the
// shadow test. Capitals and '.' take glyph 1, 'x' glyph 2, the rest nothing.
constexpr uint8_t kGlyphs[2 * 21] = {
    1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, //
    1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 0, 0, 1, 1, 1, //
};

// The background: no zero and no interface colour, neighbours unlike.
inline uint8_t background(int x, int y) {
    return static_cast<uint8_t>(32 + (x * 3 + y * 5) % 64);
}

class UiTest : public testing_support::MachineTest {
  protected:
    Font font{};
    uint8_t map[256] = {};
    std::vector<uint8_t> before;

    void SetUp() override {
        MachineTest::SetUp();
        enter_planar_mode();
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) set_pixel(x, y, background(x, y));
        before = machine.vga.vram;
        for (int c = 'A'; c <= 'Z'; ++c) map[c] = 1;
        map['.'] = 1;
        map['x'] = 2;
        font_select(&font);
        font_build(3, 7, 0, 640 - 3, 0, map, kGlyphs);
        font_set_spacing(1, 3);
        // The registry and the latch outlive a test; the buttons the last
        // test left went with its machine's heap.
        button_registry = {};
        button_latch = {};
        pointer_state = {};
    }
    void TearDown() override {
        button_remove_all(0); // while this machine's heap still holds them
        font_select(nullptr);
    }

    void set_pixel(int x, int y, uint8_t v) {
        machine.vga.vram[static_cast<size_t>(y * 160 + (x >> 2)) * 4 + (x & 3)] = v;
    }
    uint8_t before_pixel(int x, int y) const {
        return before[static_cast<size_t>(y * 160 + (x >> 2)) * 4 + (x & 3)];
    }

    // The picture at (x0, y0), one string a row; '.' is the background as it
    // was, any other character the colour that `legend` gives it. Reports
    // the first pixel that differs.
    void expect_picture(int x0, int y0, const std::vector<std::string>& rows,
                        const std::map<char, int>& legend) {
        for (size_t r = 0; r < rows.size(); ++r)
            for (size_t c = 0; c < rows[r].size(); ++c) {
                const int x = x0 + static_cast<int>(c), y = y0 + static_cast<int>(r);
                const char k = rows[r][c];
                const int want = k == '.' ? before_pixel(x, y) : legend.at(k);
                if (pixel(x, y) != want) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") is " << int(pixel(x, y))
                                  << ", want " << want << " ('" << k << "')";
                    return;
                }
            }
    }

    // Every pixel outside x0..x1 x y0..y1 as it was.
    void expect_unchanged_outside(int x0, int y0, int x1, int y1) {
        for (int y = 0; y < 400; ++y)
            for (int x = 0; x < 640; ++x) {
                if (x >= x0 && x <= x1 && y >= y0 && y <= y1) continue;
                if (pixel(x, y) != before_pixel(x, y)) {
                    ADD_FAILURE() << "pixel (" << x << ", " << y << ") changed to "
                                  << int(pixel(x, y));
                    return;
                }
            }
    }
    void expect_screen_as_before() { expect_unchanged_outside(1, 1, 0, 0); }
};

// The raised text face of a w x h button with the dot font: lit top and
// left, shaded right and bottom, face elsewhere, and for each character of
// the label that has a glyph a dot in 252 at (tx + 4 i, ty) with its shadow,
// index 0, one pixel right and down. Pressed: top row and left column
// shaded, the rest face, the label one pixel further right and down.
// Keys: L 255, S 253, F 254, T 252, k 0.
inline std::vector<std::string> text_face(int w, int h, bool down, const std::string& label, int tx,
                                          int ty) {
    std::vector<std::string> rows(h, std::string(w, 'F'));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            char& k = rows[y][x];
            if (down) {
                if (x == 0 || y == 0) k = 'S';
            } else if ((y == 0 && x < w - 1) || (x == 0 && y < h - 1)) {
                k = 'L';
            } else if ((x == w - 1 && y > 0) || (y == h - 1 && x > 0)) {
                k = 'S';
            }
        }
    if (down) ++tx, ++ty;
    for (size_t i = 0; i < label.size(); ++i) {
        if (label[i] == ' ') continue;
        const int x = tx + 4 * static_cast<int>(i);
        rows[ty + 1][x + 1] = 'k';
        rows[ty][x] = 'T';
    }
    return rows;
}

inline const std::map<char, int> kFaceColours = {{'L', 255}, {'S', 253}, {'F', 254},
                                                 {'T', 252}, {'k', 0},   {'0', 0}};

} // namespace ui_test
