#include "tools/palette.h"

namespace vtools {

namespace {

// Generated at configure time from assets/vga-default-palette.txt.
constexpr Palette kVgaDefault = {{
#include "vga_default_palette.inc"
}};

Palette make_editor_palette() {
    Palette palette = kVgaDefault;
    palette[UI_DARK] = {3, 16, 28};
    palette[UI_GREY] = {42, 42, 42};
    palette[UI_SHADOW] = {0, 12, 12};
    palette[UI_FACE] = {0, 25, 25};
    palette[UI_LIGHT] = {0, 38, 38};
    return palette;
}

} // namespace

const Palette& vga_default_palette() {
    return kVgaDefault;
}

const Palette& editor_palette() {
    static const Palette palette = make_editor_palette();
    return palette;
}

} // namespace vtools
