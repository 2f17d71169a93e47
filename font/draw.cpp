// Glyphs and strings on the planar screen: each glyph column lies in one
// plane, so the map mask is set once per column and the column's pixels
// are stored a row (160 bytes) apart.
#include "font/font.h"
#include "gfx/vga_ports.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t kRowBytes = 160;

void draw_glyph_column(const Font& font, const uint8_t* pixels, uint16_t offset) {
    for (uint16_t j = 0; j < font.glyph_height; ++j) {
        if (*pixels != 0)
            platform::a000_store8(offset, static_cast<uint8_t>(font.colour_base + *pixels));
        pixels += font.glyph_width;
        offset = static_cast<uint16_t>(offset + kRowBytes);
    }
}

} // namespace

void font_draw_glyph(uint8_t c, int16_t x, int16_t y) {
    const Font* font = current_font;
    if (!font) return;
    const uint8_t glyph = font->char_map[c];
    if (glyph == 0) return;
    const uint8_t* pixels = font->glyph_data + static_cast<uint32_t>(glyph - 1) * font->glyph_size;
    uint16_t offset = vga::pixel_offset(x, y);
    uint8_t plane = static_cast<uint8_t>(x & 3);
    for (uint16_t i = 0; i < font->glyph_width; ++i) {
        set_map_mask(static_cast<uint8_t>(1 << plane));
        draw_glyph_column(*font, pixels + i, offset);
        // Past plane 3 the next column is plane 0 of the next byte.
        plane = static_cast<uint8_t>((plane + 1) & 3);
        if (plane == 0) offset = static_cast<uint16_t>(offset + 1);
    }
}

void font_draw_string(const char* text, int16_t x, int16_t y) {
    const Font* font = current_font;
    if (!font) return;
    for (; *text != '\0'; ++text) {
        font_draw_glyph(static_cast<uint8_t>(*text), x, y);
        x = static_cast<int16_t>(x + font->glyph_width + font->space_x);
        // The test follows the glyph, so the first one lands at the pen
        // wherever it starts; the row is never tested.
        if (static_cast<uint16_t>(x) >= font->limit_right) {
            x = font->margin_left;
            y = static_cast<int16_t>(y + font->glyph_height + font->space_y);
        }
    }
}
