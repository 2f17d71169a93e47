#include "tools/sprite_png.h"

#include <stdexcept>

namespace vtools {

namespace {

std::vector<std::array<uint8_t, 3>> to_8bit(const Palette& palette) {
    std::vector<std::array<uint8_t, 3>> out;
    for (const Rgb6& c : palette)
        out.push_back({dac_to_8bit(c.r), dac_to_8bit(c.g), dac_to_8bit(c.b)});
    return out;
}

// Copies a width x height block of indices into the PNG, scaled.
IndexedPng scaled(uint32_t width, uint32_t height, const std::vector<uint8_t>& pixels, int scale) {
    if (scale < 1) throw std::invalid_argument("scale must be at least 1");
    const uint32_t s = static_cast<uint32_t>(scale);
    IndexedPng png;
    png.width = width * s;
    png.height = height * s;
    png.pixels.resize(size_t{png.width} * png.height);
    for (uint32_t y = 0; y < png.height; ++y) {
        for (uint32_t x = 0; x < png.width; ++x) {
            png.pixels[size_t{y} * png.width + x] = pixels[size_t{y / s} * width + x / s];
        }
    }
    if (scale > 1) png.text[kPngScaleKey] = std::to_string(scale);
    return png;
}

int parse_positive(const std::string& text, const char* what) {
    size_t used = 0;
    int value = 0;
    try {
        value = std::stoi(text, &used);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || value < 1) {
        throw std::runtime_error(std::string("PNG text chunk ") + what +
                                 " is not a positive number");
    }
    return value;
}

void refuse_preview(const IndexedPng& png) {
    auto scale = png.text.find(kPngScaleKey);
    if (scale != png.text.end() && scale->second != "1") {
        throw std::runtime_error("this PNG is a preview scaled " + scale->second +
                                 " times; convert the unscaled PNG");
    }
}

} // namespace

IndexedPng to_png(const HeadPicture& head, int scale) {
    if (head.width == 0 || head.height == 0) throw std::runtime_error("head picture is empty");
    IndexedPng png = scaled(head.width, head.height, head.pixels, scale);
    png.palette = to_8bit(head.palette);
    png.text[kPngKindKey] = "head";
    return png;
}

IndexedPng to_png(const ImageSet& set, int scale) {
    if (set.width == 0 || set.height == 0 || set.images.empty()) {
        throw std::runtime_error("image set is empty");
    }
    std::vector<uint8_t> strip;
    for (const auto& image : set.images) strip.insert(strip.end(), image.begin(), image.end());
    const uint32_t strip_height = uint32_t{set.height} * static_cast<uint32_t>(set.images.size());
    IndexedPng png = scaled(set.width, strip_height, strip, scale);
    png.palette = to_8bit(editor_palette());
    png.text[kPngKindKey] = "images";
    png.text[kPngImageHeightKey] = std::to_string(set.height);
    return png;
}

HeadPicture head_from_png(const IndexedPng& png) {
    refuse_preview(png);
    if (png.width > 65535 || png.height > 65535) throw std::runtime_error("PNG too large");
    HeadPicture head;
    head.width = static_cast<uint16_t>(png.width);
    head.height = static_cast<uint16_t>(png.height);
    head.palette = vga_default_palette();
    for (size_t i = 0; i < png.palette.size() && i < 256; ++i) {
        const auto& c = png.palette[i];
        head.palette[i] = {dac_from_8bit(c[0]), dac_from_8bit(c[1]), dac_from_8bit(c[2])};
    }
    head.pixels = png.pixels;
    return head;
}

ImageSet image_set_from_png(const IndexedPng& png, std::optional<int> image_height) {
    refuse_preview(png);
    int height = static_cast<int>(png.width);
    if (image_height) {
        height = *image_height;
    } else if (auto chunk = png.text.find(kPngImageHeightKey); chunk != png.text.end()) {
        height = parse_positive(chunk->second, kPngImageHeightKey);
    }
    if (png.width > 65535 || height < 1 || height > 65535) {
        throw std::runtime_error("image size out of range");
    }
    if (png.height % static_cast<uint32_t>(height) != 0) {
        throw std::runtime_error("PNG height " + std::to_string(png.height) +
                                 " is not a multiple of the image height " +
                                 std::to_string(height));
    }
    const size_t count = png.height / static_cast<uint32_t>(height);
    if (count > 255) throw std::runtime_error("more than 255 images in the strip");
    ImageSet set;
    set.width = static_cast<uint16_t>(png.width);
    set.height = static_cast<uint16_t>(height);
    const size_t size = size_t{set.width} * set.height;
    for (size_t i = 0; i < count; ++i) {
        auto first = png.pixels.begin() + static_cast<std::ptrdiff_t>(i * size);
        set.images.emplace_back(first, first + static_cast<std::ptrdiff_t>(size));
    }
    return set;
}

std::optional<SpriteKind> png_sprite_kind(const IndexedPng& png) {
    auto kind = png.text.find(kPngKindKey);
    if (kind == png.text.end()) return std::nullopt;
    if (kind->second == "head") return SpriteKind::Head;
    if (kind->second == "images") return SpriteKind::Images;
    return std::nullopt;
}

} // namespace vtools
