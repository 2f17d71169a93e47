// The end-to-end tests' look at PNG files: whether two agree over a
// rectangle, and a file's size and pixel aspect.
//   png_region same A.png B.png X Y W H   exit 0 if equal there, 1 if not (and
//                                         where they first differ)
//   png_region info A.png                 prints "W H PHYS_X PHYS_Y"
//   png_region text A.png B.png           exit 0 if the 8-dot text screen A
//                                         (640 wide) is the 9-dot B (720
//                                         wide) without each cell's ninth
//                                         column, 1 if not
#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

struct Image {
    png_uint_32 width = 0, height = 0;
    png_uint_32 phys_x = 0, phys_y = 0; // 0 without a pHYs chunk
    std::vector<png_byte> rgb;          // 3 bytes a pixel
};

bool load(const char* path, Image* image) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return false;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!png || !info || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_read_update_info(png, info);
    image->width = png_get_image_width(png, info);
    image->height = png_get_image_height(png, info);
    int unit = 0;
    if (!png_get_pHYs(png, info, &image->phys_x, &image->phys_y, &unit))
        image->phys_x = image->phys_y = 0;
    image->rgb.resize(static_cast<size_t>(image->width) * image->height * 3);
    std::vector<png_bytep> rows(image->height);
    for (png_uint_32 y = 0; y < image->height; ++y)
        rows[y] = &image->rgb[static_cast<size_t>(y) * image->width * 3];
    png_read_image(png, rows.data());
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return true;
}

int usage() {
    std::fputs("usage: png_region same A.png B.png X Y W H | png_region info A.png |\n"
               "       png_region text A.png B.png\n",
               stderr);
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    if (argc == 3 && std::strcmp(argv[1], "info") == 0) {
        Image a;
        if (!load(argv[2], &a)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
        std::printf("%u %u %u %u\n", a.width, a.height, a.phys_x, a.phys_y);
        return 0;
    }
    if (argc == 4 && std::strcmp(argv[1], "text") == 0) {
        Image a, b;
        if (!load(argv[2], &a)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
        if (!load(argv[3], &b)) return std::fprintf(stderr, "cannot read %s\n", argv[3]), 2;
        if (a.width != 640 || b.width != 720 || a.height != b.height)
            return std::fprintf(stderr, "not a 640 and a 720 wide text screen of one height\n"), 2;
        for (png_uint_32 y = 0; y < a.height; ++y)
            for (png_uint_32 x = 0; x < 640; ++x)
                if (std::memcmp(&a.rgb[(y * 640 + x) * 3],
                                &b.rgb[(y * 720 + x / 8 * 9 + x % 8) * 3], 3) != 0) {
                    std::printf("the text screens first differ at (%u, %u) of %s\n", x, y, argv[2]);
                    return 1;
                }
        return 0;
    }
    if (argc != 8 || std::strcmp(argv[1], "same") != 0) return usage();
    Image a, b;
    if (!load(argv[2], &a)) return std::fprintf(stderr, "cannot read %s\n", argv[2]), 2;
    if (!load(argv[3], &b)) return std::fprintf(stderr, "cannot read %s\n", argv[3]), 2;
    const long x0 = std::atol(argv[4]), y0 = std::atol(argv[5]);
    const long w = std::atol(argv[6]), h = std::atol(argv[7]);
    const long aw = a.width, ah = a.height, bw = b.width, bh = b.height;
    if (x0 < 0 || y0 < 0 || w <= 0 || h <= 0 || x0 + w > aw || y0 + h > ah || x0 + w > bw ||
        y0 + h > bh) {
        std::fprintf(stderr, "the rectangle is not inside both images (%ux%u, %ux%u)\n", a.width,
                     a.height, b.width, b.height);
        return 2;
    }
    long differing = 0, first_x = 0, first_y = 0;
    for (long y = y0; y < y0 + h; ++y)
        for (long x = x0; x < x0 + w; ++x)
            if (std::memcmp(&a.rgb[(y * aw + x) * 3], &b.rgb[(y * bw + x) * 3], 3) != 0 &&
                differing++ == 0) {
                first_x = x;
                first_y = y;
            }
    if (differing == 0) return 0;
    const png_byte* pa = &a.rgb[(first_y * aw + first_x) * 3];
    const png_byte* pb = &b.rgb[(first_y * bw + first_x) * 3];
    std::printf("%ld pixels differ; the first at (%ld, %ld): #%02x%02x%02x in %s, #%02x%02x%02x in "
                "%s\n",
                differing, first_x, first_y, pa[0], pa[1], pa[2], argv[2], pb[0], pb[1], pb[2],
                argv[3]);
    return 1;
}
