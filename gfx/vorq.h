// Vorq: the planar 640x400x256 graphics library.
//
// Pixel (x, y) lives in plane x mod 4 at offset y * 160 + x div 4 of the
// A000h window; offsets are 16-bit and wrap, so every coordinate pair names
// some byte of video memory and nothing outside it. Nothing here clips or
// checks its arguments: callers keep to the screen (rows 400..408 are the
// invisible memory below it). Every routine sets the plane register it
// needs itself and relies on no value left by another. A run off the screen
// goes on through the wrapped offsets (beyond x = 639 into the next row, past
// the last offset back to 0): it stays inside the planes, and every loop is
// bounded by its 16-bit size.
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
// The colour 0..255, zero-extended.
uint16_t get_pixel(int16_t x, int16_t y);
// x = 0..639 of row y, as 40 dword stores.
void fill_row(int16_t y, uint8_t colour);
// y = 0..399 of column x.
void fill_column(int16_t x, uint8_t colour);
// max(|dx|, |dy|) pixels from (x0, y0); the end point is left out. Equal end
// points give the single pixel (x0, y0). The map mask is written once, then
// once per step in x.
void draw_line(int16_t x0, int16_t y0, int16_t x1, int16_t y1, uint8_t colour);
// Columns x..x+w-1 of rows y..y+h (h + 1 rows; h < 0 fills row y alone), in
// three passes: the planes of x's group from x on, the whole groups with all
// planes, the leftover planes. One map-mask write per pass; the last pass is
// left out when no pixels are left over for it. A bar narrower than 4 - (x mod 4) covers the
// columns x..x+w-1 that lie in the first group of four with one pass; w <= 0
// draws nothing.
void fill_bar(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t colour);
// Bresenham's eight-way circle, each point plotted as put_pixel does; r = 0
// plots the centre, r < 0 draws nothing.
void draw_circle(int16_t cx, int16_t cy, int16_t r, uint8_t colour);
// (w + 1) x (h + 1) pixels: fill_bar (x, y, w, h, fill), then a one-pixel
// border on columns x and x + w and rows y and y + h. The fill shows on
// columns x+1..x+w-1 and rows y+1..y+h-1. Narrow bars as for fill_bar.
void draw_framed_box(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t fill, uint8_t border);

// ---- image transfer --------------------------------------------------------

// Images are row-major, w * h bytes, and cover columns x..x+w-1 and rows
// y..y+h-1. They are walked column by column with one plane-register write
// per column. w or h of 0 or below transfers nothing.
void put_image(int16_t x, int16_t y, int16_t w, int16_t h, const uint8_t* image);
void get_image(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t* image);
// Pixels of value 0 leave the screen alone; every other source pixel is first
// increased in place by the low byte of offset, and the new value is drawn.
void put_image_keyed(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t* image, uint16_t offset);
// On the (w + 1) x (h + 1) rectangle, colour old becomes new; w or h below 0
// looks at nothing. The read map is set once per column, the map mask only
// for the pixels that change.
void replace_colour(int16_t x, int16_t y, int16_t w, int16_t h, uint8_t old_colour,
                    uint8_t new_colour);
// Runs of n pixels; n of 0 or below transfers nothing. The row routines
// write the plane register for every pixel, the column routines once.
void put_row(int16_t x, int16_t y, int16_t n, const uint8_t* buffer);
void get_row(int16_t x, int16_t y, int16_t n, uint8_t* buffer);
void put_column(int16_t x, int16_t y, int16_t n, const uint8_t* buffer);
void get_column(int16_t x, int16_t y, int16_t n, uint8_t* buffer);

// ---- palette ---------------------------------------------------------------

// 256 entries of red, green, blue, 0..63 each.
struct Palette {
    uint8_t rgb[768];
};
// shift_palette's table: after a shift, the 768 bytes it wrote to the DAC.
extern uint8_t palette_work_table[768];

// Ranges are count * 3 bytes in Palette layout, moved as one string transfer
// after one entry selection. Writes select through the write index (3C8h),
// reads through the read index (3C7h), so every adapter gives back exactly
// the entries asked for. Callers keep first + count at most 256; past entry
// 255 the DAC steps on to entry 0. Count 0 selects the entry and moves
// nothing.
void set_palette_range(uint8_t first, uint16_t count, const uint8_t* table);
void get_palette_range(uint8_t first, uint16_t count, uint8_t* table);
void set_palette_entry(uint8_t index, uint8_t red, uint8_t green, uint8_t blue);
void get_palette_entry(uint8_t index, uint8_t* red, uint8_t* green, uint8_t* blue);
// Adds dr, dg, db to every component, wrapping within 0..63: reads all 256
// entries into palette_work_table, adds in 8 bits and takes 64 off once when
// above 63, and writes them back. For d above 63 a table value can stay
// above 63; the DAC keeps the low six bits, (v + d) mod 64.
void shift_palette(uint8_t dr, uint8_t dg, uint8_t db);
