// vellumark-sprite's readers of the data files on any bytes: a file that one
// of them accepts must encode back to the same bytes, must agree with the
// layout guess, and must come back unchanged through its PNG picture.
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>

#include "tools/data_files.h"
#include "tools/sprite_png.h"

namespace {

using vtools::Bytes;

[[noreturn]] void fault(const std::string& what) {
    std::fprintf(stderr, "sprite file reader: %s\n", what.c_str());
    std::abort();
}

void check_head(const Bytes& bytes) {
    vtools::HeadPicture head;
    try {
        head = vtools::decode_head(bytes);
    } catch (const std::runtime_error&) {
        return;
    }
    if (vtools::encode(head) != bytes) fault("a head picture that does not encode back");
    if (vtools::guess_sprite_kind(bytes) == vtools::SpriteKind::Images)
        fault("a head picture taken for an image set");
    if (head.width == 0 || head.height == 0) return; // no picture to draw
    const vtools::HeadPicture back = vtools::head_from_png(vtools::to_png(head));
    if (back.width != head.width || back.height != head.height || back.pixels != head.pixels ||
        back.palette != head.palette)
        fault("a head picture that does not survive its PNG");
}

void check_images(const Bytes& bytes) {
    vtools::ImageSet set;
    try {
        set = vtools::decode_image_set(bytes);
    } catch (const std::runtime_error&) {
        return;
    }
    if (vtools::encode(set) != bytes) fault("an image set that does not encode back");
    if (vtools::guess_sprite_kind(bytes) == vtools::SpriteKind::Head)
        fault("an image set taken for a head picture");
    if (set.width == 0 || set.height == 0 || set.images.empty()) return;
    const vtools::ImageSet back = vtools::image_set_from_png(vtools::to_png(set));
    if (back.width != set.width || back.height != set.height || back.images != set.images)
        fault("an image set that does not survive its PNG");
}

void check_font(const Bytes& bytes) {
    vtools::FontFile font;
    try {
        font = vtools::decode_font(bytes);
    } catch (const std::runtime_error&) {
        return;
    }
    if (vtools::encode(font) != bytes) fault("a font that does not encode back");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const Bytes bytes(data, data + size);
    check_head(bytes);
    check_images(bytes);
    check_font(bytes);
    return 0;
}
