#include "tools/png_io.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <stdexcept>

namespace vtools {

namespace {

struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// 64 Mi pixels: far beyond any sprite file the program can load, which all
// fit in 640 KB.
constexpr uint64_t kMaxPixels = uint64_t{1} << 26;

// libpng reports errors through a callback that must not return; throwing
// from it unwinds through C frames, which is fine with g++ and lets the
// callers clean up with RAII instead of setjmp.
// libpng allocates an ancillary chunk as long as the file says before it
// reads it (its own limit on that is only a warning when reading), so a
// 1 KB file could claim a 2 GB text chunk. A chunk that runs past the end of
// the file is refused before libpng sees it. Leaves the file after the
// signature.
void check_chunk_lengths(FILE* file, const std::string& path) {
    if (std::fseek(file, 0, SEEK_END) != 0) throw std::runtime_error(path + ": cannot seek");
    const long size = std::ftell(file);
    for (long at = 8; at + 8 <= size;) {
        png_byte header[8];
        if (std::fseek(file, at, SEEK_SET) != 0 || std::fread(header, 1, 8, file) != 8) break;
        const uint64_t length = png_get_uint_32(header);
        if (length + 12 > static_cast<uint64_t>(size - at)) {
            throw std::runtime_error(path + ": a chunk runs past the end of the file");
        }
        if (std::memcmp(header + 4, "IEND", 4) == 0) break;
        at += static_cast<long>(length + 12);
    }
    if (std::fseek(file, 8, SEEK_SET) != 0) throw std::runtime_error(path + ": cannot seek");
}

[[noreturn]] void on_error(png_structp png, png_const_charp message) {
    const auto* path = static_cast<const std::string*>(png_get_error_ptr(png));
    throw std::runtime_error(*path + ": " + message);
}

void on_warning(png_structp, png_const_charp) {}

} // namespace

void write_png(const std::string& path, const IndexedPng& image) {
    if (image.width == 0 || image.height == 0 || image.palette.empty() ||
        image.palette.size() > 256 || image.pixels.size() != size_t{image.width} * image.height) {
        throw std::runtime_error(path + ": nothing valid to write");
    }
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) throw std::runtime_error(path + ": cannot create");

    png_structp png = png_create_write_struct(
        PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&path), on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        throw std::runtime_error(path + ": out of memory");
    }
    struct Guard {
        png_structp& png;
        png_infop& info;
        ~Guard() { png_destroy_write_struct(&png, &info); }
    } guard{png, info};

    png_init_io(png, file.get());
    // The smallest files zlib makes (the page's icons are part of its download).
    png_set_compression_level(png, 9);
    png_set_compression_mem_level(png, 9);
    png_set_IHDR(png, info, image.width, image.height, 8, PNG_COLOR_TYPE_PALETTE,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    for (const auto& c : image.palette) colours.push_back({c[0], c[1], c[2]});
    png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));

    std::vector<png_text> texts;
    for (const auto& [key, value] : image.text) {
        png_text t{};
        t.compression = PNG_TEXT_COMPRESSION_NONE;
        t.key = const_cast<char*>(key.c_str());
        t.text = const_cast<char*>(value.c_str());
        t.text_length = value.size();
        texts.push_back(t);
    }
    if (!texts.empty()) png_set_text(png, info, texts.data(), static_cast<int>(texts.size()));

    std::vector<png_bytep> rows(image.height);
    for (uint32_t y = 0; y < image.height; ++y) {
        rows[y] = const_cast<png_bytep>(&image.pixels[size_t{y} * image.width]);
    }
    png_set_rows(png, info, rows.data());
    png_write_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    if (std::fflush(file.get()) != 0) throw std::runtime_error(path + ": write error");
}

IndexedPng read_png(const std::string& path) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) throw std::runtime_error(path + ": cannot open");
    png_byte signature[8] = {};
    if (std::fread(signature, 1, 8, file.get()) != 8 || png_sig_cmp(signature, 0, 8) != 0) {
        throw std::runtime_error(path + ": not a PNG file");
    }
    check_chunk_lengths(file.get(), path);

    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, const_cast<std::string*>(&path),
                                             on_error, on_warning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        throw std::runtime_error(path + ": out of memory");
    }
    struct Guard {
        png_structp& png;
        png_infop& info;
        ~Guard() { png_destroy_read_struct(&png, &info, nullptr); }
    } guard{png, info};

    png_init_io(png, file.get());
    png_set_sig_bytes(png, 8);
    png_read_info(png, info);
    if (png_get_color_type(png, info) != PNG_COLOR_TYPE_PALETTE) {
        throw std::runtime_error(path + ": not an indexed (palette) PNG");
    }
    // The header alone may claim a million by a million pixels; refuse what
    // no sprite file could use before allocating it.
    if (uint64_t{png_get_image_width(png, info)} * png_get_image_height(png, info) > kMaxPixels) {
        throw std::runtime_error(path + ": picture too large");
    }
    png_set_packing(png); // 1, 2 and 4-bit indices become one byte each
    png_read_update_info(png, info);

    IndexedPng image;
    image.width = png_get_image_width(png, info);
    image.height = png_get_image_height(png, info);
    image.pixels.resize(size_t{image.width} * image.height);
    std::vector<png_bytep> rows(image.height);
    for (uint32_t y = 0; y < image.height; ++y) rows[y] = &image.pixels[size_t{y} * image.width];
    png_read_image(png, rows.data());
    png_read_end(png, info);

    png_colorp colours = nullptr;
    int count = 0;
    png_get_PLTE(png, info, &colours, &count);
    for (int i = 0; i < count; ++i) {
        image.palette.push_back({colours[i].red, colours[i].green, colours[i].blue});
    }
    png_textp texts = nullptr;
    const int text_count = png_get_text(png, info, &texts, nullptr);
    for (int i = 0; i < text_count; ++i) {
        image.text[texts[i].key] = std::string(texts[i].text, texts[i].text_length);
    }
    return image;
}

} // namespace vtools
