// The current font and its settings.
#include "font/font.h"

Font* current_font = nullptr;

void font_select(Font* font) {
    current_font = font;
}

void font_build(uint16_t width, uint16_t height, int16_t margin_left, uint16_t limit_right,
                uint8_t colour_offset, const uint8_t* char_map, const uint8_t* glyph_data) {
    Font* font = current_font;
    if (!font) return;
    font->glyph_width = width;
    font->glyph_height = height;
    font->glyph_size = static_cast<uint16_t>(uint32_t{width} * height); // unsigned: no overflow
    font->margin_left = margin_left;
    font->limit_right = limit_right;
    font->colour_offset = colour_offset;
    for (int c = 0; c < 256; ++c) font->char_map[c] = char_map[c];
    font->glyph_data = glyph_data;
}

void font_set_margins(int16_t margin_left, uint16_t limit_right) {
    if (!current_font) return;
    current_font->margin_left = margin_left;
    current_font->limit_right = limit_right;
}

void font_set_spacing(int16_t space_x, int16_t space_y) {
    if (!current_font) return;
    current_font->space_x = space_x;
    current_font->space_y = space_y;
}

void font_set_colour(uint8_t colour) {
    if (!current_font) return;
    current_font->colour_base = static_cast<uint8_t>(colour - current_font->colour_offset);
}
