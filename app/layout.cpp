// The editor screen, drawn once at start-up: windows, panel frames, scroll
// bars, the palette grid, fields, captions and inner panels. The buttons are
// created at two points of the sequence.
#include "app/app.h"
#include "gfx/vorq.h"
#include "ui/ui.h"

namespace {

struct Box {
    int16_t x1, y1, x2, y2, fill;
};

struct Line {
    int16_t x0, y0, x1, y1;
    uint8_t colour;
};

struct Point {
    int16_t x, y;
};

// Each thumb raised inside its sunken trough.
const Box kScrollBars[] = {
    {25, 253, 229, 262, 0},  {101, 261, 36, 254, 254},  // zoom window, horizontal
    {253, 25, 262, 229, 0},  {261, 135, 254, 70, 254},  // zoom window, vertical
    {410, 253, 614, 262, 0}, {496, 261, 431, 254, 254}, // frame window, horizontal
    {377, 25, 386, 229, 0},  {385, 175, 378, 110, 254}, // frame window, vertical
};

// The L-shaped panels' two-pixel frames: lit along the top and left and the
// edges that face the windows, shaded along the right and bottom.
const Line kLeftFrame[] = {
    {264, 2, 264, 400, UI_SHADOW}, {265, 1, 265, 400, UI_SHADOW}, {2, 398, 264, 398, UI_SHADOW},
    {1, 399, 264, 399, UI_SHADOW}, {0, 250, 0, 399, UI_LIGHT},    {1, 250, 1, 398, UI_LIGHT},
    {2, 250, 252, 250, UI_LIGHT},  {2, 251, 252, 251, UI_LIGHT},  {250, 0, 250, 250, UI_LIGHT},
    {251, 0, 251, 250, UI_LIGHT},  {252, 0, 265, 0, UI_LIGHT},    {252, 1, 264, 1, UI_LIGHT},
};
const Point kLeftCorners[] = {{0, 399}, {1, 398}, {264, 1}, {265, 0}};

const Line kRightFrame[] = {
    {374, 0, 374, 399, UI_LIGHT},    {375, 0, 375, 398, UI_LIGHT},
    {375, 399, 640, 399, UI_SHADOW}, {376, 398, 640, 398, UI_SHADOW},
    {638, 252, 638, 398, UI_SHADOW}, {639, 251, 639, 399, UI_SHADOW},
    {390, 250, 639, 250, UI_LIGHT},  {389, 251, 638, 251, UI_LIGHT},
    {388, 2, 388, 251, UI_SHADOW},   {389, 1, 389, 250, UI_SHADOW},
    {376, 0, 389, 0, UI_LIGHT},      {376, 1, 388, 1, UI_LIGHT},
};
const Point kRightCorners[] = {{388, 1},   {389, 0},   {388, 251}, {389, 250},
                               {638, 251}, {639, 250}, {374, 399}, {375, 398}};

// Between the two button groups: the captions (shadowed text), the sunken
// fields and the inner panels, drawn in this order.
struct Item {
    const char* caption; // null for a bevel box
    Box box;             // the caption's place in x1, y1
};
const Item kItems[] = {
    {"ZOOM", {239, 285, 0, 0, 0}},        {nullptr, {222, 270, 228, 280, 0}},
    {"X-COORD: ", {7, 269, 0, 0, 0}},     {nullptr, {39, 267, 53, 277, 0}},
    {"Y-COORD: ", {7, 280, 0, 0, 0}},     {nullptr, {39, 278, 53, 288, 0}},
    {"COLOUR: ", {11, 291, 0, 0, 0}},     {nullptr, {39, 289, 63, 299, 0}},
    {nullptr, {61, 297, 55, 291, 1}},     {"DRAWING", {94, 301, 0, 0, 0}},
    {"TOOLS", {98, 333, 0, 0, 0}},        {"DEFORM", {168, 333, 0, 0, 0}},
    {"FRAME", {384, 285, 0, 0, 0}},       {nullptr, {411, 270, 441, 280, 0}},
    {"SPEED", {611, 285, 0, 0, 0}},       {nullptr, {592, 270, 602, 280, 0}},
    {nullptr, {23, 353, 243, 393, 0}},    {nullptr, {240, 390, 26, 356, 251}},
    {"PICTURE", {119, 359, 0, 0, 0}},     {nullptr, {388, 311, 625, 393, 0}},
    {nullptr, {622, 390, 391, 314, 251}}, {"ANIMATION", {418, 317, 0, 0, 0}},
    {"FRAMES", {546, 317, 0, 0, 0}},
};

void draw_box(const Box& b) {
    draw_bevel_box(b.x1, b.y1, b.x2, b.y2, b.fill);
}

template <int N, int M> void draw_frame(const Line (&lines)[N], const Point (&corners)[M]) {
    for (const Line& l : lines) draw_line(l.x0, l.y0, l.x1, l.y1, l.colour);
    for (const Point& p : corners) put_pixel(p.x, p.y, UI_FACE);
}

// 256 raised cells, the colours running down the columns: colour c in grid
// column c div 32, row c mod 32.
void draw_palette_grid() {
    for (int c = 0; c < 256; ++c) {
        const int16_t k = static_cast<int16_t>(c >> 5), r = static_cast<int16_t>(c & 31);
        draw_bevel_box(static_cast<int16_t>(289 + 10 * k), static_cast<int16_t>(10 * r + 9),
                       static_cast<int16_t>(280 + 10 * k), static_cast<int16_t>(10 * r),
                       static_cast<int16_t>(c));
    }
}

} // namespace

void build_editor_screen() {
    clear_screen(UI_DARK);
    for (const Box& b : kScrollBars) draw_box(b);
    draw_frame(kLeftFrame, kLeftCorners);
    fill_bar(0, 0, 250, 249, 0); // zoom window
    draw_frame(kRightFrame, kRightCorners);
    fill_bar(390, 0, 250, 249, 0); // frame window
    fill_bar(266, 0, 108, 400, 0); // middle strip; its last row lies below the screen
    draw_palette_grid();
    draw_bevel_box(277, 319, 268, 0, -1);
    draw_bevel_box(371, 319, 362, 0, -1);
    create_button_groups_a_to_g();
    for (const Item& item : kItems) {
        if (item.caption)
            draw_shadow_text(item.caption, item.box.x1, item.box.y1, 1);
        else
            draw_box(item.box);
    }
    create_button_groups_h_to_o();
    draw_shadow_text("ZOOM-WINDOW", 100, 200, 0);
    draw_shadow_text("FRAME-WINDOW", 490, 200, 0);
}
