// Reading a font file through the DOS handle services.
#include <cstring>

#include "font/font.h"
#include "platform/platform.h"

namespace {

constexpr uint16_t kFileHeader = 2 + 2 + 256; // width, height, map

// The faults that would make the glyph read or a later glyph lookup leave
// the record's buffer: checked on the header as it stands after the reads.
uint16_t header_fault(const Font& font) {
    if (font.glyph_width == 0 || font.glyph_height == 0) return FONT_ZERO_SIZE;
    // Widened so that a product past 16 bits cannot wrap into a small one.
    const uint32_t glyph_bytes = static_cast<uint32_t>(font.glyph_width) * font.glyph_height;
    if (font.glyph_count != 0 && glyph_bytes > FONT_GLYPH_BLOCK / font.glyph_count)
        return FONT_TOO_LARGE;
    for (uint8_t glyph : font.char_map)
        if (glyph > font.glyph_count) return FONT_BAD_MAP;
    return FONT_LOADED;
}

void set_defaults(Font& font, const uint8_t* glyph_buffer) {
    font.margin_left = 0;
    font.limit_right = static_cast<uint16_t>(640 - font.glyph_width);
    font.colour_offset = 0;
    font.glyph_data = glyph_buffer;
    font.space_x = 1;
    font.space_y = 3;
}

} // namespace

uint16_t font_load(const char* name, Font* font, uint8_t* glyph_buffer) {
    uint16_t handle = 0;
    if (!platform::dos_open(name, &handle)) return FONT_NOT_OPENED;
    current_font = font;

    // Both the file and the machine are little-endian, so the header goes
    // straight into the record's first fields. They start at 0, so that a
    // short file leaves 0 in what it does not reach, not what the memory
    // held before (on a PC, anything).
    font->glyph_width = font->glyph_height = 0;
    std::memset(font->char_map, 0, sizeof font->char_map);
    glyph_buffer[0] = 0;
    platform::dos_read(handle, &font->glyph_width, 2);
    platform::dos_read(handle, &font->glyph_height, 2);
    platform::dos_read(handle, font->char_map, kFileHeader - 4);
    platform::dos_read(handle, glyph_buffer, 1);
    font->glyph_count = glyph_buffer[0];

    const uint16_t fault = header_fault(*font);
    if (fault != FONT_LOADED) {
        platform::dos_close(handle);
        return fault;
    }
    // Unsigned: with no glyphs the sizes are not limited, and the product of
    // two 16-bit values need not fit an int. With glyphs it was checked above
    // to fit the block, so the 16-bit product is exact.
    font->glyph_size = static_cast<uint16_t>(uint32_t{font->glyph_width} * font->glyph_height);
    platform::dos_read(handle, glyph_buffer,
                       static_cast<uint16_t>(font->glyph_size * font->glyph_count));
    set_defaults(*font, glyph_buffer);
    platform::dos_close(handle);
    return FONT_LOADED;
}
