// The program's icon for the desktop, drawn from its own art: the head
// picture in a black window inside a raised panel, in the editor's colours.
#pragma once

#include "tools/data_files.h"
#include "tools/png_io.h"

namespace vtools {

constexpr int kIconSize = 128; // the size the head is drawn at its own size
constexpr int kIconMinSize = 16;
constexpr int kIconMaxSize = 512;

// A `size` square indexed picture: a raised bevel of the editor's light
// and shadow colours around its face colour, a sunken black window, and
// the head picture centred in it: at its own size at kIconSize, enlarged
// by whole factors when it fits more than once, reduced (each pixel the
// mean of the head's under it, as the nearest palette entry) when it does
// not fit. The edges are whole pixels at every size: 1 pixel below 128, 2
// at 128, 4 at 256. The palette is the head's, with the editor's five
// colours over entries 251..255. Throws std::runtime_error for a size out
// of range, or at kIconSize for a head larger than the window.
IndexedPng draw_icon(const HeadPicture& head, int size = kIconSize);

} // namespace vtools
