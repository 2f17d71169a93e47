// The frame's changed rows, sharply scaled on the CPU, into the window's
// surface.
#include "host/window/surface.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace host {

// Paints a frame into the window's 32-bit surface on the CPU. paint works out where the picture
// lies and, when that or the surface changed, rebuilds one table of taps per axis with sharp_taps.
// For an output line that depends on a dirty row, store_line takes one or two horizontally scaled
// rows from a two-slot cache, blends them and writes them in the surface's pixel layout. The lines
// written then go to the display as rectangles. repaint shows the surface as it stands while the
// placement of the last paint still holds, and otherwise paints in full.
Taps sharp_taps(int source, int output, int factor, bool exact) {
    Taps t;
    if (source <= 0 || output <= 0) return t;
    factor = std::max(1, factor);
    t.first.resize(static_cast<size_t>(output));
    t.weight.assign(static_cast<size_t>(output), 0);
    if (exact) {
        for (int x = 0; x < output; ++x) t.first[x] = std::min(source - 1, x / factor);
        return t;
    }
    // Output pixel x samples the enlarged frame (`big` pixels) at its centre:
    // s = (x + 0.5) * big / output - 0.5, between enlarged pixels floor(s)
    // and the next. In units of 1 / (2 * output), to stay whole.
    const int64_t big = static_cast<int64_t>(source) * factor, den = 2 * int64_t{output};
    for (int x = 0; x < output; ++x) {
        // With source 2, factor 2 and output 5, `big` is 4 and `den` 10. Pixel 2 gets num 15, so i
        // = 1 and rest = 5: halfway between enlarged pixels 1 and 2, which belong to frame pixels
        // 0 and 1, so w = 128.
        const int64_t num = (2 * int64_t{x} + 1) * big - output;
        int64_t i = num >= 0 ? num / den : -1;
        int64_t rest = num >= 0 ? num % den : 0;
        if (i < 0) i = 0, rest = 0;
        // Here `b` would be one past the frame; a zero rest makes w 0, so `a` is taken. A nonzero
        // weight therefore always has a next pixel to read, which scale_row and store_line rely
        // on.
        if (i >= big - 1) i = big - 1, rest = 0;
        const int a = static_cast<int>(i / factor), b = static_cast<int>((i + 1) / factor);
        const int64_t w = (rest * 256 + output) / den; // rounded
        if (b == a || w == 0) {
            t.first[x] = a;
        } else if (w >= 256) {
            // The weight rounded up to a full 256, which a uint8_t cannot hold, so the next pixel
            // is taken whole.
            t.first[x] = b;
        } else {
            t.first[x] = a;
            t.weight[x] = static_cast<uint8_t>(w);
        }
    }
    return t;
}

uint32_t mix_pixels(uint32_t a, uint32_t b, unsigned weight) {
    // Two bytes at a time, each in a 16-bit lane that the sums cannot leave.
    const uint32_t keep = 256 - weight;
    // 0x800080 adds half a unit to each lane for rounding: bytes 10 and 20 at weight 128 give
    // (1280 + 2560 + 128) >> 8 = 15. A lane reaches at most 255 * 256 + 128 = 65408.
    const uint32_t rb =
        (((a & 0xFF00FF) * keep + (b & 0xFF00FF) * weight + 0x800080) >> 8) & 0xFF00FF;
    // These bytes were shifted down before the product, which leaves the results in their own
    // places; a mask is enough.
    const uint32_t ga =
        (((a >> 8) & 0xFF00FF) * keep + ((b >> 8) & 0xFF00FF) * weight + 0x800080) & 0xFF00FF00;
    return rb | ga;
}

void scale_row(const uint32_t* src, const Taps& taps, uint32_t* out) {
    const size_t n = taps.first.size();
    for (size_t x = 0; x < n; ++x) {
        const int i = taps.first[x];
        out[x] = taps.weight[x] ? mix_pixels(src[i], src[i + 1], taps.weight[x]) : src[i];
    }
}

namespace {

// RGBA bytes (red lowest) as a 32-bit pixel with red in bits 16 to 23.
uint32_t swap_red_blue(uint32_t v) {
    // 0xFF332211 becomes 0xFF112233; green and alpha stay put.
    return (v & 0xFF00FF00u) | ((v >> 16) & 0xFFu) | ((v & 0xFFu) << 16);
}

} // namespace

const uint32_t* SurfacePainter::scaled(const Frame& frame, int row) {
    for (int slot = 0; slot < 2; ++slot)
        if (cached_row_[slot] == row) return cache_[slot].data();
    // The slots are replaced in turn, so the row filled last survives the next miss.
    const int slot = next_slot_;
    next_slot_ ^= 1;
    cache_[slot].resize(columns_.first.size());
    scale_row(frame.pixels.data() + static_cast<size_t>(row) * frame.width, columns_,
              cache_[slot].data());
    cached_row_[slot] = row;
    return cache_[slot].data();
}

