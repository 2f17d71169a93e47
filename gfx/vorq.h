// Vorq: the planar 640x400x256 graphics library.
//
// Pixel (x, y) lives in plane x mod 4 at offset y * 160 + x div 4 of the
// A000h window; offsets are 16-bit and wrap, so every coordinate pair names
// some byte of video memory and nothing outside it. Nothing here clips or
// checks its arguments: callers keep to the screen (rows 400..408 are the
// invisible memory below it). Every routine sets the plane register it
// needs itself and relies on no value left by another.
#pragma once

#include <cstdint>

// ---- display mode and video memory -----------------------------------------

struct VideoMode {
    uint16_t ax;
    uint16_t bx;
};
// The BIOS mode call of each card of the menu, card 1 first.
extern const VideoMode VideoCardTable[17];

// Card 1..17 takes its row of VideoCardTable; card 0 takes ax and bx. A card
// above 17 is treated as 0. Leaves chain-4 off, the map mask at 0Fh and the
// visible screen in colour 0.
void set_graphics_mode(int16_t card, uint16_t ax, uint16_t bx);
void set_text_mode();
// 16,000 dword stores from offset 0: the visible screen; 64,000 and up keep
// their contents.
void clear_screen(uint8_t colour);
void clear_window_b000(uint8_t colour);
void wait_retrace_end();
void wait_retrace_start();
void screen_off();
void screen_on();

// ---- drawing primitives ----------------------------------------------------

void put_pixel(int16_t x, int16_t y, uint8_t colour);
uint16_t get_pixel(int16_t x, int16_t y);
void fill_row(int16_t y, uint8_t colour);
void fill_column(int16_t x, uint8_t colour);
// max(|dx|, |dy|) pixels from (x0, y0); the end point is left out. Equal end
// points give the single pixel (x0, y0).
void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
// Columns x..x+w-1 of rows y..y+h (h + 1 rows; h < 0 fills row y alone).
// A bar narrower than 4 - (x mod 4) covers the columns x..x+w-1 that lie in
// the first group of four; w <= 0 draws nothing.
void fill_bar(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour);
// Bresenham's eight-way circle; r = 0 plots the centre, r < 0 draws nothing.
void draw_circle(int16_t cx, int16_t cy, int16_t r, uint8_t colour);
// (w + 1) x (h + 1) pixels: a bar with a one-pixel border over its edges.
void draw_framed_box(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t fill, uint8_t border);

// ---- image transfer --------------------------------------------------------

// Images are row-major, w * h bytes. w or h of 0 or below transfers nothing.
void put_image(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image);
void get_image(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t* image);
// Pixels of value 0 leave the screen alone; every other source pixel is first
// increased in place by the low byte of offset, and the new value is drawn.
void put_image_keyed(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t* image, uint16_t offset);
// On the (w + 1) x (h + 1) rectangle, colour old becomes new; w or h below 0
// looks at nothing.
void replace_colour(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t old_colour,
                    uint8_t new_colour);
// Runs of n pixels; n of 0 or below transfers nothing.
void put_row(int16_t x, int16_t y, int16_t n, const uint8_t* buffer);
void get_row(int16_t x, int16_t y, int16_t n, uint8_t* buffer);
void put_column(int16_t x, int16_t y, int16_t n, const uint8_t* buffer);
void get_column(int16_t x, int16_t y, int16_t n, uint8_t* buffer);

// ---- palette ---------------------------------------------------------------

// 256 entries of red, green, blue, 0..63 each.
struct Palette {
    uint8_t rgb[768];
};
extern uint8_t palette_work_table[768];

// Callers keep first + count at most 256.
void set_palette_range(uint8_t first, uint16_t count, const uint8_t* table);
void get_palette_range(uint8_t first, uint16_t count, uint8_t* table);
void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void get_palette_entry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
// Adds dr, dg, db to every component, wrapping within 0..63.
void shift_palette(uint8_t dr, uint8_t dg, uint8_t db);
