// Drawing without a renderer: the frame scaled on the CPU into the window's
// own surface, and only the rows that changed sent to the display. Where
// the renderer would be a software rasterizer, this is far cheaper: a
// pointer move redraws a few dozen lines instead of the whole window.
#pragma once

#include <SDL_video.h>

#include <cstdint>
#include <vector>

#include "host/window/window.h"
#include "platform/model/dirty_rows.h"

namespace host {

// One axis of the sharp scaling, as the renderer draws it: the frame scaled
// up by a whole `factor` with nearest neighbour, then linearly to `output`
// pixels (with `exact`, `output` is that multiple and nothing blends). For
// each output pixel, the frame pixel it starts from and the weight of the
// next one in 256ths; 0 where it lies within one frame pixel.
struct Taps {
    std::vector<int> first;
    std::vector<uint8_t> weight;
};
Taps sharp_taps(int source, int output, int factor, bool exact);

// `a` and `b` mixed per byte, `b` weighted `weight` / 256.
uint32_t mix_pixels(uint32_t a, uint32_t b, unsigned weight);

// Frame row `src` (RGBA bytes) scaled to `taps.first.size()` pixels at `out`.
void scale_row(const uint32_t* src, const Taps& taps, uint32_t* out);

class SurfacePainter {
  public:
    // Paints the frame's `rows` into the window's surface and shows them:
    // every row, letterbox included, when `all` is set, when the surface is
    // new (the window changed size) or when the picture moved.
    void paint(SDL_Window* window, const Frame& frame, const platform::DirtyRows& rows,
               Aspect aspect, bool all);
    // Shows the surface again as it is (the window was exposed), or paints
    // it anew when the surface is new or the picture moved.
    void repaint(SDL_Window* window, const Frame& frame, Aspect aspect);

  private:
    // Whether the surface, the frame's size and the picture's place are
    // those of the last paint.
    bool placed(SDL_Surface* s, const Frame& frame, const Placement& p) const;
    // The horizontally scaled frame row `row`, from a cache of the last two.
    const uint32_t* scaled(const Frame& frame, int row);
    // Output line `line` of the picture into the surface.
    void store_line(SDL_Surface* s, const Frame& frame, int line);
    SDL_Surface* surface_ = nullptr;
    void* pixels_ = nullptr;
    Size surface_size_, frame_size_;
    Rect picture_;
    Taps columns_, lines_;
    std::vector<uint32_t> cache_[2], line_;
    int cached_row_[2] = {-1, -1};
    int next_slot_ = 0;
    std::vector<SDL_Rect> rects_;
};

} // namespace host
