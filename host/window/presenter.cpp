// The frame into a texture, and the texture sharply scaled into the window.
#include "host/window/presenter.h"

#include <SDL.h>

#include <algorithm>

namespace host {

// Keeps only the pointer, so the display must outlive its use here. Drawing and geometry()
// dereference it unchecked and need this call first.
void Presenter::attach(const Display* display, Aspect aspect) {
    display_ = display;
    aspect_ = aspect;
}

// The texture is reused while the size matches. A new one has no usable contents, so the caller
// must upload every row after a change.
bool Presenter::make_source(Size size) {
    if (source_ && size == source_size_) return true;
    if (source_) SDL_DestroyTexture(source_);
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    source_ = SDL_CreateTexture(display_->renderer, SDL_PIXELFORMAT_RGBA32,
                                SDL_TEXTUREACCESS_STREAMING, size.w, size.h);
    source_size_ = source_ ? size : Size{};
    if (!source_) return false;
    SDL_SetTextureScaleMode(source_, SDL_ScaleModeNearest);
    resized_ = true;
    return true;
}

void Presenter::present(const platform::Machine& m, const TextLook& look,
                        platform::DirtyRows rows) {
    // Only the changed rows are rendered; a frame of another size is
    // rendered whole, and the rows say so.
    if (display_->surface) {
        // There is no texture size to compare with on this path, so the frame's own size is noted
        // before rendering replaces it.
        const Size before{frame_.width, frame_.height};
        if (before.w <= 0) rows.mark_all();
        render_rows(m, look, &rows, &frame_);
        if (!(before == Size{frame_.width, frame_.height})) resized_ = true;
        painter_.paint(display_->window, frame_, rows, aspect_, false);
        return;
    }
    if (!source_) rows.mark_all();
    render_rows(m, look, &rows, &frame_);
    const Size size{frame_.width, frame_.height};
    // This marking serves the upload, as a new texture holds nothing yet. It must come before
    // make_source, which sets source_size_ to the new size and would hide the change.
    if (!(size == source_size_) || !source_) rows.mark_all();
    if (!make_source(size)) return;
    upload(rows);
    draw();
}

void Presenter::upload(const platform::DirtyRows& rows) {
    // Each run of changed rows goes up in one update.
    const int w = source_size_.w;
    // `end` is one past the run: changed rows 3 to 5 give 3 and 6, a rectangle three rows high.
    // The offset counts pixels, the pitch bytes.
    int first = 0, end = 0;
    for (int row = 0; rows.next_run(row, source_size_.h, &first, &end); row = end) {
        const SDL_Rect rect{0, first, w, end - first};
        SDL_UpdateTexture(source_, &rect, frame_.pixels.data() + static_cast<size_t>(first) * w,
                          w * 4);
    }
}

// Works from the kept frame_ alone, so after drop_textures the source can be built and filled
// again without the machine.
void Presenter::redraw() {
    if (frame_.width <= 0) return;
    if (display_->surface) {
        painter_.repaint(display_->window, frame_, aspect_);
        return;
    }
    if (!source_) {
        if (!make_source({frame_.width, frame_.height})) return;
        platform::DirtyRows all;
        all.mark_all();
        upload(all);
    }
    draw();
}

void Presenter::draw() {
    SDL_Renderer* renderer = display_->renderer;
    int dw = 0, dh = 0;
    SDL_GetRendererOutputSize(renderer, &dw, &dh);
    // A 720x400 frame at 4:3 in a 1440x1080 drawable gets factors 2 and 3. 1440x1200 is not the
    // picture's size, so it is not exact and takes the extra step below.
    Placement p = place_picture(source_size_, aspect_, {dw, dh});
    SDL_Texture* shown = source_;
    if (!p.exact && display_->targets) {
        // Sharp scaling: whole multiples with nearest neighbour, then a
        // linear step to the final size.
        const Size limit = display_->max_texture;
        // The enlarged texture must stay within the renderer's limit: with 4096 across, a 720
        // pixel frame is enlarged at most 5 times.
        p.factor_x = std::min(p.factor_x, std::max(1, limit.w / source_size_.w));
        p.factor_y = std::min(p.factor_y, std::max(1, limit.h / source_size_.h));
        const Size big{source_size_.w * p.factor_x, source_size_.h * p.factor_y};
        if (!(big == target_size_) || !target_) {
            if (target_) SDL_DestroyTexture(target_);
            SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "linear");
            target_ = SDL_CreateTexture(renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET,
                                        big.w, big.h);
            if (target_) SDL_SetTextureScaleMode(target_, SDL_ScaleModeLinear);
            target_size_ = target_ ? big : Size{};
        }
        // If the target can't be made or set, `shown` stays the source and the picture is scaled
        // in one step.
        if (target_ && SDL_SetRenderTarget(renderer, target_) == 0) {
            SDL_RenderCopy(renderer, source_, nullptr, nullptr);
            // Back to the window, or the clear and the final copy would land in the texture.
            SDL_SetRenderTarget(renderer, nullptr);
            shown = target_;
        }
    }
    SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
    SDL_RenderClear(renderer);
    const SDL_Rect dst{p.picture.x, p.picture.y, p.picture.w, p.picture.h};
    if (shown) SDL_RenderCopy(renderer, shown, nullptr, &dst);
    SDL_RenderPresent(renderer);
}

// Must run before the renderer is destroyed, since SDL frees its textures with it. frame_ stays,
// for redraw.
void Presenter::drop_textures() {
    if (source_) SDL_DestroyTexture(source_);
    if (target_) SDL_DestroyTexture(target_);
    source_ = target_ = nullptr;
    source_size_ = target_size_ = {};
}

Aspect Presenter::toggle_aspect() {
    aspect_ = aspect_ == Aspect::square ? Aspect::four_by_three : Aspect::square;
    return aspect_;
}

Geometry Presenter::geometry() const {
    Geometry g;
    SDL_GetWindowSize(display_->window, &g.window.w, &g.window.h);
    g.drawable = drawable();
    const Size shown = display_->surface ? Size{frame_.width, frame_.height} : source_size_;
    // With a renderer this also applies after drop_textures, until a source exists again.
    g.frame = shown.w > 0 ? shown : Size{720, 400};
    g.picture = place_picture(g.frame, aspect_, g.drawable).picture;
    return g;
}

Size Presenter::drawable() const {
    Size s;
    if (display_->renderer)
        SDL_GetRendererOutputSize(display_->renderer, &s.w, &s.h);
    else
        SDL_GetWindowSizeInPixels(display_->window, &s.w, &s.h);
    return s;
}

bool Presenter::take_resized() {
    const bool r = resized_;
    resized_ = false;
    return r;
}

} // namespace host
