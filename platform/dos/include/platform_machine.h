// The DOS machine's inline part of platform.h: the A000h graphics window as
// plain stores and loads. The program runs with the data segment's limit
// raised to 4 GB, so a 32-bit offset from DS reaches any linear address;
// dos::a000 is linear A0000h as such an offset, set once at start-up.
#pragma once

#include <cstdint>

namespace platform {

namespace dos {
extern uint8_t* a000;
} // namespace dos

inline void a000_store8(uint16_t offset, uint8_t value) {
    *reinterpret_cast<volatile uint8_t*>(dos::a000 + offset) = value;
}

inline void a000_store32(uint16_t offset, uint32_t value) {
    *reinterpret_cast<volatile uint32_t*>(dos::a000 + offset) = value;
}

inline void a000_fill8(uint16_t offset, uint8_t value, uint16_t count) {
    for (uint16_t i = 0; i < count; ++i) a000_store8(static_cast<uint16_t>(offset + i), value);
}

inline void a000_fill32(uint16_t offset, uint32_t value, uint16_t count) {
    volatile uint32_t* cell = reinterpret_cast<volatile uint32_t*>(dos::a000 + offset);
    for (uint16_t i = 0; i < count; ++i) cell[i] = value;
}

inline uint8_t a000_load8(uint16_t offset) {
    return *reinterpret_cast<volatile uint8_t*>(dos::a000 + offset);
}

} // namespace platform
