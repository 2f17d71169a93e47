// The program's icon for the desktop, drawn from its own art: the head
// picture in a black window inside a raised panel, in the editor's colours.
#pragma once

#include "tools/data_files.h"
#include "tools/png_io.h"

namespace vtools {

constexpr int kIconSize = 128;

// A square indexed picture of `size` pixels (kIconSize or more): a raised
// bevel of the editor's light and shadow colours around its face colour, a
// sunken black window, and the head picture centred in it. Drawn at
// kIconSize, with the head at its own size; a larger icon has the head and
// the frame at the largest whole multiple of that which fits, centred on
// the panel. The colours are the head's, with the editor's five over its
// entries 251..255; the palette holds only those the icon uses. Throws std::runtime_error for a
// head larger than the window or a size under kIconSize.
IndexedPng draw_icon(const HeadPicture& head, int size = kIconSize);

} // namespace vtools
