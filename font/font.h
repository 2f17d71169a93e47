// The bitmap font: a file of small glyph images whose non-zero pixels are
// added to a colour base, so one font draws in any colour.
#pragma once

#include <cstdint>

// File layout: glyph width and height (16-bit little-endian), a 256-byte
// character map (0 = no glyph, k = the k-th glyph), the glyph count byte,
// then count * width * height glyph pixels, row-major, glyph after glyph.
struct Font {
    uint16_t glyph_width;
    uint16_t glyph_height;
    uint8_t char_map[256];
    const uint8_t* glyph_data;
    uint16_t glyph_size;
    int16_t space_x;
    int16_t space_y;
    int16_t margin_left;
    uint16_t limit_right;
    uint8_t colour_base;
    uint8_t colour_offset;
    uint8_t glyph_count;
};

// The glyph block that start-up gives the loader.
constexpr uint16_t FONT_GLYPH_BLOCK = 2000;

// The font in use; null until font_load or font_select sets it. While it is
// null the drawing operations draw nothing and the settings change nothing.
extern Font* current_font;

// font_load results.
constexpr uint16_t FONT_LOADED = 0;
constexpr uint16_t FONT_ZERO_SIZE = 1; // glyph width or height is 0
constexpr uint16_t FONT_TOO_LARGE = 2; // glyph data exceeds FONT_GLYPH_BLOCK
constexpr uint16_t FONT_BAD_MAP = 3;   // a map entry names a glyph beyond the count
constexpr uint16_t FONT_NOT_OPENED = 255;

// Loads the file into the record and the glyph buffer of FONT_GLYPH_BLOCK
// bytes, sets the defaults (margin 0, limit 640 - width, spacing 1 and 3,
// colour offset 0; the colour base is left unset) and makes the record
// current; 255 when the file does not open (nothing changed, current_font
// unchanged). The file is closed on every other path.
//
// A file whose width or height is 0, whose glyph data (count * width *
// height, computed in full) exceeds the block, or whose map names a glyph
// beyond its count is refused with the code of its fault, before any glyph
// is read: the buffer holds only the count byte at its start. The record is
// then current and holds the header as read (width, height, map and the
// count in glyph_count) so that the caller can name the fault; it is not fit
// to draw with.
//
// A file that merely ends early still loads: the fields and glyph bytes the
// reads did not reach keep what the record and the buffer held.
uint16_t font_load(const char* name, Font* font, uint8_t* glyph_buffer);
void font_select(Font* font);
// Fills the current font from memory: the sizes, margins, colour offset, a
// copy of the map, and glyph_data pointing at the given pixels (not copied).
// The spacing, colour base and glyph count keep their values.
void font_build(uint16_t width, uint16_t height, int16_t margin_left, uint16_t limit_right,
                uint8_t colour_offset, const uint8_t* char_map, const uint8_t* glyph_data);
void font_set_margins(int16_t margin_left, uint16_t limit_right);
void font_set_spacing(int16_t space_x, int16_t space_y);
// colour_base = colour - colour_offset (mod 256).
void font_set_colour(uint8_t colour);
// Draws the glyph of `c` with its top-left pixel at (x, y): pixel 0 leaves
// the screen, any other value v is drawn as colour_base + v (mod 256). A
// code mapped to 0 draws nothing. Nothing is clipped. Sets the map mask once
// per glyph column and leaves it at the last column's plane.
void font_draw_glyph(uint8_t c, int16_t x, int16_t y);
// Draws the string from the pen, moving it by width + space_x after each
// code (a code mapped to 0 is a blank); when the pen column reaches
// limit_right (unsigned) it returns to margin_left, height + space_y lower.
// The first glyph is drawn at the pen wherever that is.
void font_draw_string(const char* text, int16_t x, int16_t y);
