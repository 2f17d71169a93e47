// The program's icon for the desktop, drawn from its own art: the head
// picture in a black window inside a raised panel, in the editor's colours.
#pragma once

#include "tools/data_files.h"
#include "tools/png_io.h"

namespace vtools {

constexpr int kIconSize = 128;

// A kIconSize square indexed picture: a raised bevel of the editor's light
// and shadow colours around its face colour, a sunken black window, and
// the head picture centred in it at its own size. The palette is the
// head's, with the editor's five colours over entries 251..255. Throws
// std::runtime_error for a head larger than the window.
IndexedPng draw_icon(const HeadPicture& head);

} // namespace vtools
