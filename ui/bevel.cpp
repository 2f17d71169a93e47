// The bevelled box and the shadowed string that give the screen its look.
#include "font/font.h"
#include "gfx/vorq.h"
#include "ui/ui.h"

void draw_bevel_box(int16_t x1, int16_t y1, int16_t x2, int16_t y2, int16_t fill) {
    uint8_t first = UI_SHADOW, second = UI_LIGHT;
    if (x1 > x2) {
        int16_t t = x1;
        x1 = x2;
        x2 = t;
        t = y1;
        y1 = y2;
        y2 = t;
        first = UI_LIGHT;
        second = UI_SHADOW;
    }
    const int16_t l = x1, t = y1, r = x2, b = y2;
    draw_line(l, t, r, t, first);
    draw_line(l, t, l, b, first);
    draw_line(r, t, r, b, second);
    draw_line(l, b, static_cast<int16_t>(r + 1), b, second);
    put_pixel(l, b, UI_FACE);
    put_pixel(r, t, UI_FACE);
    if (fill >= 0)
        fill_bar(static_cast<int16_t>(l + 1), static_cast<int16_t>(t + 1),
                 static_cast<int16_t>(r - l - 1), static_cast<int16_t>(b - t - 2),
                 static_cast<uint8_t>(fill));
}

void draw_shadow_text(const char* text, int16_t x, int16_t y, int16_t shadow) {
    if (shadow != 0) {
        font_set_colour(UI_LIGHT);
        font_draw_string(text, static_cast<int16_t>(x + 1), static_cast<int16_t>(y + 1));
    }
    font_set_colour(UI_DARK);
    font_draw_string(text, x, y);
}
