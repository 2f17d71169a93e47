// Presenting: the model's display rendered into a texture and drawn into
// the window at its shape (4:3 or square pixels), sharply scaled, in a
// window or fullscreen; or, without a renderer, the changed rows scaled
// into the window's surface.
#pragma once

#include <SDL_render.h>

#include "host/window/setup.h"
#include "host/window/surface.h"
#include "host/window/window.h"
#include "platform/model/dirty_rows.h"

namespace host {

// Where the picture is, for the mouse's conversions.
struct Geometry {
    Size window;   // in screen coordinates
    Size drawable; // in pixels
    Size frame;
    Rect picture; // in the drawable
};

class Presenter {
  public:
    void attach(const Display* display, Aspect aspect);
    // Renders the display's `rows` (every row when the frame changed size),
    // updates them in the texture and draws it.
    void present(const platform::Machine& m, const TextLook& look, platform::DirtyRows rows);
    // Draws the last frame again (the window was exposed or resized).
    void redraw();
    // The textures' contents, or the textures themselves, are gone.
    void drop_textures();
    // Switches between 4:3 and square pixels; gives the new setting.
    Aspect toggle_aspect();
    Aspect aspect() const { return aspect_; }
    // Where the picture is now (before the first present, text's frame).
    Geometry geometry() const;
    // True once after the frame's size changed.
    bool take_resized();

  private:
    // The texture for a frame of this size; false when there is none.
    bool make_source(Size size);
    void upload(const platform::DirtyRows& rows);
    void draw();
    // The drawable's size in pixels.
    Size drawable() const;
    const Display* display_ = nullptr;
    Aspect aspect_ = Aspect::four_by_three;
    SDL_Texture* source_ = nullptr; // the frame at its own size
    SDL_Texture* target_ = nullptr; // the frame at whole multiples
    Size source_size_, target_size_;
    Frame frame_;
    SurfacePainter painter_;
    bool resized_ = false;
};

} // namespace host
