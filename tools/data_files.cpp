/*
 * Converts head pictures, image sets and fonts between objects and file bytes, and reads and
 * writes whole files. The encoders check an object while appending its fields to a byte vector.
 * The decoders first make sure that the fixed header is there, then compute the exact length from
 * it and compare, and only then cut out the pixel data, so that order keeps the reads inside the
 * buffer. Format faults are exceptions: invalid_argument from an encoder, runtime_error from a
 * decoder.
 */
#include "tools/data_files.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace vtools {

namespace {

// 256 entries of three bytes.
constexpr size_t kPaletteBytes = 768;

// Low byte first: 640 (0x0280) is written as 0x80, 0x02. get16 reverses it.
void put16(Bytes& out, uint16_t value) {
    out.push_back(static_cast<uint8_t>(value));
    out.push_back(static_cast<uint8_t>(value >> 8));
}

// Does not check the length; the caller must know that at + 1 is inside the buffer.
uint16_t get16(const Bytes& bytes, size_t at) {
    return static_cast<uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

// Refuses surplus bytes as well as missing ones, so a file with trailing data does not decode.
void need_length(const Bytes& bytes, size_t expected, const char* what) {
    if (bytes.size() != expected) {
        throw std::runtime_error(std::string(what) + ": " + std::to_string(bytes.size()) +
                                 " bytes, the header makes it " + std::to_string(expected));
    }
}

} // namespace

Bytes encode(const HeadPicture& head) {
    // size_t{} widens before the multiplication; two 16-bit values would otherwise multiply as
    // int, which 65535 * 65535 overflows where int has 32 bits. The same form is used for the
    // other sizes below.
    if (head.pixels.size() != size_t{head.width} * head.height) {
        throw std::invalid_argument("head picture: pixel count does not match its size");
    }
    Bytes out;
    put16(out, head.width);
    put16(out, head.height);
    for (const Rgb6& c : head.palette) {
        if (c.r > 63 || c.g > 63 || c.b > 63) {
            throw std::invalid_argument("head picture: palette level above 63");
        }
        out.insert(out.end(), {c.r, c.g, c.b});
    }
    out.insert(out.end(), head.pixels.begin(), head.pixels.end());
    return out;
}

Bytes encode(const ImageSet& set) {
    // The count is stored in one byte, so 256 images would be written as 0.
    if (set.images.size() > 255) throw std::invalid_argument("image set: more than 255 images");
    Bytes out;
    put16(out, set.width);
    put16(out, set.height);
    out.push_back(static_cast<uint8_t>(set.images.size()));
    for (const auto& image : set.images) {
        if (image.size() != size_t{set.width} * set.height) {
            throw std::invalid_argument("image set: an image does not match the set's size");
        }
        out.insert(out.end(), image.begin(), image.end());
    }
    return out;
}

Bytes encode(const FontFile& font) {
    if (font.glyphs.size() > 255) throw std::invalid_argument("font: more than 255 glyphs");
    Bytes out;
    put16(out, font.glyph_width);
    put16(out, font.glyph_height);
    out.insert(out.end(), font.char_map.begin(), font.char_map.end());
    out.push_back(static_cast<uint8_t>(font.glyphs.size()));
    for (const auto& glyph : font.glyphs) {
        if (glyph.size() != size_t{font.glyph_width} * font.glyph_height) {
            throw std::invalid_argument("font: a glyph does not match the glyph size");
        }
        out.insert(out.end(), glyph.begin(), glyph.end());
    }
    return out;
}

HeadPicture decode_head(const Bytes& bytes) {
    // 4 header bytes and 768 palette bytes make 772, so the size fields and the palette can be
    // read once this holds.
    if (bytes.size() < 4 + kPaletteBytes) throw std::runtime_error("head picture: file too short");
    HeadPicture head;
    head.width = get16(bytes, 0);
    head.height = get16(bytes, 2);
    need_length(bytes, 4 + kPaletteBytes + size_t{head.width} * head.height, "head picture");
    for (size_t i = 0; i < 256; ++i) {
        // Entry 255 starts at 4 + 765 = 769 and ends at 771, the last byte before the pixels.
        const uint8_t* p = &bytes[4 + 3 * i];
        if (p[0] > 63 || p[1] > 63 || p[2] > 63) {
            throw std::runtime_error("head picture: palette entry " + std::to_string(i) +
                                     " has a level above 63");
        }
        head.palette[i] = {p[0], p[1], p[2]};
    }
    head.pixels.assign(bytes.begin() + 4 + kPaletteBytes, bytes.end());
    return head;
}

// Image i starts at 5 + i * size. For 3 x 2 images that is 5, 11, 17, and a file with three of
// them must have exactly 23 bytes. A count of 0 is accepted with a length of 5 and gives an empty
// set.
ImageSet decode_image_set(const Bytes& bytes) {
    if (bytes.size() < 5) throw std::runtime_error("image set: file too short");
    ImageSet set;
    set.width = get16(bytes, 0);
    set.height = get16(bytes, 2);
    const size_t count = bytes[4];
    const size_t size = size_t{set.width} * set.height;
    need_length(bytes, 5 + count * size, "image set");
    for (size_t i = 0; i < count; ++i) {
        auto first = bytes.begin() + static_cast<std::ptrdiff_t>(5 + i * size);
        set.images.emplace_back(first, first + static_cast<std::ptrdiff_t>(size));
    }
    return set;
}

FontFile decode_font(const Bytes& bytes) {
    // Two sizes (4 bytes), the map (256) and the count (1) make 261, which puts the count at
    // offset 260 and the first glyph at 261.
    if (bytes.size() < 261) throw std::runtime_error("font: file too short");
    FontFile font;
    font.glyph_width = get16(bytes, 0);
    font.glyph_height = get16(bytes, 2);
    std::copy(bytes.begin() + 4, bytes.begin() + 260, font.char_map.begin());
    const size_t count = bytes[260];
    const size_t size = size_t{font.glyph_width} * font.glyph_height;
    need_length(bytes, 261 + count * size, "font");
    for (size_t c = 0; c < 256; ++c) {
        // Map entries are 1-based, so an entry equal to count is the last glyph and valid, and 0
        // passes as no glyph.
        if (font.char_map[c] > count) {
            throw std::runtime_error("font: character " + std::to_string(c) + " maps to glyph " +
                                     std::to_string(font.char_map[c]) + " of " +
                                     std::to_string(count));
        }
    }
    for (size_t i = 0; i < count; ++i) {
        auto first = bytes.begin() + static_cast<std::ptrdiff_t>(261 + i * size);
        font.glyphs.emplace_back(first, first + static_cast<std::ptrdiff_t>(size));
    }
    return font;
}

// Works out the length each layout would need and compares it with the real one; palette levels
// and pixels are not examined. Five bytes are needed because offset 4 is the count in an image
// set, though in a head picture it is the first palette level.
std::optional<SpriteKind> guess_sprite_kind(const Bytes& bytes) {
    if (bytes.size() < 5) return std::nullopt;
    const size_t size = size_t{get16(bytes, 0)} * get16(bytes, 2);
    const bool head = bytes.size() == 4 + kPaletteBytes + size;
    const bool images = bytes.size() == 5 + bytes[4] * size;
    // Equal means both or neither. Both can happen: with 59 x 1 pixels and 14 at offset 4, a head
    // picture needs 772 + 59 = 831 bytes and an image set 5 + 14 * 59 = 831.
    if (head == images) return std::nullopt;
    return head ? SpriteKind::Head : SpriteKind::Images;
}

// Binary mode keeps line-end bytes untouched on platforms that translate them. An empty file gives
// an empty vector, not an error.
Bytes read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error(path + ": cannot open");
    Bytes bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (in.bad()) throw std::runtime_error(path + ": read error");
    return bytes;
}

// Replaces an existing file. If writing fails, a partial file may remain, as the data goes
// straight to the final path.
void write_file(const std::string& path, const Bytes& bytes) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent path, and there is then no directory to create.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    // Closing flushes the buffer, so testing the stream afterwards also catches data that could
    // not be written out at the end. A failed open shows up in the same test.
    out.close();
    if (!out) throw std::runtime_error(path + ": write error");
}

} // namespace vtools
