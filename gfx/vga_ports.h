// The register writes the library makes most often.
#pragma once

#include <cstdint>

#include "platform/platform.h"
#include "platform/vga.h"

// One 16-bit OUT to an index port: the index in the low byte, the value in
// the high byte.
inline void vga_write_register(uint16_t index_port, uint8_t index, uint8_t value) {
    platform::out16(index_port, static_cast<uint16_t>(value << 8 | index));
}

inline void set_map_mask(uint8_t mask) {
    vga_write_register(vga::kPortSeqIndex, vga::kSeqMapMask, mask);
}
inline void set_read_map(uint8_t plane) {
    vga_write_register(vga::kPortGcIndex, vga::kGcReadMapSelect, static_cast<uint8_t>(plane & 3));
}
