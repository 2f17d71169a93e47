// The desktop icon: the head picture framed as the editor frames its windows.
#include "tools/icon.h"

#include <algorithm>
#include <stdexcept>

#include "tools/palette.h"
#include "tools/sprite_png.h"

namespace vtools {

namespace {

// Where the parts lie at one size: the panel's raised edge, and the black
// window's top left corner (its sunken edge is the line around it).
struct Geometry {
    int size;
    int bevel;
    int window_at;
    int window_size() const { return size - 2 * window_at; }
};

Geometry geometry(int size) {
    const int bevel = std::max(1, size / 64);
    // 10 pixels at 128, and at least one of panel between the two edges.
    const int window_at = std::max(bevel + 2, size * 10 / 128);
    return {size, bevel, window_at};
}

struct Canvas {
    int size;
    std::vector<uint8_t> pixels = std::vector<uint8_t>(static_cast<size_t>(size * size), UI_FACE);
    void fill(int x, int y, int w, int h, uint8_t colour) {
        for (int j = y; j < y + h; ++j)
            for (int i = x; i < x + w; ++i) pixels[static_cast<size_t>(j * size + i)] = colour;
    }
    // An edge of `width` pixels: `top_left` along the top and left sides,
    // `bottom_right` along the others.
    void bevel(int x, int y, int extent, int width, uint8_t top_left, uint8_t bottom_right) {
        for (int k = 0; k < width; ++k) {
            fill(x + k, y + k, extent - 2 * k, 1, top_left);
            fill(x + k, y + k, 1, extent - 2 * k, top_left);
            fill(x + k, y + extent - 1 - k, extent - 2 * k, 1, bottom_right);
            fill(x + extent - 1 - k, y + k, 1, extent - 2 * k, bottom_right);
        }
    }
};

// The entry of `palette` (0..250: the head's and the default colours, not
// the editor's) nearest to the colour (r, g, b), in DAC units.
uint8_t nearest_entry(const Palette& palette, int r, int g, int b) {
    int best = 0, best_distance = 1 << 30;
    for (int e = 0; e < UI_DARK; ++e) {
        const Rgb6& c = palette[static_cast<size_t>(e)];
        const int dr = c.r - r, dg = c.g - g, db = c.b - b;
        const int distance = dr * dr + dg * dg + db * db;
        if (distance < best_distance) best = e, best_distance = distance;
    }
    return static_cast<uint8_t>(best);
}

// The head at the size that fits `window`: enlarged by a whole factor when
// it fits that often (each pixel a square block), otherwise reduced, each
// pixel the mean colour of the head's pixels whose centres it covers, as
// the nearest palette entry.
HeadPicture fitted_head(const HeadPicture& head, int window) {
    const int factor = std::min(window / head.width, window / head.height);
    HeadPicture out;
    out.palette = head.palette;
    if (factor >= 1) {
        out.width = static_cast<uint16_t>(head.width * factor);
        out.height = static_cast<uint16_t>(head.height * factor);
        out.pixels.resize(static_cast<size_t>(out.width) * out.height);
        for (int y = 0; y < out.height; ++y)
            for (int x = 0; x < out.width; ++x)
                out.pixels[static_cast<size_t>(y * out.width + x)] =
                    head.pixels[static_cast<size_t>((y / factor) * head.width + x / factor)];
        return out;
    }
    // Reduced by window / longest side, the aspect kept.
    const int longest = std::max<int>(head.width, head.height);
    out.width = static_cast<uint16_t>(std::max(1, (head.width * window + longest / 2) / longest));
    out.height = static_cast<uint16_t>(std::max(1, (head.height * window + longest / 2) / longest));
    out.pixels.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
        for (int x = 0; x < out.width; ++x) {
            int sum[3] = {}, count = 0;
            // Head pixel i's centre i + 1/2 lies in output pixel x when
            // x <= (i + 1/2) * out / in < x + 1.
            for (int j = 0; j < head.height; ++j) {
                if ((2 * j + 1) * out.height / (2 * head.height) != y) continue;
                for (int i = 0; i < head.width; ++i) {
                    if ((2 * i + 1) * out.width / (2 * head.width) != x) continue;
                    const Rgb6& c =
                        head.palette[head.pixels[static_cast<size_t>(j * head.width + i)]];
                    sum[0] += c.r, sum[1] += c.g, sum[2] += c.b;
                    ++count;
                }
            }
            count = std::max(count, 1);
            out.pixels[static_cast<size_t>(y * out.width + x)] =
                nearest_entry(head.palette, (sum[0] + count / 2) / count,
                              (sum[1] + count / 2) / count, (sum[2] + count / 2) / count);
        }
    }
    return out;
}

} // namespace

IndexedPng draw_icon(const HeadPicture& head, int size) {
    if (size < kIconMinSize || size > kIconMaxSize)
        throw std::runtime_error("an icon is 16 to 512 pixels square");
    const Geometry g = geometry(size);
    if (size == kIconSize && (head.width > g.window_size() || head.height > g.window_size()))
        throw std::runtime_error("the head picture does not fit the icon's window");
    if (head.width == 0 || head.height == 0) throw std::runtime_error("the head picture is empty");
    Canvas canvas{size};
    canvas.bevel(0, 0, size, g.bevel, UI_LIGHT, UI_SHADOW);
    canvas.bevel(g.window_at - 1, g.window_at - 1, g.window_size() + 2, 1, UI_SHADOW, UI_LIGHT);
    canvas.fill(g.window_at, g.window_at, g.window_size(), g.window_size(), 0);
    const HeadPicture fitted = fitted_head(head, g.window_size());
    const int left = g.window_at + (g.window_size() - fitted.width) / 2;
    const int top = g.window_at + (g.window_size() - fitted.height) / 2;
    for (int y = 0; y < fitted.height; ++y)
        for (int x = 0; x < fitted.width; ++x)
            canvas.pixels[static_cast<size_t>((top + y) * size + left + x)] =
                fitted.pixels[static_cast<size_t>(y * fitted.width + x)];

    HeadPicture sheet; // the icon as a picture in the head's palette
    sheet.width = sheet.height = static_cast<uint16_t>(size);
    sheet.palette = head.palette;
    for (int entry = UI_DARK; entry <= UI_LIGHT; ++entry)
        sheet.palette[entry] = editor_palette()[entry];
    sheet.pixels = canvas.pixels;
    IndexedPng png = to_png(sheet);
    png.text.erase(kPngKindKey); // an icon, not a sprite file
    return png;
}

} // namespace vtools
