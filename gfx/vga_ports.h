// The adapter's ports and register indices as the library uses them.
#pragma once

#include <cstdint>

#include "platform/platform.h"

constexpr uint16_t SEQ_INDEX = 0x3C4;
constexpr uint16_t SEQ_DATA = 0x3C5;
constexpr uint16_t GC_INDEX = 0x3CE;
constexpr uint16_t CRTC_INDEX = 0x3D4;
constexpr uint16_t DAC_READ_INDEX = 0x3C7;
constexpr uint16_t DAC_WRITE_INDEX = 0x3C8;
constexpr uint16_t DAC_DATA = 0x3C9;
constexpr uint16_t INPUT_STATUS_1 = 0x3DA;

constexpr uint8_t SEQ_CLOCKING_MODE = 0x01;
constexpr uint8_t SEQ_MAP_MASK = 0x02;
constexpr uint8_t SEQ_MEMORY_MODE = 0x04;
constexpr uint8_t GC_READ_MAP_SELECT = 0x04;
constexpr uint8_t CRTC_UNDERLINE = 0x14;
constexpr uint8_t CRTC_MODE_CONTROL = 0x17;

constexpr uint8_t CLOCKING_SCREEN_OFF = 0x20;
constexpr uint8_t STATUS_RETRACE = 0x08;

// One 16-bit OUT to an index port: the index in the low byte, the value in
// the high byte.
inline void vga_write_register(uint16_t index_port, uint8_t index, uint8_t value) {
    platform::out16(index_port, static_cast<uint16_t>(value << 8 | index));
}

inline void set_map_mask(uint8_t mask) {
    vga_write_register(SEQ_INDEX, SEQ_MAP_MASK, mask);
}
inline void set_read_map(uint8_t plane) {
    vga_write_register(GC_INDEX, GC_READ_MAP_SELECT, static_cast<uint8_t>(plane & 3));
}

// Byte offset of pixel (x, y): y * 160 + x div 4, in 16 bits.
inline uint16_t pixel_offset(int16_t x, int16_t y) {
    const uint16_t row = static_cast<uint16_t>(y);
    return static_cast<uint16_t>((row << 7) + (row << 5) + (static_cast<uint16_t>(x) >> 2));
}
