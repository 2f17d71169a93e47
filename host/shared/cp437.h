// Code page 437, built from GNU Unifont at build time (cp437_font.cpp): the
// 8x16 glyph of each character, and the Unicode code point of each.
#pragma once

#include <cstdint>

extern const uint8_t cp437_font[256][16];
extern const uint16_t cp437_unicode[256];
