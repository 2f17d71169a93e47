// vellumark-sprite's PNG reader on any file, then the two conversions into
// sprite files: each either refuses with an exception or gives something
// that the sprite encoders write and the decoders read back unchanged.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <stdexcept>
#include <string>

#include "tools/data_files.h"
#include "tools/png_io.h"
#include "tools/sprite_png.h"

namespace {

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "PNG reader: %s\n", what.c_str());
    std::abort();
}

struct Scratch {
    std::string path;
    Scratch() {
        std::string pattern = std::filesystem::temp_directory_path() / "vellumark-png.XXXXXX";
        const int fd = mkstemp(pattern.data());
        if (fd < 0) std::abort();
        close(fd);
        path = pattern;
    }
    ~Scratch() { std::remove(path.c_str()); }
};

void check_head(const vtools::IndexedPng& png) {
    vtools::HeadPicture head;
    try {
        head = vtools::head_from_png(png);
    } catch (const std::runtime_error&) {
        return; // refused
    }
    const vtools::Bytes bytes = vtools::encode(head); // must not throw: it came from a PNG
    const vtools::HeadPicture back = vtools::decode_head(bytes);
    if (back.width != head.width || back.height != head.height || back.pixels != head.pixels ||
        back.palette != head.palette)
        fault("a head picture from a PNG does not survive its file");
}

void check_images(const vtools::IndexedPng& png) {
    vtools::ImageSet set;
    try {
        set = vtools::image_set_from_png(png);
    } catch (const std::runtime_error&) {
        return;
    }
    const vtools::ImageSet back = vtools::decode_image_set(vtools::encode(set));
    if (back.width != set.width || back.height != set.height || back.images != set.images)
        fault("an image set from a PNG does not survive its file");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Scratch scratch;
    std::FILE* out = std::fopen(scratch.path.c_str(), "wb");
    if (!out) std::abort();
    if (size) std::fwrite(data, 1, size, out);
    std::fclose(out);

    vtools::IndexedPng png;
    try {
        png = vtools::read_png(scratch.path);
    } catch (const std::runtime_error&) {
        return 0; // refused, with its reason
    }
    if (png.width == 0 || png.height == 0 || png.pixels.size() != size_t{png.width} * png.height)
        fault("a picture whose pixels do not match its size");
    if (png.palette.size() > 256) fault("more than 256 palette entries");
    vtools::png_sprite_kind(png);
    check_head(png);
    check_images(png);
    return 0;
}
