// Sprite files as indexed PNG pictures, for editing in a paint program.
//
// The head picture becomes one picture in its own palette. An image set
// becomes a vertical strip, image 0 on top, in the editor palette. Text
// chunks record what the strip holds, so that from-png needs no options.
#pragma once

#include <optional>

#include "tools/data_files.h"
#include "tools/png_io.h"

namespace vtools {

// Text chunk keys.
inline constexpr const char* kPngKindKey = "Vellumark-Kind"; // "head" or "images"
inline constexpr const char* kPngImageHeightKey = "Vellumark-Image-Height";
inline constexpr const char* kPngScaleKey = "Vellumark-Scale"; // only in previews

// A scale above 1 gives a preview: each pixel becomes scale x scale pixels,
// and from_png refuses it.
IndexedPng to_png(const HeadPicture& head, int scale = 1);
IndexedPng to_png(const ImageSet& set, int scale = 1);

// The head picture's size and its palette (8-bit levels shifted back to 6
// bits; entries missing from a short PNG palette take the default VGA
// value) come from the PNG.
HeadPicture head_from_png(const IndexedPng& png);

// The images' width is the PNG's; their height is image_height when given,
// else the PNG's height chunk, else the width (square images). The PNG's
// palette is not used: the indices are the image bytes.
ImageSet image_set_from_png(const IndexedPng& png, std::optional<int> image_height = {});

// The kind that the PNG's text chunk names, if any.
std::optional<SpriteKind> png_sprite_kind(const IndexedPng& png);

} // namespace vtools
