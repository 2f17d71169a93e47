// The picture's shape, size and place in the window, and the mouse motion
// measured in the picture's pixels.
#include <algorithm>
#include <numeric>

#include "host/window/window.h"

namespace host {

Size display_shape(Size frame, Aspect aspect) {
    if (aspect == Aspect::square) return frame;
    return {frame.w, frame.w * 3 / 4};
}

Placement place_picture(Size frame, Aspect aspect, Size drawable) {
    const Size shape = display_shape(frame, aspect);
    Placement p;
    if (frame.w <= 0 || frame.h <= 0 || drawable.w <= 0 || drawable.h <= 0) return p;
    int64_t w, h;
    if (static_cast<int64_t>(drawable.w) * shape.h <= static_cast<int64_t>(drawable.h) * shape.w) {
        w = drawable.w;
        h = (static_cast<int64_t>(drawable.w) * shape.h + shape.w / 2) / shape.w;
    } else {
        h = drawable.h;
        w = (static_cast<int64_t>(drawable.h) * shape.w + shape.h / 2) / shape.h;
    }
    p.picture = {static_cast<int>((drawable.w - w) / 2), static_cast<int>((drawable.h - h) / 2),
                 static_cast<int>(w), static_cast<int>(h)};
    p.factor_x = std::max<int>(1, static_cast<int>((w + frame.w - 1) / frame.w));
    p.factor_y = std::max<int>(1, static_cast<int>((h + frame.h - 1) / frame.h));
    p.exact = w == static_cast<int64_t>(p.factor_x) * frame.w &&
              h == static_cast<int64_t>(p.factor_y) * frame.h;
    return p;
}

int window_scale(Size frame, Aspect aspect, Size usable, int scale) {
    const Size shape = display_shape(frame, aspect);
    const int fits = std::max(1, std::min(usable.w / shape.w, usable.h / shape.h));
    return scale <= 0 ? fits : std::min(scale, fits);
}

Size default_window_size(Size frame, Aspect aspect, Size usable, int scale) {
    const Size shape = display_shape(frame, aspect);
    const int n = window_scale(frame, aspect, usable, scale);
    return {shape.w * n, shape.h * n};
}

// ---- mickeys ---------------------------------------------------------------

void MickeyCounter::Axis::set(int64_t n, int64_t d) {
    if (d <= 0) n = 0, d = 1;
    const int64_t g = std::gcd(n, d);
    if (g > 1) n /= g, d /= g;
    if (n == num && d == den) return;
    num = n;
    den = d;
    rest = 0; // the remainder was in the old units
}

int MickeyCounter::Axis::step(int delta) {
    // Whole mickeys go out, the rest waits: the steps always add up to the
    // whole part of the motion so far, the same in both directions.
    rest += static_cast<int64_t>(delta) * num;
    const int64_t q = rest / den;
    rest -= q * den;
    return static_cast<int>(q);
}

void MickeyCounter::set_geometry(Size window, Size drawable, Size frame, Rect picture) {
    window_ = window;
    drawable_ = drawable;
    frame_ = frame;
    picture_ = picture;
    // Window units to drawable pixels, then drawable pixels to frame pixels.
    x_.set(static_cast<int64_t>(drawable.w) * frame.w, static_cast<int64_t>(window.w) * picture.w);
    y_.set(static_cast<int64_t>(drawable.h) * frame.h, static_cast<int64_t>(window.h) * picture.h);
}

void MickeyCounter::move(int dx, int dy, int* mickeys_x, int* mickeys_y) {
    *mickeys_x = x_.step(dx);
    *mickeys_y = y_.step(dy);
}

bool MickeyCounter::nearest_pixel(int x, int y, int* px, int* py) const {
    // The centre of the window unit, in frame pixels; doubled to stay whole.
    // Floor division, so that positions left of or above the picture stay
    // negative.
    auto to_frame = [](int pos, int window, int drawable, int start, int length, int frame,
                       int* out) {
        if (window <= 0 || length <= 0 || frame <= 0) {
            *out = 0;
            return false;
        }
        const int64_t num = (static_cast<int64_t>(2 * pos + 1) * drawable -
                             static_cast<int64_t>(2 * start) * window) *
                            frame;
        const int64_t den = static_cast<int64_t>(2) * window * length;
        const int64_t v = num >= 0 ? num / den : -((-num + den - 1) / den);
        *out = static_cast<int>(std::clamp<int64_t>(v, 0, frame - 1));
        return v >= 0 && v < frame;
    };
    const bool in_x = to_frame(x, window_.w, drawable_.w, picture_.x, picture_.w, frame_.w, px);
    const bool in_y = to_frame(y, window_.h, drawable_.h, picture_.y, picture_.h, frame_.h, py);
    return in_x && in_y;
}

bool MickeyCounter::pixel_at(int x, int y, int* px, int* py) const {
    int fx = 0, fy = 0;
    if (!nearest_pixel(x, y, &fx, &fy)) return false;
    *px = fx;
    *py = fy;
    return true;
}

void MickeyCounter::window_point(int px, int py, int* x, int* y) const {
    // The pixel's centre in the drawable, then in window units (floor).
    auto to_window = [](int p, int window, int drawable, int start, int length, int frame) {
        if (drawable <= 0 || frame <= 0) return 0;
        const int64_t num =
            (static_cast<int64_t>(2 * start) * frame + static_cast<int64_t>(2 * p + 1) * length) *
            window;
        const int64_t den = static_cast<int64_t>(2) * frame * drawable;
        return static_cast<int>(num / den);
    };
    *x = to_window(px, window_.w, drawable_.w, picture_.x, picture_.w, frame_.w);
    *y = to_window(py, window_.h, drawable_.h, picture_.y, picture_.h, frame_.h);
}

} // namespace host
