// The palettes that the data files are drawn in: the DAC contents that the
// BIOS leaves after the mode set, and the editor's five UI colours on top.
#pragma once

#include <array>
#include <cstdint>

namespace vtools {

// One DAC entry; each component is 0..63.
struct Rgb6 {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
    bool operator==(const Rgb6&) const = default;
};

using Palette = std::array<Rgb6, 256>;

// The editor's own colours, set over the default palette at start-up.
constexpr uint8_t UI_DARK = 251;
constexpr uint8_t UI_GREY = 252;
constexpr uint8_t UI_SHADOW = 253;
constexpr uint8_t UI_FACE = 254;
constexpr uint8_t UI_LIGHT = 255;

// The DAC after a 256-colour mode set (assets/vga-default-palette.txt).
const Palette& vga_default_palette();

// The default palette with entries 251..255 set to the UI colours: what the
// pointer and the buttons are seen in on the editor screen.
const Palette& editor_palette();

// A 6-bit DAC level as an 8-bit component (the top bits repeat below, so 63
// becomes 255) and back.
constexpr uint8_t dac_to_8bit(uint8_t v) {
    return static_cast<uint8_t>((v << 2) | (v >> 4));
}
constexpr uint8_t dac_from_8bit(uint8_t x) {
    return static_cast<uint8_t>(x >> 2);
}

} // namespace vtools