void SurfacePainter::store_line(SDL_Surface* s, const Frame& frame, int line) {
    const int row = lines_.first[line], weight = lines_.weight[line];
    const uint32_t* top = scaled(frame, row);
    const size_t w = columns_.first.size();
    const uint32_t* pixels = top;
    if (weight) {
        // `top` stays valid across this call because paint goes down the lines in order: row + 1
        // is either cached already or replaces the other slot.
        const uint32_t* bottom = scaled(frame, row + 1);
        line_.resize(w);
        for (size_t x = 0; x < w; ++x) line_[x] = mix_pixels(top[x], bottom[x], weight);
        pixels = line_.data();
    }
    // The pitch counts bytes, so the line offset is added before the cast and the x offset, in
    // pixels, after it.
    auto* out = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) +
                                            static_cast<size_t>(picture_.y + line) * s->pitch) +
                picture_.x;
    switch (s->format->format) {
    case SDL_PIXELFORMAT_ABGR8888:
    case SDL_PIXELFORMAT_XBGR8888:
        std::memcpy(out, pixels, w * 4);
        break;
    case SDL_PIXELFORMAT_ARGB8888:
    case SDL_PIXELFORMAT_XRGB8888:
        for (size_t x = 0; x < w; ++x) out[x] = swap_red_blue(pixels[x]);
        break;
    default: // any other layout, through SDL
        SDL_ConvertPixels(static_cast<int>(w), 1, SDL_PIXELFORMAT_RGBA32, pixels,
                          static_cast<int>(w) * 4, s->format->format, out, s->pitch);
        break;
    }
}

bool SurfacePainter::placed(SDL_Surface* s, const Frame& frame, const Placement& p) const {
    return s == surface_ && s->pixels == pixels_ && s->w == surface_size_.w &&
           s->h == surface_size_.h && frame.width == frame_size_.w &&
           frame.height == frame_size_.h && p.picture == picture_;
}

void SurfacePainter::paint(SDL_Window* window, const Frame& frame, const platform::DirtyRows& rows,
                           Aspect aspect, bool all) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || frame.width <= 0 || frame.height <= 0 || s->format->BytesPerPixel != 4) return;
    const Placement p = place_picture({frame.width, frame.height}, aspect, {s->w, s->h});
    // Dirty rows suffice only while the surface still holds the last picture in the same place.
    if (!placed(s, frame, p)) all = true;
    if (all) {
        surface_ = s;
        pixels_ = s->pixels;
        surface_size_ = {s->w, s->h};
        frame_size_ = {frame.width, frame.height};
        picture_ = p.picture;
        columns_ = sharp_taps(frame.width, p.picture.w, p.factor_x, p.exact);
        lines_ = sharp_taps(frame.height, p.picture.h, p.factor_y, p.exact);
    }
    // The cache knows rows by number only, and their pixels or the column taps may have changed
    // since the last paint.
    cached_row_[0] = cached_row_[1] = -1;
    if (SDL_MUSTLOCK(s) && SDL_LockSurface(s) != 0) return;
    // store_line writes only inside the picture, so this fill is what blackens the bars around it.
    if (all) SDL_FillRect(s, nullptr, SDL_MapRGB(s->format, 0, 0, 0));
    // A line changes when either frame row it takes from changed; the
    // changed lines go to the display as runs.
    rects_.clear();
    const int lines = static_cast<int>(lines_.first.size());
    for (int line = 0; line < lines; ++line) {
        const int row = lines_.first[line];
        const bool changed = all || rows.test(row) || (lines_.weight[line] && rows.test(row + 1));
        if (!changed) continue;
        store_line(s, frame, line);
        if (!rects_.empty() && rects_.back().y + rects_.back().h == picture_.y + line)
            ++rects_.back().h;
        else
            rects_.push_back({picture_.x, picture_.y + line, picture_.w, 1});
    }
    if (SDL_MUSTLOCK(s)) SDL_UnlockSurface(s);
    if (all)
        SDL_UpdateWindowSurface(window);
    else if (!rects_.empty())
        SDL_UpdateWindowSurfaceRects(window, rects_.data(), static_cast<int>(rects_.size()));
}

void SurfacePainter::repaint(SDL_Window* window, const Frame& frame, Aspect aspect) {
    SDL_Surface* s = SDL_GetWindowSurface(window);
    if (!s || frame.width <= 0 || frame.height <= 0) return;
    const Placement p = place_picture({frame.width, frame.height}, aspect, {s->w, s->h});
    if (placed(s, frame, p))
        SDL_UpdateWindowSurface(window);
    else
        paint(window, frame, platform::DirtyRows{}, aspect, true);
}

} // namespace host
