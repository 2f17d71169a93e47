// The binary data files in memory, with their exact encoding and decoding.
// All numbers in the files are little-endian.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/palette.h"

namespace vtools {

using Bytes = std::vector<uint8_t>;

// ANGER.DAT: width, height (16-bit), 768 palette bytes (r, g, b per entry,
// 0..63), then width * height palette indices, row-major.
struct HeadPicture {
    uint16_t width = 0;
    uint16_t height = 0;
    Palette palette{};
    std::vector<uint8_t> pixels;
};

// MOUSE.DAT, BUTTON3S.DAT, BUTTON3M.DAT: width, height (16-bit), count
// (8-bit), then count images of width * height bytes, row-major.
struct ImageSet {
    uint16_t width = 0;
    uint16_t height = 0;
    std::vector<std::vector<uint8_t>> images;
};

// FONT37.FNT: glyph width, height (16-bit), the 256-byte character map
// (0 = no glyph, k = k-th glyph), the glyph count (8-bit), then the glyphs.
struct FontFile {
    uint16_t glyph_width = 0;
    uint16_t glyph_height = 0;
    std::array<uint8_t, 256> char_map{};
    std::vector<std::vector<uint8_t>> glyphs;
};

enum class SpriteKind { Head, Images };

// The encoders throw std::invalid_argument when the object cannot be
// written (sizes that do not match, more than 255 images).
Bytes encode(const HeadPicture& head);
Bytes encode(const ImageSet& set);
Bytes encode(const FontFile& font);

// The decoders accept only files that re-encode to the same bytes: exact
// length, palette levels 0..63, map entries within the glyph count. They
// throw std::runtime_error naming the fault otherwise.
HeadPicture decode_head(const Bytes& bytes);
ImageSet decode_image_set(const Bytes& bytes);
FontFile decode_font(const Bytes& bytes);

// Tells the two sprite layouts apart by their length; empty when the file
// fits both or neither.
std::optional<SpriteKind> guess_sprite_kind(const Bytes& bytes);

Bytes read_file(const std::string& path);
// Writes the whole file, creating missing parent directories.
void write_file(const std::string& path, const Bytes& bytes);

} // namespace vtools
