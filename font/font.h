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

// The font in use; null until font_load or font_select sets it. The drawing
// operations draw nothing while it is null.
extern Font* current_font;

// font_load results.
constexpr uint16_t FONT_LOADED = 0;
constexpr uint16_t FONT_ZERO_SIZE = 1;     // glyph width or height is 0
constexpr uint16_t FONT_TOO_LARGE = 2;     // glyph data exceeds FONT_GLYPH_BLOCK
constexpr uint16_t FONT_BAD_MAP = 3;       // a map entry names a glyph beyond the count
constexpr uint16_t FONT_NOT_OPENED = 255;

// Loads the file into the record and the glyph buffer of FONT_GLYPH_BLOCK
// bytes, sets the defaults and makes the record current; 255 when the file
// does not open (current_font unchanged). A file whose width or height is 0,
// whose glyphs exceed the buffer or whose map names a glyph beyond its count
// is refused with the code of its fault, before any glyph is read into the
// buffer; the record is then current and holds what was read of the header
// (the count in glyph_count), so that the caller can name the fault.
uint16_t font_load(const char* name, Font* font, uint8_t* glyph_buffer);
void font_select(Font* font);
void font_build(uint16_t width, uint16_t height, int16_t margin_left, uint16_t limit_right,
                uint8_t colour_offset, const uint8_t* char_map, const uint8_t* glyph_data);
void font_set_margins(int16_t margin_left, uint16_t limit_right);
void font_set_spacing(int16_t space_x, int16_t space_y);
void font_set_colour(uint8_t colour);
void font_draw_glyph(uint8_t c, int16_t x, int16_t y);
void font_draw_string(const char* text, int16_t x, int16_t y);
