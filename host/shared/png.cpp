// PNG output through libpng.
#include <png.h>

#include <cstdio>

#include "host/shared/host.h"

namespace host {

bool write_png(const std::string& path, const Frame& frame, int aspect_x, int aspect_y) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file) return false;
    const bool written = write_png(file, frame, aspect_x, aspect_y);
    return std::fclose(file) == 0 && written;
}

bool write_png(std::FILE* file, const Frame& frame, int aspect_x, int aspect_y) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(frame.width),
                 static_cast<png_uint_32>(frame.height), 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    // Without a unit, pHYs gives the pixel aspect ratio alone. It counts
    // pixels per unit length on each axis, so a pixel aspect_x wide and
    // aspect_y high is stored as aspect_y across and aspect_x down.
    if (aspect_x != aspect_y)
        png_set_pHYs(png, info, static_cast<png_uint_32>(aspect_y),
                     static_cast<png_uint_32>(aspect_x), PNG_RESOLUTION_UNKNOWN);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<size_t>(frame.width) * 3);
    for (int y = 0; y < frame.height; ++y) {
        const uint32_t* src = &frame.pixels[static_cast<size_t>(y) * frame.width];
        for (int x = 0; x < frame.width; ++x) {
            row[x * 3 + 0] = static_cast<png_byte>(src[x]);
            row[x * 3 + 1] = static_cast<png_byte>(src[x] >> 8);
            row[x * 3 + 2] = static_cast<png_byte>(src[x] >> 16);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fflush(file) == 0 && !std::ferror(file);
}

} // namespace host
