// The desktop icon: the head picture framed as the editor frames its windows.
#include "tools/icon.h"

#include <array>
#include <stdexcept>

#include "tools/palette.h"
#include "tools/sprite_png.h"

namespace vtools {

namespace {

// At kIconSize, and as many times larger as the icon is.
constexpr int kBevel = 2;     // the panel's raised edge
constexpr int kWindowAt = 10; // the black window's top left corner
constexpr int kWindowSize = kIconSize - 2 * kWindowAt;

struct Canvas {
    int size;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(size * size), UI_FACE);
    void fill(int x, int y, int w, int h, uint8_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) pixels[static_cast<size_t>(j * size + i)] = colour;
    }
    // An edge of `width` pixels: `top_left` along the top and left sides,
    // `bottom_right` along the others.
    void bevel(int x, int y, int size, int width, uint8_t top_left, uint8_t bottom_right) {
        for (int k = 0; k < width; ++k) {
            fill(x + k, y + k, size - 2 * k, 1, top_left);
            fill(x + k, y + k, 1, size - 2 * k, top_left);
            fill(x + k, y + size - 1 - k, size - 2 * k, 1, bottom_right);
            fill(x + size - 1 - k, y + k, 1, size - 2 * k, bottom_right);
        }
    }
};

// The palette cut down to the colours the pixels use, in their order, for
// a smaller file: an icon uses a few dozen of the head's 256.
void keep_used_colours(IndexedPng* png) {
    std::array<int, 256> index_of;
    index_of.fill(-1);
    for (uint8_t p : png->pixels) index_of[p] = 0;
    std::vector<std::array<uint8_t, 3>> palette;
    for (size_t entry = 0; entry < index_of.size(); ++entry)
        if (index_of[entry] == 0) {
            index_of[entry] = static_cast<int>(palette.size());
            palette.push_back(png->palette[entry]);
        }
    for (uint8_t& p : png->pixels) p = static_cast<uint8_t>(index_of[p]);
    png->palette = palette;
}

} // namespace

IndexedPng draw_icon(const HeadPicture& head, int size) {
    if (head.width > kWindowSize || head.height > kWindowSize)
        throw std::runtime_error("the head picture does not fit the icon's window");
    if (size < kIconSize) throw std::runtime_error("an icon is at least 128 pixels square");
    const int k = size / kIconSize;
    const int window = kWindowSize * k;
    const int window_at = (size - window) / 2;
    Canvas canvas{size};
    canvas.bevel(0, 0, size, kBevel * k, UI_LIGHT, UI_SHADOW);
    canvas.bevel(window_at - k, window_at - k, window + 2 * k, k, UI_SHADOW, UI_LIGHT);
    canvas.fill(window_at, window_at, window, window, 0);
    const int left = window_at + (kWindowSize - head.width) / 2 * k;
    const int top = window_at + (kWindowSize - head.height) / 2 * k;
    for (int y = 0; y < head.height * k; ++y)
        for (int x = 0; x < head.width * k; ++x)
            canvas.pixels[static_cast<size_t>((top + y) * size + left + x)] =
                head.pixels[static_cast<size_t>(y / k * head.width + x / k)];

    HeadPicture sheet; // the icon as a picture in the head's palette
    sheet.width = sheet.height = static_cast<uint16_t>(size);
    sheet.palette = head.palette;
    for (int entry = UI_DARK; entry <= UI_LIGHT; ++entry)
        sheet.palette[entry] = editor_palette()[entry];
    sheet.pixels = canvas.pixels;
    IndexedPng png = to_png(sheet);
    png.text.erase(kPngKindKey); // an icon, not a sprite file
    keep_used_colours(&png);
    return png;
}

} // namespace vtools
